#include "propertyjson.h"

#include <QBuffer>
#include <QFont>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>

#include "objectpath.h"

namespace textvexa4 {
namespace {

const QString kFontKey = QStringLiteral("font");
const QString kPictureKey = QStringLiteral("picture");
const QString kObjectKey = QStringLiteral("object");

std::optional<QJsonValue> pictureToJson(const QPixmap& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return QJsonObject{{kPictureKey, QString::fromLatin1(png.toBase64())}};
}

std::optional<QVariant> pictureFromJson(const QJsonValue& json) {
    if (!json.isString()) {
        return std::nullopt;
    }
    QPixmap picture;
    if (!picture.loadFromData(QByteArray::fromBase64(json.toString().toLatin1()), "PNG")) {
        return std::nullopt;
    }
    return QVariant(picture);
}

QJsonValue objectPathToJson(const ObjectPath& path) {
    return QJsonObject{{kObjectKey, QJsonArray::fromStringList(path.names)}};
}

std::optional<QVariant> objectPathFromJson(const QJsonValue& json) {
    if (!json.isArray()) {
        return std::nullopt;
    }
    ObjectPath path;
    for (const QJsonValue& name : json.toArray()) {
        if (!name.isString()) {
            return std::nullopt;
        }
        path.names.append(name.toString());
    }
    return QVariant::fromValue(path);
}

}  // namespace

std::optional<QJsonValue> propertyToJson(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<ObjectPath>()) {
        return objectPathToJson(value.value<ObjectPath>());
    }
    switch (value.typeId()) {
        case QMetaType::QString:
            return QJsonValue(value.toString());
        case QMetaType::Bool:
            return QJsonValue(value.toBool());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return QJsonValue(value.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return QJsonValue(value.toDouble());
        case QMetaType::QFont:
            return QJsonObject{{kFontKey, value.value<QFont>().toString()}};
        case QMetaType::QPixmap:
            return pictureToJson(value.value<QPixmap>());
        default:
            return std::nullopt;
    }
}

std::optional<QVariant> propertyFromJson(const QJsonValue& json) {
    switch (json.type()) {
        case QJsonValue::String:
            return QVariant(json.toString());
        case QJsonValue::Bool:
            return QVariant(json.toBool());
        case QJsonValue::Double:
            return QVariant(json.toDouble());
        case QJsonValue::Object: {
            const QJsonObject object = json.toObject();
            if (object.size() != 1) {
                return std::nullopt;
            }
            if (object.contains(kFontKey) && object.value(kFontKey).isString()) {
                QFont font;
                if (font.fromString(object.value(kFontKey).toString())) {
                    return QVariant(font);
                }
                return std::nullopt;
            }
            if (object.contains(kPictureKey)) {
                return pictureFromJson(object.value(kPictureKey));
            }
            if (object.contains(kObjectKey)) {
                return objectPathFromJson(object.value(kObjectKey));
            }
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace textvexa4
