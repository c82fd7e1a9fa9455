#pragma once

#include <QString>
#include <QStringView>

#include "textvexa4global.h"

namespace textvexa4 {

// The numeric value at the start of a text. Blanks, tabs and line feeds are skipped wherever they
// stand; a sign, digits, at most one "." (always the decimal point, whatever the locale) and an
// exponent ("e" or "d") are taken, and reading stops at the first other character. "&H" and "&O"
// introduce hexadecimal and octal digits. A text without a leading number is worth 0; a number too
// large for a double is an infinity.
TEXTVEXA4_EXPORT double Val(QStringView text);

// The shortest plain decimal form that reads back as the same number: "5", "2.5", "-0.125",
// "100000000000000000000"; never an exponent, never "-0".
TEXTVEXA4_EXPORT QString numberText(double value);

enum class NumberPattern {
    TwoDecimals,         // "#.00": exactly two decimals, no zero before the point
    TwoOrThreeDecimals,  // "#.00#": like "#.00", plus a third decimal when it is not zero
};

// The text formatted with the pattern, rounded half away from zero on its decimal digits
// (2.345 gives "2.35"). A text that is not a number, the empty text included, comes back unchanged.
TEXTVEXA4_EXPORT QString formatNumberText(const QString& text, NumberPattern pattern);

}  // namespace textvexa4
