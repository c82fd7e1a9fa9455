/*
 * These tests drive the main window in and out of the notification area. load builds a fresh
 * window on the shared database fixture, which holds the one table Cust. Before Form_Load runs,
 * load swaps in a stub that says whether a notification area exists and a program ender that only
 * counts its calls in ends_. The tests then call showConnected, minimise, expectInTray and
 * expectBack in that order. Going to the tray must drop the connection and empty the table and
 * field lists. Coming back must maximise the window and list Cust again.
 */
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>

#include "shell/recentconnection.h"
#include "shell/statuspanels.h"
#include "shell/traycontrol.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;

namespace {

// The two ways the tests send the window to the tray: minimising it, or clicking the first action
// of the tbEdit toolbar, which the test requires to be named Hide.
enum class WayThere { Minimise, HideButton };
// RightClick is the case that must fail to bring the window back: a Context activation has to
// leave everything as expectInTray finds it.
enum class WayBack { LeftClick, DoubleClick, ShowItem, RightClick };

}  // namespace

// The program in the notification area: going there, coming back, leaving from there, and a
// desktop without one.
class TestTray : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SqliteFixture> fixture_;
    // Each load replaces the harness and cleanup destroys it, so every test starts from a newly
    // built window; the accessors below dereference it and are only usable after load.
    std::unique_ptr<test::WindowHarness> harness_;
    // Counts calls of the stubbed program ender; init zeroes it before every test, so
    // removesTheIconWhenLeaving can compare it with exactly 0 or 1.
    int ends_ = 0;

    Ui::frmMain& ui() { return harness_->ui(); }
    shell::frmMain& window() { return harness_->window; }
    QSystemTrayIcon* icon() { return window().TrayIcon; }

    // Loads the window on the fixture, with or without a notification area.
    void load(bool trayAvailable, bool startInTray = false) {
        // startInTray travels in the options, so the window already knows it while it is being
        // built.
        shell::StartOptions options;
        options.connectionString = fixture_->connectionString();
        options.startInTray = startInTray;
        harness_ = std::make_unique<test::WindowHarness>(options);
        // Both stubs are set before Form_Load, so the start-up path already sees the chosen
        // availability, and leaving only increments ends_.
        window().tray().setTrayAvailable([trayAvailable] { return trayAvailable; });
        window().tray().setProgramEnder([this] { ++ends_; });
        window().Form_Load();
    }
    // QTRY_COMPARE retries while events are processed, because the table list may fill after show
    // returns; the connected flag is checked only once Cust is listed.
    void showConnected() {
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        QTRY_COMPARE(harness_->tableNames(), QStringList{"Cust"});
        QVERIFY(harness_->state().bConnected);
    }
    // Minimising hands the window to the tray once the minimise is over.
    void minimise() {
        window().showMinimized();
        // Processing events lets the window's handling of the state change run, so the checks that
        // follow see its result instead of a window that is still showing.
        QCoreApplication::processEvents();
    }
    // In the tray, the window is hidden and the icon is visible, and the show item offers to
    // expand. The connection is closed, the connect item reads Connect DB, and the table and field
    // lists are both empty.
    void expectInTray() {
        QVERIFY(!window().isVisible());
        QVERIFY(icon()->isVisible());
        QVERIFY(harness_->state().gbInTray);
        QCOMPARE(ui().mnuShow->text(), QStringLiteral("E&xpand Application"));
        QVERIFY(!harness_->state().bConnected);
        QCOMPARE(ui().mnuDbConnection->text(), QStringLiteral("Connect DB"));
        QVERIFY(harness_->tableNames().isEmpty());
        QVERIFY(harness_->fieldNames().isEmpty());
    }
    // Coming back shows the window maximised, not in its earlier state. The icon is hidden again,
    // and the connection is reopened, which is why the table list is again awaited with retries.
    void expectBack() {
        QVERIFY(window().isVisible());
        QVERIFY(window().windowState() & Qt::WindowMaximized);
        QVERIFY(!window().isMinimized());
        QVERIFY(!icon()->isVisible());
        QVERIFY(!harness_->state().gbInTray);
        QCOMPARE(ui().mnuShow->text(), QStringLiteral("Minimize App to System Tray"));
        QTRY_COMPARE(harness_->tableNames(), QStringList{"Cust"});
        QVERIFY(harness_->state().bConnected);
        QCOMPARE(ui().mnuDbConnection->text(), QStringLiteral("DisConnect DB"));
    }

private slots:
    // The fixture is made once for the whole class; its only table, Cust, is the exact list every
    // connected check expects.
    void initTestCase() {
        fixture_ = std::make_unique<test::SqliteFixture>(
            QStringLiteral("create table Cust (ID integer, Name varchar(20));"));
    }
    void init() { ends_ = 0; }
    // Resetting the harness here destroys the window after every test, including one that failed
    // halfway.
    void cleanup() { harness_.reset(); }

    // Checks that the icon uses mnuTrayControl as its context menu, that mnuShow is its default
    // action, and that it holds exactly these three actions in this order.
    void opensTheTrayMenuWithShowInBold() {
        load(true);
        QCOMPARE(icon()->contextMenu(), ui().mnuTrayControl);
        QCOMPARE(ui().mnuTrayControl->defaultAction(), ui().mnuShow);
        QCOMPARE(ui().mnuTrayControl->actions(),
                 QList<QAction*>({ui().mnuShow, ui().mnuDbConnection, ui().mnuCloseTabrix}));
        QCOMPARE(icon()->toolTip(), QStringLiteral("Tabrix"));
    }

    // Each row pairs a way into the tray with a way back; together the rows cover both ways in and
    // all four ways back.
    void goesToTheTrayDisconnectedAndComesBack_data() {
        QTest::addColumn<WayThere>("there");
        QTest::addColumn<WayBack>("back");
        QTest::newRow("minimise, left click") << WayThere::Minimise << WayBack::LeftClick;
        QTest::newRow("Hide, double-click") << WayThere::HideButton << WayBack::DoubleClick;
        QTest::newRow("minimise, tray menu") << WayThere::Minimise << WayBack::ShowItem;
        QTest::newRow("a right click only opens the menu")
            << WayThere::Minimise << WayBack::RightClick;
    }
    void goesToTheTrayDisconnectedAndComesBack() {
        QFETCH(WayThere, there);
        QFETCH(WayBack, back);
        load(true);
        showConnected();
        // Fields are listed first, so the empty field list that expectInTray requires proves the
        // lists were cleared rather than never filled.
        harness_->clickTable(QStringLiteral("Cust"));
        QVERIFY(!harness_->fieldNames().isEmpty());
        if (there == WayThere::Minimise) {
            minimise();
        } else {
            // The objectName check stops the test from clicking some other action if the toolbar
            // order changes.
            QAction* hide = ui().tbEdit->actions().first();
            QCOMPARE(hide->objectName(), QStringLiteral("Hide"));
            QTest::mouseClick(ui().tbEdit->widgetForAction(hide), Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        expectInTray();

        switch (back) {
            case WayBack::LeftClick:
                // The test emits activated itself, in place of a real click on the icon.
                emit icon()->activated(QSystemTrayIcon::Trigger);
                break;
            case WayBack::DoubleClick:
                // Both signals are sent in this order, so the row passes only if the DoubleClick
                // that follows a Trigger leaves the window shown.
                emit icon()->activated(QSystemTrayIcon::Trigger);
                emit icon()->activated(QSystemTrayIcon::DoubleClick);
                break;
            case WayBack::ShowItem:
                ui().mnuShow->trigger();
                break;
            case WayBack::RightClick:
                // The return skips expectBack: after events run, the window must still be in the
                // tray.
                emit icon()->activated(QSystemTrayIcon::Context);
                QCoreApplication::processEvents();
                expectInTray();
                return;
        }
        expectBack();
    }

    // Leaving the minimised state and minimising again while already in the tray must not create a
    // second icon, and one Trigger must still bring the window back.
    void addsNoSecondIconWhenMinimisedInTheTray() {
        load(true);
        showConnected();
        minimise();
        expectInTray();
        window().setWindowState(Qt::WindowNoState);
        window().setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        expectInTray();
        // Only icons parented to the window are counted.
        QCOMPARE(window().findChildren<QSystemTrayIcon*>().size(), 1);
        emit icon()->activated(QSystemTrayIcon::Trigger);
        expectBack();
    }

    // With startInTray set, the window is never shown or connected by the test; the Trigger alone
    // must show it, connect it and list Cust.
    void startsInTheTrayWithStWin() {
        load(true, true);
        QVERIFY(harness_->state().gbInTray);
        QVERIFY(icon()->isVisible());
        QVERIFY(window().isHidden());
        QVERIFY(!harness_->state().bConnected);
        emit icon()->activated(QSystemTrayIcon::Trigger);
        expectBack();
    }

    // Each row: the way out of the tray; whether the program ends at once, and whether the
    // connection string of this run is remembered.
    void removesTheIconWhenLeaving_data() {
        // true leaves through Close Tabrix on the tray menu, false closes the window itself.
        QTest::addColumn<bool>("closeTabrix");
        QTest::newRow("Close Tabrix from the tray menu") << true;
        QTest::newRow("the window closed") << false;
    }
    void removesTheIconWhenLeaving() {
        QFETCH(bool, closeTabrix);
        // An earlier connection is stored first. Closing from the menu ends the program once and
        // keeps that string. Closing the window never calls the ender and stores the fixture's
        // string instead.
        shell::rememberConnection(QStringLiteral("Driver=SQLite3;Database=earlier.db"));
        load(true);
        showConnected();
        minimise();
        expectInTray();
        if (closeTabrix) {
            ui().mnuCloseTabrix->trigger();
        } else {
            window().close();
        }
        // Whichever way is taken, the icon is hidden and gbInTray is cleared.
        QVERIFY(!icon()->isVisible());
        QVERIFY(!harness_->state().gbInTray);
        QCOMPARE(ends_, closeTabrix ? 1 : 0);
        QCOMPARE(shell::readRecentConnection(),
                 closeTabrix ? QStringLiteral("Driver=SQLite3;Database=earlier.db")
                             : fixture_->connectionString());
    }

    // Without a notification area the window could never come back: it is minimised, and
    // the status bar says why once.
    void minimisesWhereThereIsNoNotificationArea_data() {
        QTest::addColumn<bool>("startInTray");
        QTest::newRow("minimised") << false;
        QTest::newRow("started with st=Win") << true;
    }
    void minimisesWhereThereIsNoNotificationArea() {
        QFETCH(bool, startInTray);
        // Availability is stubbed to false, so every attempt to reach the tray takes the path that
        // only minimises.
        load(false, startInTray);
        shell::StatusPanels& status = window().statusPanels();
        // Started in the tray without one, the window comes up minimised, not in the tray. Showing
        // it keeps it minimised, and only showNormal makes it list Cust.
        if (startInTray) {
            QVERIFY(window().isMinimized());
            QVERIFY(!harness_->state().gbInTray);
            window().show();
            QVERIFY(QTest::qWaitForWindowExposed(&window()));
            QVERIFY(window().isMinimized());
            window().showNormal();
            QTRY_COMPARE(harness_->tableNames(), QStringList{"Cust"});
        } else {
            showConnected();
        }
        // Panel 3 is set to busy so the test can see whether minimising writes the notice. In the
        // minimised row it must be replaced by noTrayStatus. In the row started with st=Win it
        // must stay busy.
        status.ShowStatus(QStringLiteral("busy"));
        minimise();
        QVERIFY(window().isVisible());
        QVERIFY(window().isMinimized());
        QVERIFY(!icon()->isVisible());
        QVERIFY(!harness_->state().gbInTray);
        // Even when the window only minimises, the connection is dropped, just as it is on the way
        // into the tray.
        QVERIFY(!harness_->state().bConnected);
        QCOMPARE(status.panelText(3), startInTray ? QStringLiteral("busy") : shell::noTrayStatus());

        // On a second round, both rows must leave busy in place, so the notice is never repeated.
        status.ShowStatus(QStringLiteral("busy"));
        window().showNormal();
        QTRY_COMPARE(harness_->tableNames(), QStringList{"Cust"});
        minimise();
        QVERIFY(window().isMinimized());
        QVERIFY(!harness_->state().bConnected);
        QCOMPARE(status.panelText(3), QStringLiteral("busy"));
    }

    // The notice goes once the program has been to the notification area after all.
    void dropsTheNoTrayNoticeOnceTheTrayWorks() {
        load(false);
        showConnected();
        minimise();
        shell::StatusPanels& status = window().statusPanels();
        QCOMPARE(status.panelText(3), shell::noTrayStatus());
        window().showNormal();
        QTRY_COMPARE(harness_->tableNames(), QStringList{"Cust"});
        // Availability is switched mid-run, so the next minimise does reach the tray.
        window().tray().setTrayAvailable([] { return true; });
        minimise();
        expectInTray();
        // Panel 3 ends up empty; leaving the earlier notice in place would fail this check.
        QCOMPARE(status.panelText(3), QString());
    }
};

TABRIX_TEST_CLASS(TestTray)
#include "tst_tray.moc"
