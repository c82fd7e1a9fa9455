#pragma once

#include <QObject>
#include <QString>
#include "window/windowparts.h"

namespace tabrix::db {
struct Result;
}

namespace tabrix::runner {

class ResultView;

// Runs statements: one through RunAQuery, the output pane's split at "**", the current table
// or chosen columns, and the grid's statement again.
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
    void cdDataview_Click();
    void cdRefreshData_Click();

private:
    bool run(const QString& Querystring, bool definitionLines);
    db::Result execute(const QString& sql);
    void focusOutputPane();
    QString dataViewStatement() const;

    window::WindowState& state_;
    Ui::frmMain& ui_;
    window::WindowServices& services_;
    ResultView& view_;
    browser::SchemaBrowser& browser_;
    const browser::StatementBuilders& builders_;
    bool lastRunStopped_ = false;  // the last RunAQuery was stopped by the user
    bool gridShowsLines_ = false;  // the grid shows a definition a line a row
    QString lastNotice_;           // why the pane run's rows were cut short, if they were
};

}  // namespace tabrix::runner
