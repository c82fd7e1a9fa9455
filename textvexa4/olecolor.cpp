#include "olecolor.h"

#include <QGuiApplication>
#include <QPalette>

#include <optional>

namespace textvexa4 {
namespace {

std::optional<QPalette::ColorRole> roleOfSystemIndex(quint32 index) {
    switch (index) {
        case 1:  // desktop
        case 4:  // menu
            return QPalette::Window;
        case 2:  // active caption
        case 13:
            return QPalette::Highlight;
        case 5:
            return QPalette::Base;
        case 6:  // window frame
        case 7:  // menu text
            return QPalette::WindowText;
        case 8:
            return QPalette::Text;
        case 9:  // caption text
        case 14:
            return QPalette::HighlightedText;
        case 12:  // application workspace
            return QPalette::Dark;
        case 15:
            return QPalette::Button;
        case 16:
            return QPalette::Mid;
        case 17:  // grey text
            return QPalette::PlaceholderText;
        case 18:
            return QPalette::ButtonText;
        case 20:
            return QPalette::Light;
        case 21:
            return QPalette::Shadow;
        case 22:
            return QPalette::Midlight;
        case 23:
            return QPalette::ToolTipText;
        case 24:
            return QPalette::ToolTipBase;
        default:
            return std::nullopt;
    }
}

}  // namespace

QColor colorFromOle(quint32 code) {
    if (isSystemColor(code)) {
        const auto role = roleOfSystemIndex(code & ~kSystemColorFlag);
        return role ? QGuiApplication::palette().color(*role) : QColor();
    }
    return QColor(static_cast<int>(code & 0xFF), static_cast<int>((code >> 8) & 0xFF),
                  static_cast<int>((code >> 16) & 0xFF));
}

quint32 oleFromColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return static_cast<quint32>(rgb.red()) | static_cast<quint32>(rgb.green()) << 8 |
           static_cast<quint32>(rgb.blue()) << 16;
}

}  // namespace textvexa4
