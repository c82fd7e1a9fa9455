/*
 * Runs long statements from the output pane and checks the window while one is on its worker. The
 * Stop button and Escape end it, other commands are refused under a wait cursor, and closing,
 * exiting or minimising wait for it. whenRunning arms a polling timer before runPane clicks the
 * execute button. The click returns only after the run has ended, so the timer's action fires
 * while the statement is under way, and the test's checks follow the click. Results come from the
 * status bar, the scripted message boxes and the database.
 */
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>

#include "platform/textpane.h"
#include "shell/statementworker.h"
#include "shell/statuspanels.h"
#include "shell/traycontrol.h"
#include "support/postgresfixture.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using Kind = test::ScriptedPrompts::Kind;

namespace {

// Counts a recursive sequence up to two billion rows, so it is still running when the tests act on
// it.
const QString kLongSqliteQuery = QStringLiteral(
    "with recursive c(x) as (select 1 union all select x + 1 from c where x < 2000000000) "
    "select count(*) from c");

// Declared ahead because whenRunning calls it.
QPushButton* stopButton(test::WindowHarness& harness);

// Runs the action once the statement named by the marker has run long enough for the Stop
// button to show, however slowly the machine runs the statements before it.
void whenRunning(test::WindowHarness& harness, const QString& marker,
                 std::function<void()> action) {
    // Parented to the window, the timer goes away with it even if the marker never shows.
    auto* poll = new QTimer(&harness.window);
    // Checks every 20 ms. The status panel must contain the marker, so the action waits for the
    // wanted statement, not an earlier one in the same run. The timer stops and is deleted before
    // the action runs, so the action fires once.
    QObject::connect(poll, &QTimer::timeout, poll, [&harness, marker, action, poll] {
        if (stopButton(harness)->isVisible() &&
            harness.window.statusPanels().panelText(3).contains(marker)) {
            poll->stop();
            poll->deleteLater();
            action();
        }
    });
    poll->start(20);
}

QPushButton* stopButton(test::WindowHarness& harness) {
    return harness.window.findChild<QPushButton*>(QStringLiteral("cdStop"));
}

}  // namespace

// A long statement runs off the window's thread and can be stopped; the window waits for it
// and takes no other command meanwhile.
class TestStatementStop : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowHarness> shownOn(const QString& connectionString) {
        // A window that is never exposed yields null, which the caller's QVERIFY turns into a
        // failure; processEvents lets pending events run before the test acts.
        auto harness = test::WindowHarness::loadedOn(connectionString);
        harness->window.resize(1000, 700);
        harness->window.show();
        if (!QTest::qWaitForWindowExposed(&harness->window)) {
            return nullptr;
        }
        QCoreApplication::processEvents();
        return harness;
    }

    static void runPane(test::WindowHarness& harness, const QString& text) {
        platform::TextPane(harness.ui().txOut).setText(text);
        harness.ui().cdExecQry->click();
    }

    // The texts of every message box the scripted prompts received; an empty list means no box was
    // shown.
    static QStringList messages(const test::WindowHarness& harness) {
        QStringList texts;
        for (const auto& call : harness.prompts.callsOf(Kind::Message)) {
            texts << call.text;
        }
        return texts;
    }

private slots:
    void stopsAPostgresqlStatementAndKeepsTheConnection() {
        test::PostgresFixture server(QStringLiteral("create table t (a integer);"));
        // Skipped when no PostgreSQL server is available.
        if (!server.isAvailable()) {
            QSKIP(qPrintable(server.unavailableReason()));
        }
        auto harness = shownOn(server.connectionString());
        QVERIFY(harness);
        bool stopShown = false;
        whenRunning(*harness, QStringLiteral("pg_sleep"), [&] {
            QPushButton* stop = stopButton(*harness);
            stopShown = stop->isVisible();
            QTest::mouseClick(stop, Qt::LeftButton);
        });
        // Three statements split at "**"; Stop is clicked while the second sleeps.
        runPane(*harness, QStringLiteral("insert into t values (1) ** select pg_sleep(30) **"
                                         " insert into t values (3)"));
        QVERIFY(stopShown);
        // Told in the status bar, with no box.
        QVERIFY(messages(*harness).isEmpty());
        const QString status = harness->window.statusPanels().panelText(3);
        // The status reads like "Stopped after 1.2 s: 1 Statements Successful  select pg_sleep(30)
        // ": the count of finished statements, then the stopped one.
        QVERIFY2(QRegularExpression(QStringLiteral("^Stopped after \\d+\\.\\d s: 1 Statements "
                                                   "Successful  select pg_sleep\\(30\\) $"))
                     .match(status)
                     .hasMatch(),
                 qPrintable(status));
        QVERIFY(!stopButton(*harness)->isVisible());
        // Neither the rest nor the first again; the connection serves the next statement.
        QCOMPARE(server.run(QStringLiteral("select a from t order by a")).trimmed(),
                 QStringLiteral("1"));
        runPane(*harness, QStringLiteral("select count(*) as n from t"));
        QVERIFY(messages(*harness).isEmpty());
        // The next statement runs on the same connection, and the record count shows its one row.
        QCOMPARE(harness->ui().lblRecCount->text(), QStringLiteral("1"));
    }

    void stopsASqliteQueryWithEscapeAndRefusesOtherCommands() {
        test::SqliteFixture file(QStringLiteral("create table t (a);"));
        auto harness = shownOn(file.connectionString());
        QVERIFY(harness);
        // Counts clicks of the data view button; staying empty means the click was refused.
        QSignalSpy dataView(harness->ui().cdDataview, &QPushButton::clicked);
        bool refusedWhileRunning = false;
        QList<Qt::CursorShape> cursors;  // of a refusing button, the output pane and Stop
        whenRunning(*harness, QStringLiteral("recursive"), [&] {
            QTest::mouseClick(harness->ui().cdDataview, Qt::LeftButton);
            QTest::keyClick(harness->ui().txOut, Qt::Key_F5);
            // Both the mouse click and F5 come while the query runs. The wait cursor must show on
            // the refused button and the pane, while Stop keeps the arrow.
            refusedWhileRunning = dataView.isEmpty();
            for (const QWidget* widget :
                 {static_cast<QWidget*>(harness->ui().cdDataview), harness->ui().txOut->viewport(),
                  static_cast<QWidget*>(stopButton(*harness))}) {
                cursors << widget->cursor().shape();
            }
            // Escape in the pane stops the query.
            QTest::keyClick(harness->ui().txOut, Qt::Key_Escape);
        });
        runPane(*harness, kLongSqliteQuery);
        QVERIFY(refusedWhileRunning);
        QCOMPARE(cursors,
                 (QList<Qt::CursorShape>{Qt::WaitCursor, Qt::WaitCursor, Qt::ArrowCursor}));
        // Once stopped, the pane and the button get their usual cursors back.
        QCOMPARE(harness->ui().txOut->viewport()->cursor().shape(), Qt::IBeamCursor);
        QCOMPARE(harness->ui().cdDataview->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(messages(*harness).isEmpty());
        QVERIFY(harness->window.statusPanels().panelText(3).startsWith(
            QStringLiteral("Stopped after ")));
        runPane(*harness, QStringLiteral("select 42 as answer"));
        QVERIFY(messages(*harness).isEmpty());
        // A new query then runs and puts 42 in the grid.
        QCOMPARE(harness->state().rsGrid->value(0, 0).toLongLong(), 42);
    }

    // Every way out stops the statement first, then leaves.
    void leavingStopsTheStatementFirst_data() {
        QTest::addColumn<QString>("way");
        // The four ways out: the window's close box, the Exit button, the Exit action on the
        // toolbar and the mnuCloseTabrix action.
        for (const char* way : {"close box", "Exit button", "toolbar Exit", "Close Tabrix"}) {
            QTest::newRow(way) << QString::fromLatin1(way);
        }
    }
    void leavingStopsTheStatementFirst() {
        QFETCH(QString, way);
        test::SqliteFixture file(QStringLiteral("create table t (a);"));
        auto harness = shownOn(file.connectionString());
        QVERIFY(harness);
        bool ended = false;
        // The program ender only sets a flag here, and Close Tabrix must trigger it.
        harness->window.tray().setProgramEnder([&ended] { ended = true; });
        whenRunning(*harness, QStringLiteral("recursive"), [&] {
            Ui::frmMain& ui = harness->ui();
            if (way == QLatin1String("close box")) {
                harness->window.close();
            } else if (way == QLatin1String("Exit button")) {
                QTest::mouseClick(ui.cdExit, Qt::LeftButton);
            } else if (way == QLatin1String("toolbar Exit")) {
                QTest::mouseClick(ui.tbEdit->widgetForAction(ui.Exit), Qt::LeftButton);
            } else {
                ui.mnuCloseTabrix->trigger();
            }
        });
        runPane(*harness, kLongSqliteQuery);
        // runPane has returned, so the worker ended before the window left. Close Tabrix calls the
        // ender; the other ways hide the window.
        QVERIFY(!harness->window.statementWorker().isRunning());
        QVERIFY(messages(*harness).isEmpty());
        if (way == QLatin1String("Close Tabrix")) {
            QTRY_VERIFY(ended);
        } else {
            QTRY_VERIFY(!harness->window.isVisible());
        }
    }

    // Going to the tray disconnects: a minimise, or the tray menu, waits for the statement.
    void minimisingWaitsForTheStatement() {
        test::SqliteFixture file(QStringLiteral("create table t (a);"));
        auto harness = shownOn(file.connectionString());
        QVERIFY(harness);
        bool menuWaited = false;
        bool connectedWhileRunning = false;
        whenRunning(*harness, QStringLiteral("recursive"), [&] {
            // While the query runs, the connection and show items of the menu are disabled.
            menuWaited =
                !harness->ui().mnuDbConnection->isEnabled() && !harness->ui().mnuShow->isEnabled();
            // Minimising during the run leaves the connection open; the test then stops the worker
            // itself.
            harness->window.showMinimized();
            QCoreApplication::processEvents();
            connectedWhileRunning = harness->state().bConnected;
            harness->window.statementWorker().stop();
        });
        runPane(*harness, kLongSqliteQuery);
        QVERIFY(menuWaited);
        QVERIFY(connectedWhileRunning);
        QVERIFY(messages(*harness).isEmpty());
        // After the statement ends, the window disconnects, enables the connection item again and
        // empties the table list.
        QTRY_VERIFY(!harness->state().bConnected);
        QVERIFY(harness->ui().mnuDbConnection->isEnabled());
        QVERIFY(harness->ui().lsTable->count() == 0);
    }

    // Quick work shows no Stop button and leaves the status as the command sets it.
    void showsNothingForQuickWork() {
        test::SqliteFixture file(QStringLiteral("create table t (a); insert into t values (1);"));
        auto harness = shownOn(file.connectionString());
        QVERIFY(harness);
        // A quick select ends without the Stop button showing, and the status is the usual
        // summary.
        runPane(*harness, QStringLiteral("select a from t"));
        QVERIFY(!stopButton(*harness)->isVisible());
        QCOMPARE(harness->window.statusPanels().panelText(3),
                 QStringLiteral("1 Statements Successful"));
    }
};

TABRIX_TEST_CLASS(TestStatementStop)
#include "tst_statementstop.moc"
