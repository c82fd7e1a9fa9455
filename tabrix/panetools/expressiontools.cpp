#include "panetools/expressiontools.h"

#include "panetools/lines.h"

namespace tabrix::panetools {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Only the blank counts here: a tab at either end is part of what the developer typed.
QStringView withoutBlanksAtEnds(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ') {
        ++begin;
    }
    while (end > begin && text[end - 1] == u' ') {
        --end;
    }
    return text.sliced(begin, end - begin);
}

qsizetype lineCountAtMost(QStringView text) {
    return text.count(kCrLf) + 1;
}

QString wrapLines(const QString& source, QStringView front, QStringView back) {
    QString result;
    result.reserve(source.size() +
                   lineCountAtMost(source) * (kCrLf.size() + front.size() + back.size()));
    forEachLine(source, [&](QStringView line) {
        if (line.isEmpty()) {
            return;
        }
        result += kCrLf;
        result += front;
        result += line;
        result += back;
    });
    return result;
}

}  // namespace

QString prefixLines(const QString& source, const QString& prefix) {
    return wrapLines(source, withoutBlanksAtEnds(prefix), {});
}

QString suffixLines(const QString& source, const QString& suffix) {
    return wrapLines(source, {}, withoutBlanksAtEnds(suffix));
}

QString stuffLines(const QString& source, const QString& front, const QString& back) {
    return wrapLines(source, front, back);
}

QString swapAssignments(const QString& source, const QString& destination) {
    const QLatin1String separator(" = ");
    QString result;
    result.reserve(destination.size() + source.size() +
                   lineCountAtMost(source) * (kCrLf.size() + separator.size()));
    result += destination;
    forEachLine(source, [&](QStringView line) {
        result += kCrLf;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            return;
        }
        result += line.sliced(equals + 1);
        result += separator;
        result += line.first(equals);
    });
    return result;
}

}  // namespace tabrix::panetools
