#pragma once

#include <QColor>

class QPalette;

namespace tabrix::platform {

// The colours of a code pane, taken from the palette it stands in: its own background and
// text, and syntax colours picked for a light or a dark background and then kept readable on
// that exact background (a contrast of at least 4.5 to 1).
struct EditorColors {
    QColor paper;
    QColor text;
    QColor keyword;
    QColor string;
    QColor number;
    QColor comment;
    QColor quotedName;
    QColor separatorBand;  // behind a "**" line
    QColor margin;
    QColor lineNumber;
    QColor selection;
    QColor selectedText;
    QColor braceBackground;
    QColor badBrace;

    bool operator==(const EditorColors&) const = default;
};

inline constexpr double kMinimumContrast = 4.5;

EditorColors editorColors(const QPalette& palette);

// The contrast ratio of two colours: 1 for equal ones, 21 for black on white.
double contrastRatio(const QColor& first, const QColor& second);

// The colour itself when it reads well enough on the background, else the nearest colour
// towards black or white that does.
QColor readableOn(const QColor& wanted, const QColor& background);

}  // namespace tabrix::platform
