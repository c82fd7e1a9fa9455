/*
 * Turns a run's pieces into calls to the database and runs them. batchSteps makes one step per
 * non-blank piece, or one per statement when the DBMS runs statement by statement. runBatch
 * executes the steps in order and writes progress to atomics another thread can read.
 * succeededPieces and failurePlace then read the resulting BatchOutcome against the same steps
 * list, to count finished pieces and to place the caret on a failure.
 */
#include "runner/panebatch.h"

#include "db/canceller.h"
#include "db/connection.h"
#include "runner/errorplace.h"
#include "runner/panerun.h"

namespace tabrix::runner {

bool runsStatementByStatement(db::Dbms dbms) {
    return dbms == db::Dbms::Sqlite || dbms == db::Dbms::Postgres || dbms == db::Dbms::MySql ||
           dbms == db::Dbms::Access;
}

QList<BatchStep> batchSteps(const QList<RunPiece>& pieces, bool statementByStatement) {
    QList<BatchStep> steps;
    for (qsizetype index = 0; index < pieces.size(); ++index) {
        const RunPiece& piece = pieces.at(index);
        if (piece.blank) {
            continue;
        }
        if (!statementByStatement || piece.statements.size() < 2) {
            // As written, so that a piece of one statement runs exactly as the user wrote it.
            steps << BatchStep{piece.statement, index, piece.start, true};
            continue;
        }
        for (const SqlStatementSpan& statement : piece.statements) {
            const qsizetype within = statement.start - piece.start;
            // Spans hold run-text positions, so the piece's start is subtracted to index into
            // piece.statement. For example, a piece at 100 with a statement at 130 takes mid(30,
            // length). Only the step of the last statement ends the piece, which is found by
            // comparing addresses.
            steps << BatchStep{piece.statement.mid(within, statement.length), index,
                               statement.start, &statement == &piece.statements.last()};
        }
    }
    return steps;
}

int succeededPieces(const QList<BatchStep>& steps, const BatchOutcome& outcome) {
    int pieces = 0;
    // Only steps before the failure count, and only those that end a piece. For steps [a, b ends,
    // c ends] with succeeded 2, the result is 1.
    for (qsizetype step = 0; step < outcome.succeeded && step < steps.size(); ++step) {
        pieces += steps.at(step).endsPiece ? 1 : 0;
    }
    return pieces;
}

FailurePlace failurePlace(const RunPiece& piece, const BatchStep& step, const QString& message) {
    const qsizetype within = errorPlace(message, step.sql);
    // errorPlace gives an offset within the step's text, which is turned here into a run-text
    // position; -1 means the message named no place.
    const qsizetype named = within >= 0 ? step.start + within : -1;
    // The statement the step ran, or of a piece run whole, the one holding the named place;
    // without one, all of the piece's statements.
    QList<SqlStatementSpan> candidates = piece.statements;
    if (candidates.isEmpty()) {
        candidates << SqlStatementSpan{piece.start, piece.statement.size()};
    }
    qsizetype first = 0;
    qsizetype last = candidates.size() - 1;
    for (qsizetype index = 0; index < candidates.size(); ++index) {
        const SqlStatementSpan& span = candidates.at(index);
        // A span matches when it is exactly the step's text, or when it holds the named place. If
        // none matches, first and last stay at the ends and cover every statement.
        const bool holdsStep = span.start == step.start && span.length == step.sql.size();
        const bool holdsNamed = named >= span.start && named <= span.start + span.length;
        if (holdsStep || (named >= 0 && holdsNamed)) {
            first = last = index;
            break;
        }
    }
    FailurePlace place;
    place.statementStart = candidates.at(first).start;
    place.statementLength =
        candidates.at(last).start + candidates.at(last).length - place.statementStart;
    // Without a named place, the caret goes to the start of the chosen statement.
    place.caret = named >= 0 ? named : place.statementStart;
    return place;
}

BatchOutcome runBatch(const db::Connection& connection, const QList<BatchStep>& steps,
                      const std::shared_ptr<db::Canceller>& canceller, BatchProgress& progress) {
    constexpr qsizetype kRowsBetweenReports = 1000;
    BatchOutcome outcome;
    db::FetchOptions options;
    options.canceller = canceller;
    options.progress = [&progress](qsizetype rows) { progress.rowsRead.store(rows); };
    options.progressInterval = kRowsBetweenReports;
    for (const BatchStep& step : steps) {
        // Each step's row count starts from zero.
        progress.rowsRead.store(0);
        db::Result result;
        // Cancellation is checked before each step. A stopped run reports stoppedError as its
        // failure, and succeeded counts the steps that ran before it.
        if (canceller && canceller->isCancelled()) {
            result.error = db::stoppedError();
        } else {
            result = connection.execute(step.sql, options);
        }
        // A failed or stopped step is counted as run too.
        progress.done.fetch_add(1, std::memory_order_relaxed);
        if (!result.ok()) {
            outcome.failure = result.error;
            return outcome;
        }
        outcome.lastHadRows = result.hasRows();
        if (result.hasRows()) {
            outcome.rows = result.moreRows.isEmpty() ? result.rows : result.moreRows.last();
            // succeeded has not been increased yet for this step, so it is this step's index.
            outcome.rowsStep = outcome.succeeded;
            outcome.rowsNotice = result.notice;
        }
        if (result.rowsAffected >= 0) {
            // rowsChanged starts at -1; the first count lifts it to 0 before adding, and later
            // counts add up.
            outcome.rowsChanged = qMax<qint64>(outcome.rowsChanged, 0) + result.rowsAffected;
        }
        ++outcome.succeeded;
    }
    return outcome;
}

}  // namespace tabrix::runner
