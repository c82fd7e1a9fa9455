#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "runner/runguard.h"
#include "runner/statementhistory.h"
#include "window/windowparts.h"

namespace tabrix::db {
struct Result;
}
namespace tabrix::platform {
class TextPane;
}

namespace tabrix::runner {

class ResultView;
struct RunPiece;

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
    // Ctrl+Enter: runs the statement between the separators around the output pane's caret.
    void runStatementAtCaret();
    void cdDataview_Click();
    void cdRefreshData_Click();
    // Lists the statement history; the chosen statement goes into the output pane at its caret.
    void cdHistory_Click();

    StatementHistory& history() { return history_; }

private:
    bool run(const QString& Querystring, bool definitionLines);
    db::Result execute(const QString& sql);
    void focusOutputPane();
    QString dataViewStatement() const;
    // Runs the pieces in order and reports in the status bar; at a failing one it stops and
    // puts the pane's caret at its separator. False then.
    bool runPieces(platform::TextPane& pane, const QList<RunPiece>& pieces, qsizetype& caret);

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
