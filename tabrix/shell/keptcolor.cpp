#include "shell/keptcolor.h"

#include <QSettings>

namespace tabrix::shell {

namespace {

const QString kKey = QStringLiteral("Look/KeepColor");

QSettings settings() {
    return QSettings(QStringLiteral("Tabrix"), QStringLiteral("Tabrix"));
}

}  // namespace

std::optional<QColor> readKeptColor() {
    const QColor color(settings().value(kKey, QString()).toString());
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

void keepColor(const std::optional<QColor>& color) {
    if (color) {
        settings().setValue(kKey, color->name());
    } else {
        settings().remove(kKey);
    }
}

}  // namespace tabrix::shell
