/*
 * Declares the main window, which implements window::WindowServices so that subsystems can reach
 * status text, colour, prompts, background work and statement running through it. It owns each
 * subsystem and the shared window state through unique_ptr members and hands them out by reference
 * through accessors. Form_Load must run once before the window is first shown. The private wire
 * functions attach each subsystem's handlers to the controls, and the event overrides together
 * with eventFilter handle window keys and input that arrives while a statement is running.
 */
#pragma once

#include <QMainWindow>

#include <memory>

#include "shell/startoptions.h"
#include "window/windowservices.h"
#include "window/windowstate.h"

// Forward declarations are enough here because every one of these types is held only through a
// pointer or a reference.
class QSystemTrayIcon;

namespace Ui {
class frmMain;
}

namespace tabrix::browser {
class SchemaBrowser;
class StatementBuilders;
}  // namespace tabrix::browser
namespace tabrix::transfer {
class ColumnListEditor;
class DataTransfer;
}  // namespace tabrix::transfer
namespace tabrix::formcode {
class FormBinding;
}
namespace tabrix::panetools {
class ExpressionToolbar;
class OutputPane;
}  // namespace tabrix::panetools
namespace tabrix::runner {
class GridCopy;
class ResultView;
class SchemaMaintenance;
class SqlCompleter;
class StatementRunner;
}  // namespace tabrix::runner
namespace tabrix::templates {
class CodeTemplates;
}

namespace tabrix::shell {

class BusyLook;
class ConnectionController;
class StatementWorker;
class EditToolbar;
class FormColor;
class StatusPanels;
class TrayControl;

// The main window: it owns the widgets and the shared state, and wires each subsystem's
// handlers to its controls.
class frmMain : public QMainWindow, public window::WindowServices {
    Q_OBJECT

public:
    // The options are taken by value and stored, while prompts is kept as a reference, so the
    // Prompts object must outlive the window.
    frmMain(platform::Prompts& prompts, StartOptions options, QWidget* parent = nullptr);
    // The destructor is only declared here because unique_ptr can delete the forward-declared
    // types only where they are complete.
    ~frmMain() override;

    // The load sequence: run once, before the window is first shown.
    void Form_Load();

    bool openDBConnection() override;
    void ChangeFormColor(int times = 1) override;
    void ShowStatus(const QString& sMsg, bool bSkipMessage = false) override;
    void ShowRunSummary(const QString& summary) override;
    void ShowProgress(const QString& sMsg) override;
    QString statusMessage() const override;
    platform::Prompts& prompts() override { return prompts_; }
    bool runWork(const QString& caption, const BackgroundJob& job,
                 const std::function<void()>& tick) override;
    db::Result runStatement(const db::Connection& connection, const QString& sql,
                            db::FetchOptions options = {}) override;
    QString stoppedStatus() const override;
    QString lastWorkTime() const override;

    // Each accessor below dereferences its pointer without a check, so it must only be called once
    // that member has been created.
    window::WindowState& state() { return state_; }
    Ui::frmMain& ui() { return *ui_; }
    ConnectionController& connection() { return *connection_; }
    browser::SchemaBrowser& schemaBrowser() { return *browser_; }
    FormColor& formColor() { return *formColor_; }
    StatusPanels& statusPanels() { return *status_; }
    runner::StatementRunner& statementRunner() { return *runner_; }
    runner::SqlCompleter& completer() { return *completer_; }
    runner::ResultView& resultView() { return *resultView_; }
    StatementWorker& statementWorker() { return *worker_; }
    TrayControl& tray() { return *tray_; }
    panetools::OutputPane& outputPane() { return *outputPane_; }

    // The icon of the notification area, shown while the program sits there.
    QSystemTrayIcon* TrayIcon = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void wireConnection();
    void wireBrowser();
    void wireColumnList();
    void wireCodeTools();
    void wireRunner();
    void wireTemplates();
    void wireEditing();
    void wireTray();
    void wireOutputPane();
    void wireSchemaMaintenance();
    void wireDataTransfer();
    bool handleWindowKey(QKeyEvent* event);
    bool refuseWhileRunning(QWidget* widget, QEvent* event);
    bool takesClicksWhileRunning(const QWidget* widget) const;
    void mnuExit_Click();
    void beforeStatement();
    void afterStatement();
    void chRunatStart_Click();
    void chKeepColor_Click();
    void chAskUnfiltered_Click();
    // The caption names the database the window works on.
    void showCaption();
    void clearStatusOnCommands();
    void keepFocusOnThePage(QWidget* old, QWidget* now);
    void focusCurrentPage();
    void rebuildTableListSoon();

    // ui_ is the first member, so it is destroyed last, after every subsystem declared below it;
    // members are destroyed in reverse order, so dataTransfer_ goes first.
    std::unique_ptr<Ui::frmMain> ui_;
    platform::Prompts& prompts_;
    StartOptions options_;
    window::WindowState state_;
    std::unique_ptr<StatusPanels> status_;
    std::unique_ptr<FormColor> formColor_;
    std::unique_ptr<StatementWorker> worker_;
    std::unique_ptr<BusyLook> busyLook_;
    // The handlers refer to the widgets through ui_: declared after it, they go before it.
    std::unique_ptr<ConnectionController> connection_;
    std::unique_ptr<browser::SchemaBrowser> browser_;
    std::unique_ptr<browser::StatementBuilders> builders_;
    std::unique_ptr<transfer::ColumnListEditor> columnList_;
    std::unique_ptr<formcode::FormBinding> formBinding_;
    std::unique_ptr<panetools::ExpressionToolbar> expressionTools_;
    std::unique_ptr<runner::ResultView> resultView_;
    std::unique_ptr<runner::StatementRunner> runner_;
    std::unique_ptr<runner::SqlCompleter> completer_;
    std::unique_ptr<templates::CodeTemplates> templates_;
    std::unique_ptr<EditToolbar> editToolbar_;
    std::unique_ptr<TrayControl> tray_;
    std::unique_ptr<panetools::OutputPane> outputPane_;
    std::unique_ptr<runner::GridCopy> gridCopy_;
    std::unique_ptr<runner::SchemaMaintenance> schema_;
    std::unique_ptr<transfer::DataTransfer> dataTransfer_;
    bool rebuildPending_ = false;
    bool rebuildAfterStatement_ = false;
    bool closeAfterStatement_ = false;
    bool endAfterStatement_ = false;
};

}  // namespace tabrix::shell
