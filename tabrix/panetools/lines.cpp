#include "panetools/lines.h"

namespace tabrix::panetools {

QStringView GetLine(QStringView text, qsizetype position) {
    if (position >= text.size()) {
        return {};
    }
    const qsizetype lineBreak = text.indexOf(u"\r\n", position);
    return text.sliced(position, (lineBreak < 0 ? text.size() : lineBreak) - position);
}

QStringList SplitLines(QStringView text) {
    QStringList lines;
    forEachLine(text, [&lines](QStringView line) {
        if (!line.isEmpty()) {
            lines.append(line.toString());
        }
    });
    return lines;
}

}  // namespace tabrix::panetools
