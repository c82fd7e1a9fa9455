#pragma once

#include <QJsonValue>
#include <QVariant>

#include <optional>

namespace textvexa4 {

// A stored property value as JSON: texts, numbers and Booleans as themselves, a font as
// {"font": description}, a picture as {"picture": base64 PNG}, an ObjectPath as
// {"object": [names]}. Nothing for other values.
std::optional<QJsonValue> propertyToJson(const QVariant& value);
// The value back from its JSON form; nothing when the JSON is none of those forms.
std::optional<QVariant> propertyFromJson(const QJsonValue& json);

}  // namespace textvexa4
