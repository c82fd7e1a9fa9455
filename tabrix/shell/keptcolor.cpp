/*
 * Stores the kept colour as a colour-name string under one settings key. A missing or unparsable
 * value reads back as no colour, the same as having nothing kept.
 */
#include "shell/keptcolor.h"

#include "platform/appsettings.h"

namespace tabrix::shell {

namespace {

const QString kKey = QStringLiteral("Look/KeepColor");

}  // namespace

std::optional<QColor> readKeptColor() {
    const QColor color(platform::appSettings().value(kKey, QString()).toString());
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

void keepColor(const std::optional<QColor>& color) {
    if (color) {
        // name() writes the #RRGGBB form, so any alpha in the colour is not kept.
        platform::appSettings().setValue(kKey, color->name());
    } else {
        // Clearing removes the key instead of storing an empty name.
        platform::appSettings().remove(kKey);
    }
}

}  // namespace tabrix::shell
