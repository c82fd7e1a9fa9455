/*
 * Runs statements from the output pane and shows what comes of them. run executes a single
 * statement for the data-view and refresh buttons, while cdExecQry_Click and runStatementAtCaret
 * split the pane's text into pieces for runPieces, which checks them with the guard, turns them
 * into batch steps and runs them as background work while progress shows in the status bar.
 * showOutcome then adds each piece that ran to the history, rebuilds the table list after schema
 * changes and fills the grid, and reportFailure marks the failing statement in the pane. While
 * statements run, state_.cnMain is moved out and put back only when nothing has replaced it.
 */
#include "runner/statementrunner.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>

#include "browser/paneops.h"
#include "browser/schemabrowser.h"
#include "browser/statementbuilders.h"
#include "db/connection.h"
#include "db/result.h"
#include "platform/prompts.h"
#include "platform/textpane.h"
#include "runner/historydialog.h"
#include "runner/panebatch.h"
#include "runner/panerun.h"
#include "runner/resultview.h"
#include "runner/schemasql.h"
#include "ui_frmmain.h"
#include "window/windowservices.h"
#include "window/windowstate.h"

namespace tabrix::runner {

namespace {

// The index of the output pane's tab.
constexpr int kDbDealerTab = 0;
// Statement by statement progress shows once the Stop button does.
constexpr qint64 kProgressDelayMsecs = 500;

}  // namespace

StatementRunner::StatementRunner(window::WindowState& state, Ui::frmMain& ui,
                                 window::WindowServices& services, ResultView& view,
                                 browser::SchemaBrowser& browser,
                                 const browser::StatementBuilders& builders, QObject* parent)
    : QObject(parent),
      state_(state),
      ui_(ui),
      services_(services),
      view_(view),
      browser_(browser),
      builders_(builders),
      guard_(state, services) {}

bool StatementRunner::RunAQuery(const QString& Querystring) {
    return run(Querystring, false);
}

bool StatementRunner::RunDefinitionQuery(const QString& Querystring) {
    return run(Querystring, true);
}

// definitionLines passes the rows through definitionLineRows; gridShowsLines_ remembers this so
// that a refresh repeats it.
bool StatementRunner::run(const QString& Querystring, bool definitionLines) {
    if (!services_.openDBConnection()) {
        return false;
    }
    const db::Result result = execute(Querystring);
    // Any statement that names sql_mode, in any letter case, makes the window follow the session's
    // mode.
    if (Querystring.contains(QLatin1String("sql_mode"), Qt::CaseInsensitive)) {
        // Failed or not, it may have set how the session reads a backslash.
        state_.followSqlMode();
    }
    lastRunStopped_ = db::isStopped(result.error);
    if (!result.ok()) {
        // A stop that toldAsStop has already reported gets no message box.
        if (!window::toldAsStop(services_, result.error)) {
            services_.prompts().message(result.error.message,
                                        QString::number(result.error.number()),
                                        platform::MessageIcon::Exclamation);
        }
        return false;
    }
    // A statement without rows clears the grid and its statement, so there is nothing left to
    // refresh, and the pane gets the focus back.
    if (!result.hasRows()) {
        state_.rsGrid.reset();
        state_.sGridQuery.clear();
        focusOutputPane();
        return true;
    }
    state_.rsGrid = definitionLines ? definitionLineRows(*result.rows) : result.rows;
    gridShowsLines_ = definitionLines;
    view_.showRows(state_.rsGrid, Querystring);
    state_.sGridQuery = Querystring;
    if (!result.notice.isEmpty()) {
        // The rows read are shown; the status bar says that there were more.
        lastNotice_ = result.notice;
        services_.ShowStatus(result.notice);
    }
    return true;
}

// cnMain is empty while the statement runs; when a new connection is opened meanwhile, that one
// stays and this one is dropped when the function returns.
db::Result StatementRunner::execute(const QString& sql) {
    // The statement keeps its connection until it is done, whatever runs meanwhile.
    std::unique_ptr<db::Connection> connection = std::move(state_.cnMain);
    db::Result result = services_.runStatement(*connection, sql);
    if (!state_.cnMain) {
        state_.cnMain = std::move(connection);
    }
    return result;
}

SqlReading StatementRunner::sqlReading() const {
    return runner::sqlReading(state_.giDbKind, state_.dialect);
}

// Runs the selection, or the whole pane when nothing is selected; offset is the selection's start,
// so failure marks land at pane positions.
void StatementRunner::cdExecQry_Click() {
    platform::TextPane pane(ui_.txOut);
    const QString selected = pane.selText();
    const QString runText = selected.isEmpty() ? pane.text() : selected;
    const qsizetype offset = selected.isEmpty() ? 0 : pane.selStart();
    qsizetype caret = 0;
    // After a successful run of a selection, the selection start moves to the caret taken from the
    // last piece.
    if (runPieces(pane, splitRunText(runText, sqlReading()), offset, caret) &&
        pane.selLength() > 0) {
        pane.setSelStart(caret);
    }
}

// Only the statement that holds the caret runs; when no piece holds it, the empty list leaves
// runPieces nothing to run.
void StatementRunner::runStatementAtCaret() {
    platform::TextPane pane(ui_.txOut);
    const QList<RunPiece> pieces = splitRunText(pane.text(), sqlReading());
    const qsizetype at = pane.caretPosition();
    const qsizetype index = pieceAtCaret(pieces, at);
    qsizetype caret = 0;
    runPieces(
        pane,
        index < 0 ? QList<RunPiece>() : QList<RunPiece>{statementAtCaret(pieces.at(index), at)}, 0,
        caret);
}

bool StatementRunner::runPieces(platform::TextPane& pane, const QList<RunPiece>& pieces,
                                qsizetype offset, qsizetype& caret) {
    // The guard sees every statement the DBMS will read, ; statements one by one.
    QStringList statements;
    for (const RunPiece& piece : pieces) {
        for (const SqlStatementSpan& statement : piece.statements) {
            // Statement spans count in the run text, and subtracting the piece's start turns them
            // into positions within the piece: for a piece starting at 100, a span at 120 with
            // length 10 takes characters 20 to 29 of piece.statement.
            statements << piece.statement.mid(statement.start - piece.start, statement.length);
        }
    }
    // When the guard refuses, the status and the error mark are left as they were.
    if (!guard_.allows(statements, sqlReading())) {
        return false;
    }
    services_.ShowStatus(QStringLiteral(" "));
    services_.ShowRunSummary({});
    pane.clearErrorMark();
    lastNotice_.clear();
    // Handed back to the caller, which may move the selection there.
    caret = pieces.isEmpty() ? 0 : pieces.last().caret;
    // The DBMS decides whether each step holds one statement or a whole piece.
    const QList<BatchStep> steps = batchSteps(pieces, runsStatementByStatement(sqlReading().dbms));
    if (steps.isEmpty()) {
        services_.ShowStatus(successStatus(0));
        return true;
    }
    BatchOutcome outcome;
    // Without a connection no step runs, and reportFailure below gets no error, since the
    // connection has already said why.
    const bool connected = services_.openDBConnection();
    if (connected) {
        // The statements keep their connection until they are done, whatever runs meanwhile.
        std::unique_ptr<db::Connection> connection = std::move(state_.cnMain);
        BatchProgress progress;
        QElapsedTimer clock;
        clock.start();
        // runWork runs the first lambda with a canceller and calls the second to show progress
        // meanwhile; false means the work did not run, which counts as a busy error.
        const bool ran = services_.runWork(
            runningCaption(steps.first().sql),
            [&](const std::shared_ptr<db::Canceller>& canceller) {
                outcome = runBatch(*connection, steps, canceller, progress);
            },
            [&] { showProgress(steps, progress, clock.elapsed()); });
        if (!state_.cnMain) {
            state_.cnMain = std::move(connection);
        }
        if (!ran) {
            outcome.failure = db::busyError();
        }
        if (std::any_of(steps.begin(), steps.end(), [](const BatchStep& step) {
                return step.sql.contains(QLatin1String("sql_mode"), Qt::CaseInsensitive);
            })) {
            // Failed or not, the run may have set how the session reads a backslash.
            state_.followSqlMode();
        }
    }
    showOutcome(pieces, steps, outcome, connected);
    // The step at outcome.succeeded is the first one not done: the failing step, or step 0 when
    // there was no connection.
    const int succeeded = succeededPieces(steps, outcome);
    if (!connected || outcome.failed()) {
        // Without a connection the run stops at its first statement, told why by the
        // connection.
        reportFailure(pane, pieces, steps.at(outcome.succeeded),
                      connected ? &outcome.failure : nullptr, succeeded, offset);
        return false;
    }
    services_.ShowStatus(lastNotice_.isEmpty()
                             ? successStatus(succeeded)
                             : successStatus(succeeded) + QStringLiteral("; ") + lastNotice_);
    return true;
}

void StatementRunner::showProgress(const QList<BatchStep>& steps, const BatchProgress& progress,
                                   qint64 elapsedMsecs) {
    // Nothing shows during the first half second.
    if (elapsedMsecs < kProgressDelayMsecs) {
        return;
    }
    // Relaxed loads of the counters the batch updates while it runs; they only feed the status
    // bar.
    const qsizetype step = progress.done.load(std::memory_order_relaxed);
    const qsizetype rows = progress.rowsRead.load(std::memory_order_relaxed);
    // Rows being read take precedence; the step caption shows only when there are several steps
    // and one is still to come.
    if (rows > 0) {
        services_.ShowStatus(readingStatus(rows));
    } else if (steps.size() > 1 && step < steps.size()) {
        services_.ShowStatus(runningCaption(steps.at(step).sql, step, steps.size()));
    }
}

void StatementRunner::showOutcome(const QList<RunPiece>& pieces, const QList<BatchStep>& steps,
                                  const BatchOutcome& outcome, bool connected) {
    // The history keeps every statement asked for, failed or not; the table list follows
    // every one that ran.
    const qsizetype ran =
        qMin(outcome.succeeded + (outcome.failed() || !connected ? 1 : 0), steps.size());
    const qsizetype failedPiece =
        ran > outcome.succeeded ? steps.at(outcome.succeeded).piece : qsizetype{-1};
    bool schemaChanged = false;
    qsizetype lastPiece = -1;
    for (qsizetype step = 0; step < ran; ++step) {
        const RunPiece& piece = pieces.at(steps.at(step).piece);
        // A piece can span several steps; it is added to the history once, at its first step,
        // marked failed when it holds the failing step.
        if (steps.at(step).piece != lastPiece) {
            lastPiece = steps.at(step).piece;
            history_.add(piece.statement, state_.databaseName, lastPiece != failedPiece);
            for (const SqlStatementSpan& statement : piece.statements) {
                schemaChanged =
                    schemaChanged || changesSchema(piece.statement.mid(
                                         statement.start - piece.start, statement.length));
            }
        }
    }
    history_.save();
    if (schemaChanged) {
        browser_.BuildTableList();
        emit this->schemaChanged();
    }
    // The grid shows the rows of step rowsStep, with that step's notice.
    if (outcome.rows) {
        const QString& statement = steps.at(outcome.rowsStep).sql;
        state_.rsGrid = outcome.rows;
        gridShowsLines_ = false;
        view_.showRows(state_.rsGrid, statement);
        state_.sGridQuery = statement;
        if (!outcome.rowsNotice.isEmpty()) {
            lastNotice_ = outcome.rowsNotice;
        }
    }
    // When the last step returned no rows, the grid filled above is cleared again and the pane
    // gets the focus.
    if (outcome.succeeded > 0 && !outcome.lastHadRows) {
        state_.rsGrid.reset();
        state_.sGridQuery.clear();
        focusOutputPane();
    }
    services_.ChangeFormColor(succeededPieces(steps, outcome));
    // Shows the row count and work time when the last step returned rows, else the count of rows
    // changed when it is known.
    if (outcome.rows && outcome.lastHadRows) {
        services_.ShowRunSummary(rowsSummary(outcome.rows->rowCount(), services_.lastWorkTime()));
    } else if (outcome.rowsChanged >= 0) {
        services_.ShowRunSummary(changedSummary(outcome.rowsChanged));
    }
}

void StatementRunner::reportFailure(platform::TextPane& pane, const QList<RunPiece>& pieces,
                                    const BatchStep& step, const db::DbError* error, int succeeded,
                                    qsizetype offset) {
    // A null error means there was no connection.
    lastRunStopped_ = error != nullptr && db::isStopped(*error);
    if (error != nullptr && !window::toldAsStop(services_, *error)) {
        services_.prompts().message(error->message, QString::number(error->number()),
                                    platform::MessageIcon::Exclamation);
    }
    const RunPiece& piece = pieces.at(step.piece);
    // A stopped run puts the stopped text before the failure status.
    services_.ShowStatus(lastRunStopped_ ? services_.stoppedStatus() + QStringLiteral(": ") +
                                               failureStatus(succeeded, piece.statement)
                                         : failureStatus(succeeded, piece.statement));
    // The failing statement is marked, and the caret goes where the DBMS says it failed, or
    // to the statement's start. Positions count within the run text.
    const FailurePlace place =
        failurePlace(piece, step, error != nullptr ? error->message : QString());
    // Adding offset turns run-text positions into pane positions.
    pane.markError(offset + place.statementStart, place.statementLength);
    pane.setSelStart(offset + place.caret);
    focusOutputPane();
}

// The keep setting is applied at once through keptChanged, and clearing asks first, then empties
// the dialog's list as well. A chosen statement is inserted into the pane, not run.
void StatementRunner::cdHistory_Click() {
    HistoryDialog dialog(history_.entries(), history_.isKept());
    connect(&dialog, &HistoryDialog::keptChanged, this,
            [this](bool kept) { history_.setKept(kept); });
    connect(&dialog, &HistoryDialog::clearRequested, this, [this, &dialog] {
        const platform::MessageAnswer answer = services_.prompts().message(
            QStringLiteral("Forget every statement of the history?"), {},
            platform::MessageIcon::Question, platform::MessageButtons::YesNo);
        if (answer == platform::MessageAnswer::Yes) {
            history_.clear();
            dialog.setEntries({});
        }
    });
    if (services_.prompts().showDialog(dialog) != QDialog::Accepted) {
        return;
    }
    const QString statement = dialog.chosenStatement();
    if (statement.isEmpty()) {
        return;
    }
    platform::TextPane pane(ui_.txOut);
    browser::insertInTextbox(pane, statement);
    focusOutputPane();
}

void StatementRunner::focusOutputPane() {
    // The pane takes the keys only where it can be seen.
    ui_.SSTab1->setCurrentIndex(kDbDealerTab);
    ui_.txOut->setFocus();
}

QString StatementRunner::dataViewStatement() const {
    const QString table = browser_.currentTableSql();
    // A "T" list selects every column of the current table, and an "F" list selects the chosen
    // columns; anything else has no statement.
    if (state_.sLastList == QLatin1String("T")) {
        return QStringLiteral(" Select * from ") + table;
    }
    if (state_.sLastList == QLatin1String("F")) {
        // With no column chosen there is nothing to run.
        if (!builders_.columnsChosen()) {
            return {};
        }
        return QStringLiteral("Select ") + builders_.BuildColumnList(QStringLiteral(", ")) +
               QStringLiteral(" from ") + table;
    }
    return {};
}

void StatementRunner::cdDataview_Click() {
    const QString statement = dataViewStatement();
    if (!statement.isEmpty()) {
        RunAQuery(statement);
    }
}

void StatementRunner::cdRefreshData_Click() {
    // A refresh needs both a row set and the statement that produced it.
    if (!state_.rsGrid || state_.sGridQuery.isEmpty()) {
        services_.ShowStatus(noRowSetStatus());
        return;
    }
    // A copy: running it replaces the grid's statement.
    const QString statement = state_.sGridQuery;
    // gridShowsLines_ makes the refresh show definition lines again when the grid held them.
    run(statement, gridShowsLines_);
}

}  // namespace tabrix::runner
