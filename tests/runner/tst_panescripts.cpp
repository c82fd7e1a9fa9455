/*
 * Checks that a script of several ";"-ended statements, typed into the output pane and run with
 * the execute-query button, runs whole on SQLite and, when their servers can be reached, on
 * PostgreSQL and MariaDB. Each data row gets its connection from connectionString, which keeps the
 * fixture in a member so the database lives for the whole test; cleanup drops it after each row. A
 * test loads the window on that connection, fills txOut, clicks cdExecQry, then reads the scripted
 * prompts, status panel 3, the grid state and the pane's caret and error mark.
 */
#include <QTest>

#include "platform/textpane.h"
#include "shell/statuspanels.h"
#include "support/serverfixture.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using Kind = test::ScriptedPrompts::Kind;

namespace {

// Five statements ended by ";", a trigger among them, in each DBMS's words.
const QString kSqliteScript = QStringLiteral(
    "create table s (a integer, c integer);\r\n"
    "create trigger st after insert on s begin\r\n"
    "  update s set c = new.a * 10 where rowid = new.rowid;\r\n"
    "end;\r\n"
    "insert into s (a) values (1);\r\ninsert into s (a) values (2);\r\n"
    "select sum(c) as total from s;\r\n");
// The trigger function's body sits between "$$" marks and holds ";" of its own, so the run must
// not split the script inside it.
const QString kPostgresScript = QStringLiteral(
    "create table s (a integer, c integer);\r\n"
    "create function sf() returns trigger language plpgsql as $$\r\n"
    "begin new.c := new.a * 10; return new; end $$;\r\n"
    "create trigger st before insert on s for each row execute function sf();\r\n"
    "insert into s (a) values (1); insert into s (a) values (2);\r\n"
    "select sum(c) as total from s;\r\n");
// The trigger's begin...end block holds a ";" too, as the SQLite one does.
const QString kMariaDbScript = QStringLiteral(
    "create table s (a int, c int);\r\n"
    "create trigger st before insert on s for each row begin\r\n"
    "  set new.c = new.a * 10;\r\n"
    "end;\r\n"
    "insert into s (a) values (1); insert into s (a) values (2);\r\n"
    "select sum(c) as total from s;\r\n");

// The last statement has no ";" and selects a column that f does not have, so it is the one that
// fails, after two that could run.
const QString kFailingScript =
    QStringLiteral("create table f (a int);\r\ninsert into f values (1);\r\nselect nothing from f");

}  // namespace

// Scripts of ";"-terminated statements run from the output pane, on every DBMS.
class TestPaneScripts : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SqliteFixture> file_;
    // Held for the PostgreSQL and MariaDB rows so a skip can report why the server is not there.
    std::unique_ptr<test::ServerFixture> server_;

    // The connection string of the data row's DBMS, or "" when its server is not there.
    QString connectionString(const QString& dbms) {
        if (dbms == QLatin1String("SQLite")) {
            file_ = std::make_unique<test::SqliteFixture>(QString());
            return file_->connectionString();
        }
        server_ = test::serverFixture(dbms);
        return server_->isAvailable() ? server_->connectionString() : QString();
    }

    // Shared by both data functions; each row pairs a DBMS name with its script, though the caret
    // test reads only the name.
    static void engines() {
        QTest::addColumn<QString>("dbms");
        QTest::addColumn<QString>("script");
        QTest::newRow("SQLite") << "SQLite" << kSqliteScript;
        QTest::newRow("PostgreSQL") << "PostgreSQL" << kPostgresScript;
        QTest::newRow("MariaDB") << "MariaDB" << kMariaDbScript;
    }

    // Panel 3 shows the count of statements run and, when one fails, the failing text after it.
    static QString status(test::WindowHarness& harness) {
        return harness.window.statusPanels().panelText(3);
    }

private slots:
    // Runs after each data row, so a row's database is gone before the next row builds its own.
    void cleanup() {
        file_.reset();
        server_.reset();
    }

    void runsAScriptWithATrigger_data() { engines(); }
    void runsAScriptWithATrigger() {
        QFETCH(QString, dbms);
        QFETCH(QString, script);
        const QString connection = connectionString(dbms);
        if (connection.isEmpty()) {
            QSKIP(qPrintable(server_->unavailableReason()));
        }
        auto harness = test::WindowHarness::loadedOn(connection);
        platform::TextPane(harness->ui().txOut).setText(script);
        harness->ui().cdExecQry->click();

        QVERIFY(harness->prompts.callsOf(Kind::Message).isEmpty());
        QCOMPARE(status(*harness), QStringLiteral("1 Statements Successful"));
        // The trigger sets c to a * 10 on each insert, so the sum is 1 * 10 + 2 * 10 = 30 in one
        // row.
        QCOMPARE(harness->state().rsGrid->rowCount(), 1);
        QCOMPARE(harness->state().rsGrid->value(0, 0).toLongLong(), 30);
        // The grid keeps the text of the statement that filled it, here the last one.
        QCOMPARE(harness->state().sGridQuery.trimmed(),
                 QStringLiteral("select sum(c) as total from s;"));
        QVERIFY(
            harness->window.statusPanels().runSummary().startsWith(QStringLiteral("1 row in ")));
        QVERIFY(harness->tableNames().contains(QStringLiteral("s")));
    }

    // The caret goes to the column the DBMS names, within the failing statement.
    void placesTheCaretAtTheFailure_data() { engines(); }
    void placesTheCaretAtTheFailure() {
        QFETCH(QString, dbms);
        const QString connection = connectionString(dbms);
        if (connection.isEmpty()) {
            QSKIP(qPrintable(server_->unavailableReason()));
        }
        auto harness = test::WindowHarness::loadedOn(connection);
        platform::TextPane pane(harness->ui().txOut);
        pane.setText(kFailingScript);
        harness->ui().cdExecQry->click();

        // The failure is reported by exactly one message.
        QCOMPARE(harness->prompts.callsOf(Kind::Message).size(), 1);
        QCOMPARE(status(*harness), QStringLiteral("0 Statements Successful ") + kFailingScript);
        // The caret lands at the start of "nothing", the column the DBMS names in its error.
        QCOMPARE(pane.selStart(), kFailingScript.indexOf(QLatin1String("nothing")));
        const auto mark = pane.errorMark();
        QVERIFY(mark);
        // The mark is a (start, length) pair over the script; it must span the whole third
        // statement and nothing of the two before it.
        QCOMPARE(kFailingScript.mid(mark->first, mark->second),
                 QStringLiteral("select nothing from f"));
    }
};

TABRIX_TEST_CLASS(TestPaneScripts)
#include "tst_panescripts.moc"
