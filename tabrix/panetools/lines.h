#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tabrix::panetools {

// The line that begins at the 0-based `position`: up to, not including, the next CR LF, or to
// the end of the text. A lone CR or LF is an ordinary character of the line.
QStringView GetLine(QStringView text, qsizetype position);

// Every non-empty line of the text, in order, without its CR LF; however many there are.
QStringList SplitLines(QStringView text);

// Calls visit(line) for every line of the text, empty ones included. A text that ends with
// CR LF has no empty line after it, and an empty text has no lines.
template <typename Visit>
void forEachLine(QStringView text, Visit visit) {
    qsizetype position = 0;
    while (position < text.size()) {
        const QStringView line = GetLine(text, position);
        visit(line);
        position += line.size() + 2;
    }
}

}  // namespace tabrix::panetools
