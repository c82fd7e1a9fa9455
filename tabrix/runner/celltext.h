#pragma once

#include <QString>
#include <QVariant>

namespace tabrix::runner {

// What the result grid shows in place of a NULL; the grid draws it apart from stored text.
inline const QString kNullText = QStringLiteral("NULL");

// The text the result grid shows for a value of a row set: the value's text (db::valueText),
// NULL as kNullText, and binary data only as far as its first bytes, followed by "...".
QString cellText(const QVariant& value);
// The same, but binary data whole: what leaves the grid (copy, the cell viewer, a saved
// file) holds every byte.
QString wholeCellText(const QVariant& value);
// How much of a long text or binary value a grid cell shows, cut with an ellipsis.
inline constexpr qsizetype kShownChars = 500;
inline constexpr qsizetype kShownBytes = 4 * kShownChars;
// Whether an ADO type code stands for a number: such columns are aligned to the right, and
// their values sort as numbers even where a decimal too precise for a double is kept as text.
bool isNumericType(int adoType);

}  // namespace tabrix::runner
