#pragma once

#include <QList>
#include <QString>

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
};

// The run text split at every "**" that stands outside quotes and comments: a "**" inside a
// quoted literal ('F**k'), a quoted name ("a**b", [a**b], `a**b`), a dollar-quoted body or a
// comment is part of its statement. A separator at the very end adds no piece.
QList<RunPiece> splitRunText(const QString& runText);

// The piece that a caret at a 0-based position of the run text stands in: the one it lies
// within, or just before, on or just after whose closing separator it stands. A caret in a
// piece that is no statement (blank lines after a separator) takes the statement before it.
// -1 when the text holds no statement there.
qsizetype pieceAtCaret(const QList<RunPiece>& pieces, qsizetype caret);

// The status after a run: "3 Statements Successful".
QString successStatus(int succeeded);
// The status when a statement fails: "2 Statements Successful " and the statement.
QString failureStatus(int succeeded, const QString& statement);

}  // namespace tabrix::runner
