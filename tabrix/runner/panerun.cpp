/*
 * Splits the output pane's run text into pieces at "**" separators, and the pieces into
 * statements. It also finds the piece or statement a caret stands in, and words the status texts
 * of a run. splitRunText walks the text with findSeparator, which skips whole quoted or commented
 * spans through sqlSpanAt. runStatements, pieceAtCaret and statementAtCaret all work on its
 * pieces. Positions are 0-based, except each piece's caret, which is the 1-based place of its
 * separator.
 */
#include "runner/panerun.h"

#include <QLocale>

namespace tabrix::runner {

namespace {

// The first "**" at or after `from` that stands outside quotes and comments, or -1.
qsizetype findSeparator(QStringView text, qsizetype from, const SqlReading& reading) {
    qsizetype at = from;
    while (at < text.size()) {
        if (text.at(at) == QLatin1Char('*') && at + 1 < text.size() &&
            text.at(at + 1) == QLatin1Char('*')) {
            return at;
        }
        const SqlSpan span = sqlSpanAt(text, at, reading);
        // Jumps over the whole span, or one character when sqlSpanAt gives no progress, so the
        // loop always ends.
        at = span.end > at ? span.end : at + 1;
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

QList<RunPiece> splitRunText(const QString& runText, const SqlReading& reading) {
    QList<RunPiece> pieces;
    const qsizetype length = runText.size();
    qsizetype start = 0;  // 0-based: the 1-based position less one
    while (start < length) {
        const qsizetype found = findSeparator(runText, start, reading);
        RunPiece piece;
        // Example: for "a**b", the separator is at 1, so caret is 2 and statement is "a"; the next
        // start is 3. Then no separator is found, so caret is 5 and statement is "b". For "a**",
        // the next start equals the length, so no piece is added.
        piece.caret = found < 0 ? length + 1 : found + 1;
        piece.start = start;
        piece.statement = runText.mid(start, piece.caret - 1 - start);
        piece.blank = isBlank(piece.statement);
        if (!piece.blank) {
            piece.statements = splitStatements(piece.statement, reading);
            for (SqlStatementSpan& statement : piece.statements) {
                // splitStatements counts within the piece; this shifts the spans to run-text
                // positions.
                statement.start += start;
            }
        }
        start = piece.caret + 1;
        pieces << std::move(piece);
    }
    return pieces;
}

QList<RunStatement> runStatements(const QString& runText, const SqlReading& reading) {
    QList<RunStatement> statements;
    const QList<RunPiece> pieces = splitRunText(runText, reading);
    for (qsizetype piece = 0; piece < pieces.size(); ++piece) {
        for (const SqlStatementSpan& span : pieces.at(piece).statements) {
            statements << RunStatement{runText.mid(span.start, span.length), span.start, piece};
        }
    }
    return statements;
}

qsizetype pieceAtCaret(const QList<RunPiece>& pieces, qsizetype caret) {
    qsizetype index = 0;
    // A piece reaches up to the end of its separator: its 0-based caret position plus one.
    while (index < pieces.size() && pieces.at(index).caret + 1 < caret) {
        ++index;
    }
    // A caret past the last piece takes the last one. With no pieces, the result is -1. Blank
    // pieces then give way to the statement before them.
    index = qMin(index, pieces.size() - 1);
    while (index >= 0 && pieces.at(index).blank) {
        --index;
    }
    return index;
}

RunPiece statementAtCaret(const RunPiece& piece, qsizetype caret) {
    if (piece.statements.size() < 2) {
        return piece;
    }
    SqlStatementSpan chosen = piece.statements.first();
    for (const SqlStatementSpan& statement : piece.statements) {
        // Keeps the last statement that starts at or before the caret. A caret before every
        // statement leaves the first.
        if (statement.start <= caret) {
            chosen = statement;
        }
    }
    RunPiece narrowed = piece;
    narrowed.start = chosen.start;
    narrowed.statement = piece.statement.mid(chosen.start - piece.start, chosen.length);
    narrowed.statements = {chosen};
    return narrowed;
}

namespace {

QString beginningOf(const QString& sql) {
    const QString simplified = sql.simplified();
    constexpr int kShown = 80;
    // More than 80 characters are cut to 80 and end in an ellipsis.
    return simplified.size() > kShown ? simplified.left(kShown) + QChar(0x2026) : simplified;
}

QString grouped(qint64 number) {
    // The English locale groups with commas whatever the system locale: 16000 becomes "16,000".
    return QLocale(QLocale::English).toString(number);
}

}  // namespace

QString runningCaption(const QString& sql) {
    return QStringLiteral(" Running: ") + beginningOf(sql);
}

QString runningCaption(const QString& sql, qsizetype index, qsizetype count) {
    return QStringLiteral(" Running statement ") + grouped(index + 1) + QStringLiteral(" of ") +
           grouped(count) + QStringLiteral(": ") + beginningOf(sql);
}

QString readingStatus(qsizetype rows) {
    return QStringLiteral(" Reading rows: ") + QString::number(rows);
}

QString rowsSummary(qsizetype rows, const QString& time) {
    return grouped(rows) + (rows == 1 ? QStringLiteral(" row in ") : QStringLiteral(" rows in ")) +
           time;
}

QString changedSummary(qint64 rows) {
    return grouped(rows) +
           (rows == 1 ? QStringLiteral(" row changed") : QStringLiteral(" rows changed"));
}

QString successStatus(int succeeded) {
    return QString::number(succeeded) + QStringLiteral(" Statements Successful");
}

QString failureStatus(int succeeded, const QString& statement) {
    return QString::number(succeeded) + QStringLiteral(" Statements Successful ") + statement;
}

}  // namespace tabrix::runner
