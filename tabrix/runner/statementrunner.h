#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "runner/runguard.h"
#include "runner/statementhistory.h"
#include "window/windowparts.h"

namespace tabrix::db {
struct DbError;
struct Result;
}  // namespace tabrix::db
namespace tabrix::platform {
class TextPane;
}

namespace tabrix::runner {

class ResultView;
struct BatchOutcome;
struct BatchProgress;
struct BatchStep;
struct RunPiece;
struct SqlReading;

// Runs statements: one through RunAQuery, the output pane's split at "**" (all, the
// selection, or the statement at the caret), the current table or chosen columns, and the
// grid's statement again. What runs from the pane goes into the statement history.
class StatementRunner : public QObject {
    Q_OBJECT

public:
    StatementRunner(window::WindowState& state, Ui::frmMain& ui, window::WindowServices& services,
                    ResultView& view, browser::SchemaBrowser& browser,
                    const browser::StatementBuilders& builders, QObject* parent = nullptr);

    // Executes the statement once. Rows it returns become the grid row set, shown in dg_Main;
    // a statement without rows leaves the grid showing what it showed, empties the grid's
    // statement and gives the output pane the focus. False when no connection could be had
    // or the statement failed; the user has then been told why.
    bool RunAQuery(const QString& Querystring);
    // The same for a definition's statement: its text is shown one line a row.
    bool RunDefinitionQuery(const QString& Querystring);

    void cdExecQry_Click();
    // Ctrl+Enter: runs the statement between the separators around the output pane's caret;
    // of several ended by ";" there, the one at the caret.
    void runStatementAtCaret();
    void cdDataview_Click();
    void cdRefreshData_Click();
    // Lists the statement history; the chosen statement goes into the output pane at its caret.
    void cdHistory_Click();

    StatementHistory& history() { return history_; }
    // How the connected session reads statement text.
    SqlReading sqlReading() const;

signals:
    // A statement run from the pane created, dropped or altered something.
    void schemaChanged();

private:
    bool run(const QString& Querystring, bool definitionLines);
    db::Result execute(const QString& sql);
    void focusOutputPane();
    QString dataViewStatement() const;
    // Runs the pieces in order, on the worker's thread, and reports in the status bar; at a
    // failing one it stops, marks the failing statement and puts the pane's caret where the
    // DBMS says it failed, or at the statement. `offset` is where the run text begins in the
    // pane. False when a statement failed.
    bool runPieces(platform::TextPane& pane, const QList<RunPiece>& pieces, qsizetype offset,
                   qsizetype& caret);
    // What runs and how far it came, in the status bar once the run has taken a while.
    void showProgress(const QList<BatchStep>& steps, const BatchProgress& progress,
                      qint64 elapsedMsecs);
    // Shows what the run left: its rows in the grid, the window colour, the history, the
    // table list after a schema change and the run's summary.
    void showOutcome(const QList<RunPiece>& pieces, const QList<BatchStep>& steps,
                     const BatchOutcome& outcome, bool connected);
    // Tells of the failing step (the error in a box, unless there is none to tell or it was
    // stopped), marks its statement and places the caret.
    void reportFailure(platform::TextPane& pane, const QList<RunPiece>& pieces,
                       const BatchStep& step, const db::DbError* error, int succeeded,
                       qsizetype offset);

    window::WindowState& state_;
    Ui::frmMain& ui_;
    window::WindowServices& services_;
    ResultView& view_;
    browser::SchemaBrowser& browser_;
    const browser::StatementBuilders& builders_;
    bool lastRunStopped_ = false;  // the last RunAQuery was stopped by the user
    bool gridShowsLines_ = false;  // the grid shows a definition a line a row
    QString lastNotice_;           // why the pane run's rows were cut short, if they were
    StatementHistory history_;
    RunGuard guard_;
};

}  // namespace tabrix::runner
