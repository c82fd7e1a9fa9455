#pragma once

#include <QCursor>
#include <QPixmap>

#include <optional>

namespace textvexa4 {

// The cursor of a stored mouse-pointer code (0 default, 1 arrow, 2 cross, 3 I-beam, ...,
// 99 the custom icon), or nothing for the default cursor and for codes without a counterpart.
std::optional<QCursor> cursorForMousePointer(int pointer, const QPixmap& icon);

}  // namespace textvexa4
