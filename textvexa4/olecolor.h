#pragma once

#include <QColor>

namespace textvexa4 {

// Colours as the property store keeps them: 0x00BBGGRR for a fixed colour, or 0x80000000 plus a
// system colour index for a colour that follows the system's colour scheme.
inline constexpr quint32 kSystemColorFlag = 0x80000000u;
inline constexpr quint32 kSystemWindowColor = 0x80000005u;
inline constexpr quint32 kSystemWindowTextColor = 0x80000008u;

inline bool isSystemColor(quint32 code) {
    return (code & kSystemColorFlag) != 0;
}

// The colour a code stands for today; invalid for a system index that has no counterpart.
QColor colorFromOle(quint32 code);
quint32 oleFromColor(const QColor& color);

}  // namespace textvexa4
