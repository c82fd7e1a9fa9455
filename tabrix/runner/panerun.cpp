#include "runner/panerun.h"

namespace tabrix::runner {

namespace {

bool isWordCharacter(QChar ch) {
    return ch.isLetterOrNumber() || ch == QLatin1Char('_');
}

// The end of what opens at `at`: a quoted literal or name, with its closing character doubled
// inside it; a dollar-quoted body ($tag$ ... $tag$); or a comment. `at` itself when nothing
// opens there; the text's length when it is not closed.
qsizetype endOfQuoted(QStringView text, qsizetype at) {
    const QChar ch = text.at(at);
    const QChar next = at + 1 < text.size() ? text.at(at + 1) : QChar();
    if (ch == QLatin1Char('-') && next == QLatin1Char('-')) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        return end < 0 ? text.size() : end;
    }
    if (ch == QLatin1Char('/') && next == QLatin1Char('*')) {
        const qsizetype end = text.indexOf(u"*/", at + 2);
        return end < 0 ? text.size() : end + 2;
    }
    if (ch == QLatin1Char('$') && (at == 0 || !isWordCharacter(text.at(at - 1)))) {
        qsizetype tagEnd = at + 1;
        while (tagEnd < text.size() && isWordCharacter(text.at(tagEnd)) &&
               !(tagEnd == at + 1 && text.at(tagEnd).isDigit())) {
            ++tagEnd;
        }
        if (tagEnd < text.size() && text.at(tagEnd) == QLatin1Char('$')) {
            const QStringView tag = text.mid(at, tagEnd + 1 - at);
            const qsizetype end = text.indexOf(tag, tagEnd + 1);
            return end < 0 ? text.size() : end + tag.size();
        }
        return at;
    }
    QChar close;
    if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`')) {
        close = ch;
    } else if (ch == QLatin1Char('[')) {
        close = QLatin1Char(']');
    } else {
        return at;
    }
    for (qsizetype pos = at + 1; pos < text.size(); ++pos) {
        if (text.at(pos) != close) {
            continue;
        }
        if (pos + 1 < text.size() && text.at(pos + 1) == close) {
            ++pos;
            continue;
        }
        return pos + 1;
    }
    return text.size();
}

// The first "**" at or after `from` that stands outside quotes and comments, or -1.
qsizetype findSeparator(QStringView text, qsizetype from) {
    qsizetype at = from;
    while (at < text.size()) {
        if (text.at(at) == QLatin1Char('*') && at + 1 < text.size() &&
            text.at(at + 1) == QLatin1Char('*')) {
            return at;
        }
        const qsizetype end = endOfQuoted(text, at);
        at = end > at ? end : at + 1;
    }
    return -1;
}

bool isBlank(QStringView text) {
    for (const QChar ch : text) {
        if (ch != QLatin1Char(' ') && ch != QLatin1Char('\t') && ch != QLatin1Char('\r') &&
            ch != QLatin1Char('\n')) {
            return false;
        }
    }
    return true;
}

}  // namespace

QList<RunPiece> splitRunText(const QString& runText) {
    QList<RunPiece> pieces;
    const qsizetype length = runText.size();
    qsizetype start = 0;  // 0-based: the 1-based position less one
    while (start < length) {
        const qsizetype found = findSeparator(runText, start);
        RunPiece piece;
        piece.caret = found < 0 ? length + 1 : found + 1;
        piece.start = start;
        piece.statement = runText.mid(start, piece.caret - 1 - start);
        piece.blank = isBlank(piece.statement);
        start = piece.caret + 1;
        pieces << std::move(piece);
    }
    return pieces;
}

qsizetype pieceAtCaret(const QList<RunPiece>& pieces, qsizetype caret) {
    qsizetype index = 0;
    // A piece reaches up to the end of its separator: its 0-based caret position plus one.
    while (index < pieces.size() && pieces.at(index).caret + 1 < caret) {
        ++index;
    }
    index = qMin(index, pieces.size() - 1);
    while (index >= 0 && pieces.at(index).blank) {
        --index;
    }
    return index;
}

QString successStatus(int succeeded) {
    return QString::number(succeeded) + QStringLiteral(" Statements Successful");
}

QString failureStatus(int succeeded, const QString& statement) {
    return QString::number(succeeded) + QStringLiteral(" Statements Successful ") + statement;
}

}  // namespace tabrix::runner
