#pragma once

#include <QList>
#include <QString>

#include "runner/sqltext.h"

namespace tabrix::runner {

// One piece of the output pane's run text, up to the next "**" separator or the end.
struct RunPiece {
    QString statement;  // exactly as written: not trimmed, line breaks included
    // The 0-based position of the statement's first character in the run text.
    qsizetype start = 0;
    // The 1-based position of the first asterisk of the separator that ends the piece, or the
    // run text's length + 1 for the last piece. The runner puts the caret at this number taken
    // as a 0-based position: between the two asterisks.
    qsizetype caret = 0;
    // Only blanks, tabs and line breaks (or nothing): not a statement, so it is neither run
    // nor counted. The import writes "**" after every statement, so a pane often ends in one.
    bool blank = false;
    // The statements that the DBMS reads in it, split where it ends one at ";", their
    // positions counted in the run text. Empty for a blank piece.
    QList<SqlStatementSpan> statements;
};

// The run text split at every "**" that stands outside quotes and comments, read as the
// session reads them: a "**" inside a quoted literal ('F**k'), a quoted name ("a**b",
// [a**b], `a**b`), a dollar-quoted body or a comment is part of its statement. A separator at
// the very end adds no piece.
QList<RunPiece> splitRunText(const QString& runText, const SqlReading& reading = {});

// One statement of the run text, as the DBMS reads it: each piece between "**" separators
// split at ";".
struct RunStatement {
    QString text;
    qsizetype start = 0;  // 0-based, in the run text
    qsizetype piece = 0;  // the index of its piece among splitRunText's
};
// Every statement of the run text, in order.
QList<RunStatement> runStatements(const QString& runText, const SqlReading& reading);

// The piece that a caret at a 0-based position of the run text stands in: the one it lies
// within, or just before, on or just after whose closing separator it stands. A caret in a
// piece that is no statement (blank lines after a separator) takes the statement before it.
// -1 when the text holds no statement there.
qsizetype pieceAtCaret(const QList<RunPiece>& pieces, qsizetype caret);

// What the status bar says while a statement runs: " Running: " and its beginning; of a run
// of many, which one runs: " Running statement 3 of 16,000: ...".
QString runningCaption(const QString& sql);
QString runningCaption(const QString& sql, qsizetype index, qsizetype count);
// How many rows a statement that runs has read: " Reading rows: 12000".
QString readingStatus(qsizetype rows);
// What a run gave: "1,000,000 rows in 2.1 s", "3 rows changed".
QString rowsSummary(qsizetype rows, const QString& time);
QString changedSummary(qint64 rows);

// Of a piece holding several ";" statements, the one the caret (0-based, in the run text)
// stands in or just after, else the first: a piece of that statement alone, its separator
// still the piece's. A piece of one statement or none comes back as it is.
RunPiece statementAtCaret(const RunPiece& piece, qsizetype caret);

// The status after a run: "3 Statements Successful".
QString successStatus(int succeeded);
// The status when a statement fails: "2 Statements Successful " and the statement.
QString failureStatus(int succeeded, const QString& statement);

}  // namespace tabrix::runner
