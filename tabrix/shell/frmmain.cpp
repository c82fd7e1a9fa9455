/*
 * Builds and wires the main window. The constructor makes the status panels, the statement worker
 * with its Stop button and elapsed label, and one helper object per area (connection, schema
 * browser, statement builders, runner, templates, tray and others). All of these share state_ and
 * the ui_ widgets, and each button is then connected to its handler. frmMain keeps the rules that
 * cross areas: while the worker runs, an application-wide event filter swallows input except Stop
 * and Exit. Closing, exiting and rebuilding the table list are deferred through flags that
 * afterStatement acts on. It also keeps the focus on the current tab page and handles the window's
 * shortcut keys.
 */
#include "shell/frmmain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>

#include "browser/schemabrowser.h"
#include "browser/statementbuilders.h"
#include "db/canceller.h"
#include "formcode/formbinding.h"
#include "panetools/expressiontoolbar.h"
#include "panetools/outputpane.h"
#include "platform/codeeditor.h"
#include "runner/gridcopy.h"
#include "runner/resultview.h"
#include "runner/runguard.h"
#include "runner/schemamaintenance.h"
#include "runner/sqlcompleter.h"
#include "runner/statementrunner.h"
#include "shell/appicon.h"
#include "shell/autostart.h"
#include "shell/busylook.h"
#include "shell/connectioncontroller.h"
#include "shell/connectionrules.h"
#include "shell/edittoolbar.h"
#include "shell/formcolor.h"
#include "shell/keptcolor.h"
#include "shell/recentconnection.h"
#include "shell/statementworker.h"
#include "shell/statuspanels.h"
#include "shell/traycontrol.h"
#include "templates/codetemplates.h"
#include "transfer/columnlisteditor.h"
#include "transfer/datatransfer.h"
#include "ui_frmmain.h"

namespace tabrix::shell {

namespace {

// Index of the tab page shown when the window loads.
constexpr int kDbDealerTab = 0;
const QString kNoDatabaseStatus =
    QStringLiteral("No database is connected: choose one with Browse, or press Connect.");

bool isControlKey(const QKeyEvent* event, Qt::KeyboardModifiers modifiers) {
    // The keypad flag is masked off so Ctrl+Enter on the keypad matches Ctrl+Enter on the main
    // keyboard. The remaining modifiers must match exactly, so Ctrl+Shift+Enter is not Ctrl+Enter.
    return (event->modifiers() & ~Qt::KeypadModifier) == modifiers;
}

}  // namespace

frmMain::frmMain(platform::Prompts& prompts, StartOptions options, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::frmMain>()),
      prompts_(prompts),
      options_(std::move(options)) {
    // The widgets must exist before anything below reads ui_.
    ui_->setupUi(this);
    ui_->menubar->setVisible(false);
    setWindowIcon(appIcon());
    TrayIcon = new QSystemTrayIcon(appIcon(), this);
    TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    TrayIcon->setToolTip(QStringLiteral("Tabrix"));
    // The panels take the status bar first; the permanent widgets added next sit to their right.
    status_ = std::make_unique<StatusPanels>(ui_->Sbmain);
    auto* elapsed = new QLabel(ui_->Sbmain);
    elapsed->setObjectName(QStringLiteral("lblElapsed"));
    elapsed->setToolTip(QStringLiteral("How long the running work has taken"));
    ui_->Sbmain->addPermanentWidget(elapsed);
    auto* stopButton = new QPushButton(QStringLiteral("Stop"), ui_->Sbmain);
    stopButton->setObjectName(QStringLiteral("cdStop"));
    stopButton->setToolTip(QStringLiteral("Stop the running statement (Esc)"));
    // Hidden when the work ends, it would hand a focus of its own down the focus chain.
    stopButton->setFocusPolicy(Qt::NoFocus);
    ui_->Sbmain->addPermanentWidget(stopButton);
    // Stop and the elapsed label are handed to the worker before any statement can run, and its
    // messages go to the status bar through ShowStatus.
    worker_ = std::make_unique<StatementWorker>(stopButton, elapsed,
                                                [this](const QString& text) { ShowStatus(text); });
    // BusyLook asks the same takesClicksWhileRunning the event filter uses, so the controls that
    // look usable are those that take clicks.
    busyLook_ = std::make_unique<BusyLook>(
        *this, [this](const QWidget* widget) { return takesClicksWhileRunning(widget); });
    // started disables the tray commands and slow shows the busy look only once work lasts.
    // finished undoes both and carries out any deferred exit, close or rebuild.
    connect(stopButton, &QPushButton::clicked, worker_.get(), &StatementWorker::stop);
    connect(worker_.get(), &StatementWorker::started, this, &frmMain::beforeStatement);
    connect(worker_.get(), &StatementWorker::slow, this, [this] { busyLook_->show(); });
    connect(worker_.get(), &StatementWorker::finished, this, &frmMain::afterStatement);
    // The toolbar's flat buttons read best on a surface of their own.
    ui_->tbEdit->setAutoFillBackground(true);
    // The arrow buttons draw their arrows in the window's text colour on their own light face.
    formColor_ = std::make_unique<FormColor>(
        this, QList<QWidget*>{ui_->SSTab1, ui_->tbEdit, ui_->cdlistUp, ui_->cdListDown});
    ui_->FlexMain->setColumnWidth(0, 1);
    // One text line a row: results are read in bulk.
    const int rowHeight = fontMetrics().height() + 6;
    ui_->dg_Main->verticalHeader()->setDefaultSectionSize(rowHeight);
    ui_->FlexMain->verticalHeader()->setDefaultSectionSize(rowHeight);
    ui_->txOut->setLanguage(platform::CodeLanguage::Sql);
    ui_->txOut->setReplaceAllowed(true);
    for (platform::CodeEditor* pane : {ui_->txSource, ui_->txDest, ui_->txBuiltCode}) {
        pane->setLanguage(platform::CodeLanguage::VisualBasic);
    }
    ui_->mainSplitter->setStretchFactor(1, 1);
    ui_->dealerSplitter->setStretchFactor(1, 1);

    // This runs before any helper connects its handlers, so the clearing slot is connected first
    // and Qt calls it first on each click.
    clearStatusOnCommands();
    // The helpers are made in the order they depend on one another: each takes references to ones
    // made before it. So browser_ precedes builders_, and resultView_ precedes runner_, templates_
    // and gridCopy_.
    connection_ = std::make_unique<ConnectionController>(
        state_, *ui_, prompts_, [this](const QString& text) { ShowStatus(text); });
    browser_ = std::make_unique<browser::SchemaBrowser>(state_, *ui_, *this);
    builders_ = std::make_unique<browser::StatementBuilders>(state_, *ui_, *this, *browser_);
    columnList_ = std::make_unique<transfer::ColumnListEditor>(*ui_, prompts_);
    formBinding_ =
        std::make_unique<formcode::FormBinding>(state_, *ui_, *this, *browser_, *builders_);
    expressionTools_ = std::make_unique<panetools::ExpressionToolbar>(*ui_, *this);
    resultView_ = std::make_unique<runner::ResultView>(state_, *ui_, *this);
    runner_ = std::make_unique<runner::StatementRunner>(state_, *ui_, *this, *resultView_,
                                                        *browser_, *builders_);
    completer_ = std::make_unique<runner::SqlCompleter>(state_, *ui_->txOut);
    templates_ =
        std::make_unique<templates::CodeTemplates>(state_, *ui_, *this, *resultView_, *browser_);
    editToolbar_ = std::make_unique<EditToolbar>(*this, *ui_);
    tray_ = std::make_unique<TrayControl>(*this, state_, *ui_, *TrayIcon, *connection_, *this);
    // Going to the tray disconnects: not while a statement holds the connection.
    tray_->setBusy([this] { return worker_->isRunning(); });
    outputPane_ = std::make_unique<panetools::OutputPane>(*ui_, *this);
    gridCopy_ = std::make_unique<runner::GridCopy>(*ui_->dg_Main, resultView_->model());
    schema_ = std::make_unique<runner::SchemaMaintenance>(state_, *ui_, *this, *runner_, *browser_);
    dataTransfer_ = std::make_unique<transfer::DataTransfer>(state_, *ui_, *this, *browser_);
    // The wiring comes only after every helper exists, since each connect uses their pointers.
    wireConnection();
    wireBrowser();
    wireColumnList();
    wireCodeTools();
    wireRunner();
    wireTemplates();
    wireEditing();
    wireTray();
    wireOutputPane();
    wireSchemaMaintenance();
    wireDataTransfer();
    connect(ui_->chRunatStart, &QCheckBox::toggled, this, &frmMain::chRunatStart_Click);
    connect(ui_->chKeepColor, &QCheckBox::toggled, this, &frmMain::chKeepColor_Click);
    // The box starts from the stored setting. Only clicked is connected, which setChecked does not
    // emit, so this line writes nothing back.
    ui_->chAskUnfiltered->setChecked(runner::asksBeforeUnfilteredWrites());
    connect(ui_->chAskUnfiltered, &QCheckBox::clicked, this, &frmMain::chAskUnfiltered_Click);
    connect(ui_->cdExit, &QPushButton::clicked, this, &QWidget::close);
    // Filtering the whole application lets the window see every key and mouse event before the
    // child it is meant for.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &frmMain::keepFocusOnThePage);
}

frmMain::~frmMain() {
    // Removing the filter in the destructor keeps eventFilter from running on a window being torn
    // down.
    qApp->removeEventFilter(this);
    // Closing the window moves the focus once more, when only its QWidget part is left.
    disconnect(qApp, &QApplication::focusChanged, this, &frmMain::keepFocusOnThePage);
}

void frmMain::wireConnection() {
    connect(connection_.get(), &ConnectionController::tableListRequested, browser_.get(),
            &browser::SchemaBrowser::BuildTableList);
    // Another database means the old table lists and rows are dropped and the status bar emptied,
    // so nothing of the last database stays on screen.
    connect(connection_.get(), &ConnectionController::databaseChanged, this, [this] {
        browser_->forgetDatabase();
        resultView_->forgetRows();
        ShowStatus(QString());
    });
    connect(connection_.get(), &ConnectionController::connectionShown, this, &frmMain::showCaption);
    connect(ui_->txDataSource, &QLineEdit::returnPressed, connection_.get(),
            &ConnectionController::txDataSource_Enter);
    connect(ui_->chReadOnly, &QCheckBox::clicked, connection_.get(),
            &ConnectionController::chReadOnly_Click);
    connect(ui_->CdDisConnect, &QPushButton::clicked, connection_.get(),
            &ConnectionController::CdDisConnect_Click);
    // The tray menu's connection item shares the Connect button's toggle.
    connect(ui_->mnuDbConnection, &QAction::triggered, connection_.get(),
            &ConnectionController::CdDisConnect_Click);
    connect(ui_->cdBrowse, &QPushButton::clicked, connection_.get(),
            &ConnectionController::cdBrowse_Click);
    connect(ui_->opFilePath, &QRadioButton::clicked, connection_.get(),
            &ConnectionController::opFilePath_Click);
    connect(ui_->opConnString, &QRadioButton::clicked, connection_.get(),
            &ConnectionController::opConnString_Click);
}

void frmMain::wireBrowser() {
    using browser::SchemaBrowser;
    using browser::StatementBuilders;
    using platform::ClickList;
    connect(ui_->lstObjType, &ClickList::clicked, browser_.get(), &SchemaBrowser::lstObjType_Click);
    connect(ui_->lsTable, &ClickList::clicked, browser_.get(), &SchemaBrowser::lsTable_Click);
    connect(ui_->lsTable, &QListWidget::itemDoubleClicked, browser_.get(),
            &SchemaBrowser::lsTable_DblClick);
    connect(ui_->chSelAllTable, &QCheckBox::clicked, browser_.get(),
            &SchemaBrowser::chSelAllTable_Click);
    connect(ui_->cdListFields, &QPushButton::clicked, browser_.get(),
            &SchemaBrowser::cdListFields_Click);
    connect(ui_->cdRefreshTables, &QPushButton::clicked, browser_.get(),
            &SchemaBrowser::cdRefreshTables_Click);
    connect(ui_->lsField, &ClickList::clicked, browser_.get(), &SchemaBrowser::lsField_Click);
    connect(ui_->lsField, &QListWidget::itemDoubleClicked, browser_.get(),
            &SchemaBrowser::lsField_DblClick);
    connect(ui_->chSelAllField, &QCheckBox::clicked, browser_.get(),
            &SchemaBrowser::chSelAllField_Click);
    connect(ui_->cdBldSel_Fields, &QPushButton::clicked, builders_.get(),
            &StatementBuilders::cdBldSel_Fields_Click);
    connect(ui_->cdBldSel_Table, &QPushButton::clicked, builders_.get(),
            &StatementBuilders::cdBldSel_Table_Click);
    connect(ui_->cdListFldName, &QPushButton::clicked, builders_.get(),
            &StatementBuilders::cdListFldName_Click);
    connect(ui_->cdListTabName, &QPushButton::clicked, builders_.get(),
            &StatementBuilders::cdListTabName_Click);
    connect(ui_->cd2Codemgr, &QPushButton::clicked, builders_.get(),
            &StatementBuilders::cd2Codemgr_Click);
}

void frmMain::wireColumnList() {
    using transfer::ColumnListEditor;
    connect(ui_->cdAddtoList, &QToolButton::clicked, columnList_.get(),
            &ColumnListEditor::cdAddtoList_Click);
    connect(ui_->cdListRemovwe, &QToolButton::clicked, columnList_.get(),
            &ColumnListEditor::cdListRemovwe_Click);
    connect(ui_->cdlistUp, &QToolButton::clicked, columnList_.get(),
            &ColumnListEditor::cdlistUp_Click);
    connect(ui_->cdListDown, &QToolButton::clicked, columnList_.get(),
            &ColumnListEditor::cdListDown_Click);
    connect(ui_->lsSelFlds, &QListWidget::itemDoubleClicked, columnList_.get(),
            &ColumnListEditor::lsSelFlds_DblClick);
}

void frmMain::wireCodeTools() {
    using formcode::FormBinding;
    using panetools::ExpressionToolbar;
    connect(ui_->cdBuildAssign, &QPushButton::clicked, formBinding_.get(),
            &FormBinding::cdBuildAssign_Click);
    connect(ui_->cdBuildUpdate, &QPushButton::clicked, formBinding_.get(),
            &FormBinding::cdBuildUpdate_Click);
    connect(ui_->cdPrefix, &QPushButton::clicked, expressionTools_.get(),
            &ExpressionToolbar::cdPrefix_Click);
    connect(ui_->cdSuffix, &QPushButton::clicked, expressionTools_.get(),
            &ExpressionToolbar::cdSuffix_Click);
    connect(ui_->cdStuff, &QPushButton::clicked, expressionTools_.get(),
            &ExpressionToolbar::cdStuff_Click);
    connect(ui_->cdSwap, &QPushButton::clicked, expressionTools_.get(),
            &ExpressionToolbar::cdSwap_Click);
}

void frmMain::wireRunner() {
    using runner::ResultView;
    using runner::StatementRunner;
    connect(ui_->cdExecQry, &QPushButton::clicked, runner_.get(),
            &StatementRunner::cdExecQry_Click);
    connect(ui_->cdDataview, &QPushButton::clicked, runner_.get(),
            &StatementRunner::cdDataview_Click);
    connect(ui_->cdRefreshData, &QPushButton::clicked, runner_.get(),
            &StatementRunner::cdRefreshData_Click);
    connect(ui_->cdHistory, &QPushButton::clicked, runner_.get(),
            &StatementRunner::cdHistory_Click);
    // A statement that changes the schema refreshes the completer's words.
    connect(runner_.get(), &StatementRunner::schemaChanged, completer_.get(),
            &runner::SqlCompleter::refresh);
    connect(ui_->dg_Main->horizontalHeader(), &QHeaderView::sectionClicked, resultView_.get(),
            &ResultView::dg_Main_HeadClick);
    connect(ui_->dg_Main, &QTableView::doubleClicked, resultView_.get(),
            &ResultView::dg_Main_DblClick);
    connect(ui_->chkSelAll, &QCheckBox::clicked, resultView_.get(), &ResultView::chkSelAll_Click);
    connect(ui_->cdSaveGrid, &QPushButton::clicked, resultView_.get(),
            &ResultView::cdSaveGrid_Click);
    connect(ui_->opDG, &QRadioButton::clicked, resultView_.get(), &ResultView::opDG_Click);
    connect(ui_->opFlex, &QRadioButton::clicked, resultView_.get(), &ResultView::opFlex_Click);
    connect(ui_->FlexMain, &QTableWidget::cellClicked, resultView_.get(),
            &ResultView::FlexMain_Click);
}

void frmMain::wireTemplates() {
    using templates::CodeTemplates;
    connect(ui_->cdBuildCodeTemp, &QPushButton::clicked, templates_.get(),
            &CodeTemplates::cdBuildCodeTemp_Click);
    connect(ui_->lstTemplates, &QListWidget::itemSelectionChanged, templates_.get(),
            &CodeTemplates::lstTemplates_SelectionChanged);
    connect(ui_->lstTemplates, &QListWidget::itemClicked, templates_.get(),
            &CodeTemplates::lstTemplates_ItemClicked);
}

void frmMain::wireEditing() {
    connect(ui_->tbEdit, &QToolBar::actionTriggered, editToolbar_.get(),
            &EditToolbar::tbEdit_ButtonClick);
    connect(ui_->lsTable, &QWidget::customContextMenuRequested, editToolbar_.get(),
            &EditToolbar::lsTable_ContextMenu);
    connect(ui_->mnucopy, &QAction::triggered, editToolbar_.get(), &EditToolbar::mnucopy_Click);
}

void frmMain::wireTray() {
    connect(TrayIcon, &QSystemTrayIcon::activated, tray_.get(), &TrayControl::TrayIcon_Activated);
    connect(ui_->mnuShow, &QAction::triggered, tray_.get(), &TrayControl::mnuShow_Click);
    // The tray's close item triggers mnuExit, so both go through mnuExit_Click and its check for
    // running work.
    connect(ui_->mnuCloseTabrix, &QAction::triggered, ui_->mnuExit, &QAction::trigger);
    connect(ui_->mnuExit, &QAction::triggered, this, &frmMain::mnuExit_Click);
    // A window brought back from the tray rebuilds its table list.
    connect(tray_.get(), &TrayControl::restored, this, &frmMain::rebuildTableListSoon);
}

void frmMain::wireOutputPane() {
    using panetools::OutputPane;
    connect(ui_->CdExpand1, &QPushButton::clicked, outputPane_.get(), &OutputPane::CdExpand1_Click);
    connect(ui_->cdsave, &QPushButton::clicked, outputPane_.get(), &OutputPane::cdsave_Click);
    connect(ui_->cdAppend, &QPushButton::clicked, outputPane_.get(), &OutputPane::cdAppend_Click);
}

void frmMain::wireSchemaMaintenance() {
    using runner::SchemaMaintenance;
    connect(ui_->CdDropObject, &QPushButton::clicked, schema_.get(),
            &SchemaMaintenance::CdDropObject_Click);
    connect(ui_->cdEmptyTable, &QPushButton::clicked, schema_.get(),
            &SchemaMaintenance::cdEmptyTable_Click);
    connect(ui_->cdDropCol, &QPushButton::clicked, schema_.get(),
            &SchemaMaintenance::cdDropCol_Click);
    connect(ui_->cdNewField, &QPushButton::clicked, schema_.get(),
            &SchemaMaintenance::cdNewField_Click);
    connect(ui_->cdObjDefn, &QPushButton::clicked, schema_.get(),
            &SchemaMaintenance::cdObjDefn_Click);
    connect(ui_->cdCopyTables, &QPushButton::clicked, schema_.get(),
            &SchemaMaintenance::cdCopyTables_Click);
}

void frmMain::wireDataTransfer() {
    using transfer::DataTransfer;
    connect(ui_->cdDTLocate, &QPushButton::clicked, dataTransfer_.get(),
            &DataTransfer::cdDTLocate_Click);
    connect(ui_->cdDtProcess, &QPushButton::clicked, dataTransfer_.get(),
            &DataTransfer::cdDtProcess_Click);
    // The transfer page's Stop stops the same worker as the status bar's Stop.
    connect(ui_->cdDtStop, &QPushButton::clicked, worker_.get(), &StatementWorker::stop);
    connect(ui_->chCsv, &QCheckBox::toggled, dataTransfer_.get(), &DataTransfer::chCsv_Click);
}

void frmMain::Form_Load() {
    if (IsRunAtStart(options_.executableName)) {
        ui_->chRunatStart->setChecked(true);
    }
    showCaption();
    // Starting in the tray is skipped when the state already marks the program as there.
    if (options_.startInTray && !state_.gbInTray) {
        tray_->NoSysIcon(false);
    }
    // Order of choice: a database file from the options, then a connection string from them, then
    // the recent connection, which is read only when no string is set yet.
    if (!options_.databaseFile.isEmpty()) {
        // A file path goes to the dialog state and the connection box, not to gsConnstring.
        ui_->opFilePath->setChecked(true);
        state_.Cdlg1.fileName = options_.databaseFile;
        ui_->txDataSource->setText(options_.databaseFile);
    } else if (!options_.connectionString.isEmpty()) {
        state_.gsConnstring = options_.connectionString;
    } else if (state_.gsConnstring.isEmpty()) {
        state_.gsConnstring = readRecentConnection();
    }
    ui_->lstObjType->setCurrentRow(0);
    // Selecting and then clicking the first object type builds the browser's lists as a user's
    // click would.
    ui_->lstObjType->click();
    ui_->SSTab1->setCurrentIndex(kDbDealerTab);
    // The clock is read again at load, after construction.
    formColor_->seedFromClock();
    if (const auto kept = readKeptColor()) {
        // The blocker keeps chKeepColor_Click from running on this check. It would store
        // formColor_->current() before the kept colour has been applied.
        const QSignalBlocker quiet(ui_->chKeepColor);
        ui_->chKeepColor->setChecked(true);
        formColor_->applyColor(*kept);
        formColor_->setKept(true);
    } else {
        // With no kept colour, a single new random colour is drawn.
        ChangeFormColor();
    }
    if (state_.bConnected) {
        connection_->CdDisConnect_Click();
    }
}

bool frmMain::openDBConnection() {
    // Opening releases cnMain, which a running statement may be using.
    if (worker_->isRunning()) {
        // The refusal is shown in the status bar and false returned, with cnMain left untouched.
        ShowStatus(db::busyError().message);
        return false;
    }
    return connection_->openDBConnection();
}

void frmMain::ChangeFormColor(int times) {
    formColor_->ChangeFormColor(times);
}

void frmMain::ShowStatus(const QString& sMsg, bool bSkipMessage) {
    status_->ShowStatus(sMsg, bSkipMessage);
}

void frmMain::ShowRunSummary(const QString& summary) {
    status_->ShowRunSummary(summary);
}

void frmMain::ShowProgress(const QString& sMsg) {
    status_->ShowProgress(sMsg);
}

QString frmMain::statusMessage() const {
    // The message is read back from panel 3 of the status panels.
    return status_->panelText(3);
}

void frmMain::keepFocusOnThePage(QWidget* old, QWidget* now) {
    // A focused control that is hidden (its tab page left, its grid switched) or disabled
    // hands the focus down the focus chain, which leads out of the tab pages, into the Table
    // box with its text selected: the next key would replace the table name. The focus goes
    // to the page in front instead, once the switch is over.
    if (old == nullptr || now == nullptr || now->window() != this ||
        (old->isVisible() && old->isEnabled()) || ui_->SSTab1->isAncestorOf(now)) {
        return;
    }
    // Queued, so it runs after the hide or disable that moved the focus is over, and then
    // overrides where the focus chain put it.
    QMetaObject::invokeMethod(this, &frmMain::focusCurrentPage, Qt::QueuedConnection);
}

void frmMain::focusCurrentPage() {
    QWidget* page = ui_->SSTab1->currentWidget();
    const auto takesFocus = [](const QWidget* widget) {
        return widget != nullptr && widget->isVisible() && widget->isEnabled() &&
               (widget->focusPolicy() & Qt::TabFocus) != 0;
    };
    // The page's own last focus widget wins when it can still take the focus.
    QWidget* target = page->focusWidget();
    if (!takesFocus(target)) {
        target = nullptr;
        // The grid in front, or else the first control of the page.
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            // The first focusable widget is taken as a fallback, but any item view found later
            // replaces it and ends the scan. So a grid or list anywhere on the page beats other
            // controls.
            if (takesFocus(widget) &&
                (target == nullptr || qobject_cast<QAbstractItemView*>(widget) != nullptr)) {
                target = widget;
                if (qobject_cast<QAbstractItemView*>(widget) != nullptr) {
                    break;
                }
            }
        }
    }
    // A page with nothing that takes focus leaves the focus where it went.
    if (target != nullptr) {
        target->setFocus(Qt::OtherFocusReason);
    }
}

void frmMain::clearStatusOnCommands() {
    // A command starts afresh: what the status bar said of the last one goes before it runs
    // (the handlers are connected later, so run after this). Stop and the pane's "+" leave it.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // cdStop is matched by name because the constructor makes it outside ui_.
        if (button == ui_->cdDtStop || button == ui_->CdExpand1 ||
            button->objectName() == QLatin1String("cdStop")) {
            continue;
        }
        connect(button, &QPushButton::clicked, this, [this] {
            ShowStatus(QString());
            ShowProgress(QString());
            ShowRunSummary(QString());
        });
    }
}

void frmMain::showCaption() {
    // The caption shows the database and whether it is connected, from state_.
    setWindowTitle(windowCaption(QStringLiteral("Tabrix"), QStringLiteral(TABRIX_VERSION),
                                 state_.databaseName, state_.bConnected));
}

void frmMain::chAskUnfiltered_Click() {
    runner::setAsksBeforeUnfilteredWrites(ui_->chAskUnfiltered->isChecked());
}

void frmMain::chKeepColor_Click() {
    const bool keep = ui_->chKeepColor->isChecked();
    formColor_->setKept(keep);
    // Checking stores the colour now showing; unchecking passes nullopt to keepColor.
    keepColor(keep ? std::optional<QColor>(formColor_->current()) : std::nullopt);
}

void frmMain::chRunatStart_Click() {
    SetRunAtStart(prompts_, options_.executableName, options_.executableFolder,
                  ui_->chRunatStart->isChecked(), QStringLiteral("st=Win"));
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Events of other windows, dialogs among them, pass untouched.
    const bool inThisWindow = widget != nullptr && widget->window() == this;
    // Refusal is tested before the window keys, so F5 and the other shortcuts are swallowed too
    // while work runs.
    if (worker_->isRunning() && inThisWindow && refuseWhileRunning(widget, event)) {
        return true;
    }
    if (event->type() == QEvent::KeyPress && inThisWindow &&
        handleWindowKey(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::refuseWhileRunning(QWidget* widget, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            // Esc stops the running work; every key press is swallowed, Esc included.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                worker_->stop();
            }
            return true;
        case QEvent::KeyRelease:
        // Key releases, shortcut overrides, wheel, context menus and mouse buttons reach only the
        // controls that stop or exit.
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return !takesClicksWhileRunning(widget);
        default:
            // Every other event passes, so the window keeps painting and laying out while it
            // waits.
            return false;
    }
}

bool frmMain::takesClicksWhileRunning(const QWidget* widget) const {
    // Stop, and Exit, which stops the work and then closes the window.
    return widget == ui_->cdDtStop || widget->objectName() == QLatin1String("cdStop") ||
           widget == ui_->cdExit || widget == ui_->tbEdit->widgetForAction(ui_->Exit);
}

void frmMain::mnuExit_Click() {
    if (worker_->isRunning()) {
        // Ending now would wait for the work, which nothing would stop.
        endAfterStatement_ = true;
        worker_->stop();
        return;
    }
    // With nothing running, the tray controller carries out the exit.
    tray_->mnuExit_Click();
}

QString frmMain::stoppedStatus() const {
    return shell::stoppedStatus(worker_->elapsedMsecs());
}

QString frmMain::lastWorkTime() const {
    return elapsedText(worker_->elapsedMsecs());
}

db::Result frmMain::runStatement(const db::Connection& connection, const QString& sql,
                                 db::FetchOptions options) {
    // Statements go through the worker, whose started and finished signals frame the run with
    // beforeStatement and afterStatement.
    return worker_->run(connection, sql, std::move(options));
}

bool frmMain::runWork(const QString& caption, const BackgroundJob& job,
                      const std::function<void()>& tick) {
    return worker_->runJob(caption, job, tick);
}

void frmMain::beforeStatement() {
    // The tray menu stands outside the window, whose input waits: its commands that would
    // close the connection under the statement wait too.
    ui_->mnuShow->setEnabled(false);
    ui_->mnuDbConnection->setEnabled(false);
}

void frmMain::afterStatement() {
    // The busy look is hidden even when slow never showed it.
    busyLook_->hide();
    ui_->mnuShow->setEnabled(true);
    ui_->mnuDbConnection->setEnabled(true);
    tray_->workEnded();
    // At most one deferred action runs, in this order: exit, then close, then rebuild. Only its
    // flag is cleared, so a rebuild requested alongside an exit or close stays set. Exit and close
    // are posted on a zero timer so they run after the finished signal has been handled.
    if (endAfterStatement_) {
        endAfterStatement_ = false;
        QTimer::singleShot(0, tray_.get(), &TrayControl::mnuExit_Click);
    } else if (closeAfterStatement_) {
        closeAfterStatement_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    } else if (rebuildAfterStatement_) {
        rebuildAfterStatement_ = false;
        rebuildTableListSoon();
    }
}

bool frmMain::handleWindowKey(QKeyEvent* event) {
    // F5 runs the query pane from anywhere in the window, whatever holds the focus.
    if (event->key() == Qt::Key_F5) {
        ui_->cdExecQry->click();
        return true;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Ctrl+Enter runs just the statement at the caret, and only while the query pane has the
    // focus; elsewhere Enter is left to the control.
    if (enter && isControlKey(event, Qt::ControlModifier) &&
        QApplication::focusWidget() == ui_->txOut) {
        runner_->runStatementAtCaret();
        return true;
    }
    if (event->key() == Qt::Key_H && isControlKey(event, Qt::ControlModifier | Qt::ShiftModifier)) {
        runner_->cdHistory_Click();
        return true;
    }
    if (event->key() == Qt::Key_F2) {
        // The modifiers are read before the click, which may move the focus or handle events.
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        ui_->cdBldSel_Table->click();
        // Lets the events the build posted be handled before builtTableSelect is asked whether a
        // SELECT came out.
        QCoreApplication::processEvents();
        // Without the SELECT, running the pane would run what it held before.
        if (modifiers == Qt::ControlModifier && builders_->builtTableSelect()) {
            ui_->cdExecQry->click();
        }
        return true;
    }
    return false;
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A minimised window has no list to lay out. Every other resize asks for a rebuild, and
    // rebuildTableListSoon merges them.
    if (!isMinimized()) {
        rebuildTableListSoon();
    }
}

void frmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) {
        return;
    }
    const bool wasMinimized =
        static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
    // Only a move into or out of the minimised state counts. Maximising, or restoring from
    // maximised, does neither.
    if (isMinimized() && !wasMinimized) {
        tray_->windowMinimised();
    } else if (!isMinimized() && wasMinimized) {
        tray_->windowRestored();
        rebuildTableListSoon();
    }
}

void frmMain::rebuildTableListSoon() {
    if (worker_->isRunning()) {
        // The connection is busy with the statement: the list is built when it is done.
        rebuildAfterStatement_ = true;
        return;
    }
    // A rebuild already posted covers this request.
    if (rebuildPending_) {
        return;
    }
    // A drag resizes many times; the table list is built again once it settles.
    rebuildPending_ = true;
    // The zero-delay timer fires once the event queue is drained, after the burst of resize
    // events.
    QTimer::singleShot(0, this, [this] {
        rebuildPending_ = false;
        if (worker_->isRunning()) {
            // A statement started meanwhile, maybe the table list itself.
            rebuildAfterStatement_ = true;
            return;
        }
        // The program stays disconnected while it sits in the notification area.
        if (state_.gbInTray) {
            return;
        }
        // A failed or cancelled open has been reported once; it is not asked again on every
        // resize, only when the user connects.
        if (connection_->canReopen()) {
            // Clicking the object type rebuilds the lists through the browser, as Form_Load does
            // at start.
            browser_->lstObjType_Click();
        } else {
            ShowStatus(kNoDatabaseStatus);
        }
    });
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (worker_->isRunning()) {
        // The statement is stopped first; the window closes once it has let go.
        closeAfterStatement_ = true;
        worker_->stop();
        // Ignoring the event keeps the window open; afterStatement closes it once the worker has
        // let go.
        event->ignore();
        return;
    }
    // A string that never opened would only repeat its errors at the next start.
    if (connection_->openedInThisRun()) {
        rememberConnection(state_.gsConnstring);
    }
    // The tray icon is removed before the window itself closes.
    tray_->RemoveTrayIcon();
    QMainWindow::closeEvent(event);
}

}  // namespace tabrix::shell
