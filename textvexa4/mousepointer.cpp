#include "mousepointer.h"

namespace textvexa4 {
namespace {

constexpr int kCustomPointer = 99;

std::optional<Qt::CursorShape> shapeOfPointer(int pointer) {
    switch (pointer) {
        case 1:
        case 4:  // icon
            return Qt::ArrowCursor;
        case 2:
            return Qt::CrossCursor;
        case 3:
            return Qt::IBeamCursor;
        case 5:
        case 15:
            return Qt::SizeAllCursor;
        case 6:
            return Qt::SizeBDiagCursor;
        case 7:
            return Qt::SizeVerCursor;
        case 8:
            return Qt::SizeFDiagCursor;
        case 9:
            return Qt::SizeHorCursor;
        case 10:
            return Qt::UpArrowCursor;
        case 11:
            return Qt::WaitCursor;
        case 12:
            return Qt::ForbiddenCursor;
        case 13:
            return Qt::BusyCursor;
        case 14:
            return Qt::WhatsThisCursor;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<QCursor> cursorForMousePointer(int pointer, const QPixmap& icon) {
    if (pointer == kCustomPointer) {
        return icon.isNull() ? std::nullopt : std::optional<QCursor>(QCursor(icon));
    }
    if (const auto shape = shapeOfPointer(pointer)) {
        return QCursor(*shape);
    }
    return std::nullopt;
}

}  // namespace textvexa4
