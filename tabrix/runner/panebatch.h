#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <memory>

#include "db/dbms.h"
#include "db/result.h"

namespace tabrix::db {
class Canceller;
class Connection;
}  // namespace tabrix::db

namespace tabrix::runner {

struct RunPiece;

// One call to the DBMS in a run of the output pane: a whole piece between "**" separators,
// or one statement of it where the DBMS takes one statement a call.
struct BatchStep {
    QString sql;
    qsizetype piece = 0;  // its piece's index among the run's pieces
    qsizetype start = 0;  // where its text begins in the run text
    bool endsPiece = true;
};

// Whether the ";"-terminated statements of a piece run one at a time, each on its own, as the
// DBMS's own command-line client runs a script: SQLite's driver refuses several in one call
// ("only one SQL statement allowed"), MariaDB's too unless told otherwise at connect, mdbtools
// reads only the first, and PostgreSQL would run them as one transaction, giving the rows of
// one statement without telling which. SQL Server reads a piece as a batch of its own, and
// another DBMS's text is not known well enough to split it.
bool runsStatementByStatement(db::Dbms dbms);

// The calls that run the pieces, blank pieces left out, in order.
QList<BatchStep> batchSteps(const QList<RunPiece>& pieces, bool statementByStatement);

// What a run of steps left: how far it came, the rows it showed last and why it stopped.
struct BatchOutcome {
    qsizetype succeeded = 0;  // the steps that ran without an error, from the first on
    // The error of the step that failed (succeeded is its index), or none.
    db::DbError failure;
    // The rows of the last step that returned some, with that step's index (-1 if none).
    std::shared_ptr<const db::RowSet> rows;
    qsizetype rowsStep = -1;
    QString rowsNotice;        // why those rows were cut short, if they were
    qint64 rowsChanged = -1;   // over every step that told; -1 when none did
    bool lastHadRows = false;  // the last step that succeeded returned rows

    bool failed() const { return failure.isError(); }
};

// How many pieces the outcome's steps ran whole.
int succeededPieces(const QList<BatchStep>& steps, const BatchOutcome& outcome);

// Where a failing step is shown in the run text: its statement, and the place the DBMS named
// or else the statement's start for the caret.
struct FailurePlace {
    qsizetype statementStart = 0;
    qsizetype statementLength = 0;
    qsizetype caret = 0;
};
FailurePlace failurePlace(const RunPiece& piece, const BatchStep& step, const QString& message);

// How far a run has come, for another thread to read while it runs.
struct BatchProgress {
    std::atomic<qsizetype> done{0};      // the steps run
    std::atomic<qsizetype> rowsRead{0};  // of the step that runs, counted a thousand at a time
};

// Runs the steps one after another on the connection until one fails or the canceller
// stops them. Of a call that returns several row sets, the last is kept.
BatchOutcome runBatch(const db::Connection& connection, const QList<BatchStep>& steps,
                      const std::shared_ptr<db::Canceller>& canceller, BatchProgress& progress);

}  // namespace tabrix::runner
