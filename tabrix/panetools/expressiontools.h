#pragma once

#include <QString>

namespace tabrix::panetools {

// The line rewrites of the code pane. Each takes the source pane's text and returns the whole
// new text of the destination pane, every result line preceded by CR LF. Prefix, suffix and
// stuff replace the destination and skip empty source lines; swap adds to the destination's
// old text and gives one line for every source line, empty ones included.

// Every non-empty line with the prefix, stripped of blanks at both ends, in front.
QString prefixLines(const QString& source, const QString& prefix);
// Every non-empty line with the suffix, stripped of blanks at both ends, behind.
QString suffixLines(const QString& source, const QString& suffix);
// Every non-empty line between front and back, both taken as they are.
QString stuffLines(const QString& source, const QString& front, const QString& back);
// `destination` followed by every line with the two sides of its first "=" swapped, each side
// kept with its blanks ("a = b" gives " b = a "); a line without "=" gives an empty line.
QString swapAssignments(const QString& source, const QString& destination);

}  // namespace tabrix::panetools
