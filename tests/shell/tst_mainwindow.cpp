/*
 * Checks the main window as it first appears. Every listed control is found by object name and
 * checked for its caption and tool tip; the tests also check the initial ticks, the tabs, the
 * template list, the toolbar's order and the status panels. A one-table SQLite fixture is created
 * once in initTestCase and shared by the tests that load a window on it, while the other tests
 * build a bare WindowHarness of their own. Further tests follow the window through loading and
 * showing, status messages, the F2 keys on the table list and the rewriting of a logon start
 * entry.
 */
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include "shell/autostart.h"
#include "shell/statuspanels.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;

// The window as it opens: its controls, captions and initial state, and its window-level rules.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SqliteFixture> fixture_;

    // Reads the caption of buttons, labels, group boxes and actions. None of the last three derive
    // from QAbstractButton, so the order of the casts does not change the result. Any other object
    // gives an empty string, so a row expecting an empty caption also passes for such an object.
    static QString captionOf(QObject* object) {
        if (auto* button = qobject_cast<QAbstractButton*>(object)) {
            return button->text();
        }
        if (auto* label = qobject_cast<QLabel*>(object)) {
            return label->text();
        }
        if (auto* group = qobject_cast<QGroupBox*>(object)) {
            return group->title();
        }
        if (auto* action = qobject_cast<QAction*>(object)) {
            return action->text();
        }
        return {};
    }

private slots:
    // Runs once for the whole class, so every test that loads a window shares one database file
    // holding the three-column table Cust.
    void initTestCase() {
        fixture_ = std::make_unique<test::SqliteFixture>(
            QStringLiteral("create table Cust (ID integer, Name varchar(20), City varchar(20));"));
    }

    void namesEveryControl_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("toolTip");
        // Each row gives a name, its caption and a tool-tip rule. "*" means any non-empty tip, an
        // empty rule means the tip is not checked, and any other text must match exactly.
        const QList<QStringList> rows = {
            {"opFilePath", "File Path", ""},
            {"opConnString", "Conn String", ""},
            {"cdBrowse", "&Browse", "*"},
            {"CdDisConnect", "Dis Connect", "*"},
            {"cdExit", "E&xit", ""},
            {"chSelAllTable", "&Check All", ""},
            {"cdListFields", "&List Fields >", ""},
            {"cdBldSel_Table", "Select (^,^F2)", "Ctrl + F2"},
            {"cdListTabName", "List Name", "*"},
            {"Frame3", "Fields Manager", ""},
            {"chSelAllField", "Check All", ""},
            {"cdBldSel_Fields", "Build select", "*"},
            {"cd2Codemgr", "Code Mgr ", "*"},
            {"cdListFldName", "List Name", "*"},
            {"cdBuildAssign", "Build assign", "*"},
            {"cdBuildUpdate", "Build Update", "Build Update Code"},
            {"chDetAxnForm", "Detail-flex", "*"},
            {"cdDropCol", "Drop Cols", "*"},
            {"CdExpand1", "+", "*"},
            {"cdsave", "Save", "*"},
            {"cdAppend", "&Save(Append) to File", "*"},
            {"cdExecQry", "RUN  (F5)", "*"},
            {"cdDataview", "Data View", "*"},
            {"cdEmptyTable", "Empty Table", "Clear records"},
            {"CdDropObject", "Drop Objects", "*"},
            {"cdNewField", "&Add a field", "*"},
            {"cdObjDefn", "Defn.", "sp_Help "},
            {"cdCopyTables", "Copy Tables", "*"},
            {"cdPrefix", "Prefix", "swap Expression"},
            {"cdSuffix", "Suffix", "swap Expression"},
            {"cdStuff", "STUFF", "swap Expression"},
            {"cdSwap", "Swap Exp", "swap Expression"},
            {"cdRefreshData", "Refresh", "*"},
            {"Frame4", "Grid", ""},
            {"opDG", "Data", ""},
            {"opFlex", "Flex", ""},
            {"chkSelAll", "  Select  All", ""},
            {"chColPrefix", "Col With Prefix", "click if the field name prefix used"},
            {"cdBuildCodeTemp", "Build Code", "*"},
            {"chRunatStart", "Run on Start", "*"},
            {"cdDTLocate", "Locate..", "*"},
            {"cdDtProcess", "Process..", "*"},
            {"cdDtStop", "Stop", "*"},
            {"chBuildSql", "Build Sql", "*"},
            {"chRunInsert", "Run Insert", "*"},
            {"Label1", "Source", ""},
            {"Label2", "Sample :", ""},
            {"Label3", "Pattern :", ""},
            {"cdlistUp", "", "Move Up"},
            {"cdListDown", "", "Move Down"},
            {"Hide", "Hide", "Minimise to Tray"},
            {"Cut", "&Cut", "Cut"},
            {"Copy", "C&opy", "Copy"},
            {"Paste", "&Paste", "Paste"},
            {"Clear", "Clear", "Clear"},
            {"SelAll", "&ALL", "Select All"},
            {"Exit", "E&xit", "Close"},
            {"mnucopy", "Copy", "Copy"},
            {"mnuShow", "Show", "Show"},
            {"mnuDbConnection", "Connet Db", "Connet Db"},
            {"mnuCloseTabrix", "Close Tabrix", "Close Tabrix"},
            {"mnuExit", "E&xit", "Exit"},
        };
        for (const QStringList& row : rows) {
            // Rows are named after the object, so a failing row points straight at the control.
            QTest::newRow(qPrintable(row[0])) << row[0] << row[1] << row[2];
        }
        // These objects only have to exist: the "-" rule makes the test return as soon as they are
        // found, before captions are read.
        for (const char* name : {"txDataSource",  "lsSelFlds",   "txSelTable",     "cdAddtoList",
                                 "cdListRemovwe", "lstObjType",  "lsTable",        "lsField",
                                 "txOut",         "txSource",    "txDest",         "TxPrefix",
                                 "TxString2",     "lblRecCount", "dg_Main",        "FlexMain",
                                 "Frame2",        "txBuiltCode", "lstTemplates",   "frDt",
                                 "TxDtSource",    "pb1",         "Frame1",         "tbEdit",
                                 "Sbmain",        "mnuEdit",     "mnuTrayControl", "mnuFile",
                                 "mnuCut",        "mnuPaste",    "mnuSelAll"}) {
            QTest::newRow(name) << name << QString() << QStringLiteral("-");
        }
    }
    void namesEveryControl() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, toolTip);
        // A fresh harness per row, never shown, is enough here because only object properties are
        // read.
        test::WindowHarness harness;
        QObject* control = harness.window.findChild<QObject*>(name);
        QVERIFY2(control != nullptr, qPrintable(name));
        if (toolTip == QLatin1String("-")) {
            return;
        }
        QCOMPARE(captionOf(control), caption);
        // Read through the generic property, so actions and widgets are handled the same way.
        const QString tip = control->property("toolTip").toString();
        if (toolTip == QLatin1String("*")) {
            QVERIFY(!tip.isEmpty());
        } else if (!toolTip.isEmpty()) {
            QCOMPARE(tip, toolTip);
        }
    }

    void opensWithItsInitialState() {
        test::WindowHarness harness;
        Ui::frmMain& ui = harness.ui();
        QVERIFY(ui.opConnString->isChecked());
        QVERIFY(ui.opFlex->isChecked());
        QVERIFY(ui.chBuildSql->isChecked());
        QVERIFY(ui.chRunInsert->isChecked());
        // isVisibleTo the window checks that the menu bar is hidden within the window itself, even
        // though the window is never shown here.
        QVERIFY(!ui.menubar->isVisibleTo(&harness.window));
        QStringList tabs;
        for (int index = 0; index < ui.SSTab1->count(); ++index) {
            tabs << ui.SSTab1->tabText(index);
        }
        QCOMPARE(tabs, QStringList({"DB Dealer", "Code Manager", "Data View", "Templates",
                                    "Data Transfer"}));
        QStringList templates;
        for (int row = 0; row < ui.lstTemplates->count(); ++row) {
            templates << ui.lstTemplates->item(row)->text();
        }
        QCOMPARE(templates, QStringList({"AssignGrid", "EnumList", "FetchaValue", "Filedprops",
                                         "GenLoadcboProc", "INSERTSQL", "LoadDcbo", "Mod_DgCaption",
                                         "ValidityMsg"}));
        QCOMPARE(ui.lstObjType->count(), 3);
        QCOMPARE(ui.lstObjType->item(2)->text(), QStringLiteral("Both"));
        QStringList keys;
        for (QAction* action : ui.tbEdit->actions()) {
            keys << action->objectName();
        }
        QCOMPARE(keys, QStringList({"Hide", "Cut", "Copy", "Paste", "Clear", "SelAll", "Exit"}));
        shell::StatusPanels& panels = harness.window.statusPanels();
        // Panel 1 is expected to carry text as soon as the window exists.
        QVERIFY(!panels.panelText(1).isEmpty());
        // NUM and CAPS could not follow the keyboard: they are not shown.
        for (const char* panel : {"Sbmain_Panel4", "Sbmain_Panel5"}) {
            QVERIFY(ui.Sbmain->findChild<QWidget*>(QLatin1String(panel))->isHidden());
        }
    }

    void loadsWithCaptionTableListAndColour() {
        // The harness comes back with the window loaded on the fixture but not yet shown.
        auto harness = test::WindowHarness::loadedOn(fixture_->connectionString());
        // The caption names the database, and says while it is not connected.
        const QString caption =
            QStringLiteral("Korvane Tabrix - " TABRIX_VERSION " - ") + fixture_->path();
        QCOMPARE(harness->window.windowTitle(), caption + QStringLiteral(" (not connected)"));
        QVERIFY(harness->ui().lstObjType->item(0)->isSelected());
        QCOMPARE(harness->ui().SSTab1->currentIndex(), 0);
        // The load ends disconnected; showing the window builds the list again.
        QVERIFY(!harness->state().bConnected);
        QCOMPARE(harness->ui().lsTable->count(), 0);
        harness->window.show();
        QTRY_COMPARE(harness->tableNames(), QStringList{"Cust"});
        QVERIFY(harness->state().bConnected);
        QCOMPARE(harness->window.windowTitle(), caption);
        const QColor colour = harness->window.palette().color(QPalette::Window);
        // Each colour component must lie in 0 to 251, the values that FormColor::component
        // produces in roundsColoursHalfToEven.
        for (int component : {colour.red(), colour.green(), colour.blue()}) {
            QVERIFY(component >= 0 && component <= 251);
        }
    }

    void showsStatusMessages() {
        test::WindowHarness harness;
        shell::StatusPanels& panels = harness.window.statusPanels();
        // A message goes to panel 3. With true as the second argument, the existing message stays;
        // an empty text with false clears both panel 2 and panel 3.
        harness.window.ShowStatus(QStringLiteral("3 Statements Successful"));
        QCOMPARE(panels.panelText(3), QStringLiteral("3 Statements Successful"));
        harness.window.ShowStatus(QStringLiteral("kept"), true);
        QCOMPARE(panels.panelText(3), QStringLiteral("3 Statements Successful"));
        harness.window.ShowStatus(QString(), false);
        QCOMPARE(panels.panelText(2), QString());
        QCOMPARE(panels.panelText(3), QString());
    }

    // A command starts afresh: the last command's message and progress go as it is clicked.
    void clearsTheLastMessageWhenACommandStarts() {
        auto harness = test::WindowHarness::loadedOn(fixture_->connectionString());
        shell::StatusPanels& panels = harness->window.statusPanels();
        // The contact line in panel 1 is kept so the test can show that starting a command leaves
        // it alone.
        const QString contactLine = panels.panelText(1);
        harness->window.ShowStatus(QStringLiteral("New Field Added"));
        harness->window.ShowProgress(QStringLiteral("200000 Lines"));
        harness->ui().cdDropCol->click();  // no columns chosen: a box, no message of its own
        // The click clears panel 3 even though Drop Cols writes no message itself.
        QCOMPARE(panels.panelText(3), QString());
        QCOMPARE(panels.panelText(1), contactLine);
        harness->window.ShowStatus(QStringLiteral("kept"));
        harness->ui().CdExpand1->click();
        // A message set before clicking CdExpand1 is expected to survive the click, so not every
        // button starts afresh.
        QCOMPARE(panels.panelText(3), QStringLiteral("kept"));
    }

    void runsOnlyCtrlF2_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("runs");
        QTest::newRow("F2") << int(Qt::NoModifier) << 0;
        QTest::newRow("Ctrl+F2") << int(Qt::ControlModifier) << 1;
        QTest::newRow("Ctrl+Shift+F2") << int(Qt::ControlModifier | Qt::ShiftModifier) << 0;
    }
    void runsOnlyCtrlF2() {
        QFETCH(int, modifiers);
        QFETCH(int, runs);
        auto harness = test::WindowHarness::loadedOn(fixture_->connectionString());
        // After disconnecting and clicking Cust, each row presses F2 on the table list. Build
        // Select is expected once in every row, but Run follows only for Ctrl with no other
        // modifier.
        harness->ui().CdDisConnect->click();
        harness->clickTable(QStringLiteral("Cust"));
        // The spies count clicked signals, so a press reached through a key counts the same as a
        // mouse click.
        QSignalSpy built(harness->ui().cdBldSel_Table, &QPushButton::clicked);
        QSignalSpy ran(harness->ui().cdExecQry, &QPushButton::clicked);
        QTest::keyClick(harness->ui().lsTable, Qt::Key_F2, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(built.size(), 1);
        QCOMPARE(ran.size(), runs);
        // F5 in txSource presses Run once more in every row.
        QTest::keyClick(harness->ui().txSource, Qt::Key_F5);
        QCOMPARE(ran.size(), runs + 1);
    }

    void rewritesTheLogonEntryOfARegisteredProgram() {
        test::ScriptedPrompts prompts;
        // Writes an entry that points at a folder other than the one the window starts from.
        shell::SetRunAtStart(prompts, QStringLiteral("tabrix"), QStringLiteral("/old/place"), true,
                             QStringLiteral("st=Win"));
        shell::StartOptions options;
        options.connectionString = fixture_->connectionString();
        options.executableFolder = QStringLiteral("/new/place");
        test::WindowHarness harness(options);
        // Form_Load is called directly. It is expected to find the entry, tick chRunatStart and
        // rewrite the Exec line with the new folder.
        harness.window.Form_Load();
        QVERIFY(harness.ui().chRunatStart->isChecked());
        QFile entry(shell::autostartFilePath(QStringLiteral("tabrix")));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // Two spaces separate the program path from its argument in the Exec line.
        QVERIFY(entry.readAll().contains("Exec=/new/place/tabrix  st=Win"));
        entry.close();
        // Unticking the box removes the entry again.
        harness.ui().chRunatStart->click();
        QVERIFY(!shell::IsRunAtStart(QStringLiteral("tabrix")));
    }
};

TABRIX_TEST_CLASS(TestMainWindow)
#include "tst_mainwindow.moc"
