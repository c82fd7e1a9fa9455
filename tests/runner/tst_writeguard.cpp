/*
 * Tests the runner's checks on statement text before anything runs. unfilteredWrites picks out
 * each DELETE or UPDATE that has no WHERE, LIMIT or TOP at its own level. unfilteredWriteQuestion
 * words the single confirmation. mayWrite decides whether a statement could change the database.
 * The window tests run the pane through cdExecQry against a SQLite Log table, then read the table
 * back to see what ran. The ask switch is state shared across tests, read and set through runner
 * functions, so init turns it back on before each one.
 */
#include <QCheckBox>
#include <QTest>

#include "platform/textpane.h"
#include "runner/runguard.h"
#include "runner/statementhistory.h"
#include "runner/statementrunner.h"
#include "runner/writeguard.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using runner::UnfilteredWrite;
using Kind = test::ScriptedPrompts::Kind;

// What a run's statements write, read from their text before they run: a DELETE or UPDATE
// that reaches every row is asked about once, and a read-only database refuses every
// statement that may write.
class TestWriteGuard : public QObject {
    Q_OBJECT

    static QString described(const QList<UnfilteredWrite>& writes) {
        // Flattens the found writes into "delete a|update b" in the order found, so a data row can
        // state its whole expectation as one string. No writes give an empty string.
        QStringList texts;
        for (const UnfilteredWrite& write : writes) {
            texts << (write.deletes ? QStringLiteral("delete ") : QStringLiteral("update ")) +
                         write.table;
        }
        return texts.join(QLatin1Char('|'));
    }

    // Reads Log through group_concat, so the rows come back as one line such as "1,2". An empty
    // table gives an empty string.
    static QString log(const test::SqliteFixture& fixture) {
        return fixture.run(QStringLiteral("select group_concat(n) from Log;")).trimmed();
    }

private slots:
    // Turns the ask switch back on, since asksOnceBeforeTheRun turns it off through the Templates
    // tab.
    void init() { runner::setAsksBeforeUnfilteredWrites(true); }

    void findsTheWritesToEveryRow_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("writes");
        QTest::newRow("delete") << "delete from Customers"
                                << "delete Customers";
        // Keyword case does not matter, and line and block comments before or inside the statement
        // are skipped.
        QTest::newRow("update, any case, comments") << "-- all\r\nUPDATE /* x */ Orders SET a = 1"
                                                    << "update Orders";
        // The name comes back as written, quotes and schema included. The trailing ** is the
        // SQLite statement separator, not part of the name.
        QTest::newRow("quoted and qualified names") << "delete from \"my schema\".\"Order Lines\"**"
                                                    << "delete \"my schema\".\"Order Lines\"";
        // MySQL's modifiers between DELETE and FROM are passed over, and backtick quoting is kept.
        QTest::newRow("MySQL's modifiers") << "DELETE LOW_PRIORITY QUICK FROM `v odd`"
                                           << "delete `v odd`";
        QTest::newRow("SQLite's UPDATE OR") << "update or replace t set a = 1"
                                            << "update t";
        QTest::newRow("after a WITH") << "with old as (select 1) delete from t"
                                      << "delete t";
        // Each statement is judged on its own; the SELECT in between adds nothing.
        QTest::newRow("each statement of several") << "delete from a; select 1; update b set x = 2"
                                                   << "delete a|update b";
        // A WHERE at the statement's own level, even on a later line, means the statement is not
        // asked about.
        QTest::newRow("where") << "delete from t where id = 1"
                               << "";
        QTest::newRow("where on its own line") << "update t\r\nset a = 1\r\nWHERE b"
                                               << "";
        // LIMIT and TOP bound the rows, so neither statement is counted.
        QTest::newRow("limit and top") << "delete from t limit 10; update top (5) t set a = 1"
                                       << "";
        // A WHERE that belongs only to a subquery does not bound the UPDATE itself.
        QTest::newRow("a WHERE in a subquery only")
            << "update t set a = (select max(b) from u where u.id = 1)"
            << "update t";
        // A WHERE inside a comment or a quoted text does not count, so both statements stay
        // unbounded.
        QTest::newRow("WHERE in a text or a comment")
            << "delete from t -- where id = 1\r\n; update u set a = 'where'"
            << "delete t|update u";
        // The dollar-quoted body is text, so the DELETE in it is not a write of this statement.
        QTest::newRow("a DELETE inside a function body") << "create function f() returns void "
                                                            "as $$ delete from t $$ language sql"
                                                         << "";
        QTest::newRow("a query") << "select * from t"
                                 << "";
    }
    void findsTheWritesToEveryRow() {
        QFETCH(QString, statement);
        QFETCH(QString, writes);
        QCOMPARE(described(runner::unfilteredWrites({statement})), writes);
    }

    // The writes are listed in order, joined by commas with "and" before the last, followed by the
    // database's given name.
    void asksInTheDatabasesName() {
        QCOMPARE(runner::unfilteredWriteQuestion({{true, QStringLiteral("Customers")}},
                                                 QStringLiteral("shop on 127.0.0.1")),
                 QStringLiteral("Delete every row of Customers in shop on 127.0.0.1?"));
        QCOMPARE(runner::unfilteredWriteQuestion({{true, QStringLiteral("a")},
                                                  {false, QStringLiteral("b")},
                                                  {true, QStringLiteral("c")}},
                                                 QStringLiteral("/tmp/shop.db")),
                 QStringLiteral("Delete every row of a, update every row of b and delete every "
                                "row of c in /tmp/shop.db?"));
    }

    void tellsWhatMayWrite_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("writes");
        // "for update" and replace() used as a function do not make a query write.
        QTest::newRow("select") << "select a, replace(b, 'x', 'y') from t for update" << false;
        QTest::newRow("select in parentheses") << "(select 1) union (select 2)" << false;
        QTest::newRow("with") << "with x as (select 1) select * from x" << false;
        QTest::newRow("show, describe, values, table")
            << "show tables; describe t; values (1); table t" << false;
        // Plain EXPLAIN only plans the statement. EXPLAIN (ANALYZE) below runs it, so that one
        // counts as a write.
        QTest::newRow("explain") << "explain delete from t" << false;
        QTest::newRow("SQLite's reading pragmas")
            << "pragma table_info('t'); PRAGMA main.user_version" << false;
        // Transaction control alone writes nothing, including a read-only START TRANSACTION.
        QTest::newRow("transaction control")
            << "begin; savepoint s1; rollback to s1; start transaction read only; commit" << false;
        QTest::newRow("blank") << " \r\n" << false;
        QTest::newRow("insert") << "insert into t values (1)" << true;
        QTest::newRow("select into") << "select * into copy from t" << true;
        // A WITH whose CTE deletes is a write, even though it ends in a SELECT.
        QTest::newRow("a data-changing WITH")
            << "with d as (delete from t returning *) select 1" << true;
        QTest::newRow("explain analyze") << "explain (analyze) delete from t" << true;
        QTest::newRow("a setting pragma") << "pragma journal_mode = wal" << true;
        QTest::newRow("an acting pragma") << "pragma optimize" << true;
        QTest::newRow("schema") << "create table t (a int)" << true;
        // BEGIN followed by a statement is a block, not the start of a transaction.
        QTest::newRow("a block") << "begin insert into t values (1) end" << true;
        // A procedure call may write, since its body is not visible from the text.
        QTest::newRow("a procedure") << "exec sp_who" << true;
        QTest::newRow("a write after a read") << "select 1; drop table t" << true;
        // A session setting counts as a write too.
        QTest::newRow("a setting") << "set search_path = x" << true;
    }
    void tellsWhatMayWrite() {
        QFETCH(QString, statement);
        QFETCH(bool, writes);
        QCOMPARE(runner::mayWrite(statement), writes);
    }

    // F5 asks once for the whole run, before any of it runs; No runs nothing of it.
    void asksOnceBeforeTheRun() {
        test::SqliteFixture fixture(
            QStringLiteral("create table Log (n integer);"
                           "insert into Log values (1), (2);"));
        auto harness = test::WindowHarness::loadedOn(fixture.connectionString());
        runner::StatementHistory& history = harness->window.statementRunner().history();
        // History is cleared so the test can show that a No answer records nothing.
        history.clear();
        // There are three statements split by **. The INSERT is not asked about; the DELETE and
        // the UPDATE are, in one question.
        platform::TextPane(harness->ui().txOut)
            .setText(QStringLiteral("insert into Log values (3)**\r\ndelete from Log**\r\n"
                                    "update Log set n = 0"));
        // The first click is answered No.
        harness->prompts.answerMessage(platform::MessageAnswer::No);
        harness->ui().cdExecQry->click();
        const auto asked = harness->prompts.callsOf(Kind::Message);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().text, QStringLiteral("Delete every row of Log and update every "
                                                    "row of Log in ") +
                                         fixture.path() + QLatin1Char('?'));
        QCOMPARE(asked.first().buttons, platform::MessageButtons::YesNo);
        // No runs none of the pane, not even the INSERT placed before the statements that were
        // asked about.
        QCOMPARE(log(fixture), QStringLiteral("1,2"));
        QVERIFY(history.entries().isEmpty());
        QCOMPARE(harness->window.statusMessage(), QStringLiteral("Nothing was run"));

        // With Yes, all three run: 3 is inserted, every row is deleted, and the update finds
        // nothing, so Log ends empty.
        harness->prompts.answerMessage(platform::MessageAnswer::Yes);
        harness->ui().cdExecQry->click();
        QCOMPARE(log(fixture), QString());
        QCOMPARE(harness->window.statusMessage(), QStringLiteral("3 Statements Successful"));

        // Turned off on the Templates tab, it is not asked.
        harness->ui().chAskUnfiltered->click();
        QVERIFY(!runner::asksBeforeUnfilteredWrites());
        harness->prompts.clearCalls();
        harness->ui().cdExecQry->click();
        QVERIFY(harness->prompts.calls().isEmpty());
        QCOMPARE(log(fixture), QString());
    }

    // The switch belongs to the database: it refuses what may write there, and there only.
    void refusesWritesOnAReadOnlyDatabase() {
        test::SqliteFixture fixture(
            QStringLiteral("create table Log (n integer);"
                           "insert into Log values (1);"));
        test::SqliteFixture other(QStringLiteral("create table Log (n integer);"));
        {
            auto harness = test::WindowHarness::loadedOn(fixture.connectionString());
            // Connects first, then checks that the read-only box is enabled and clicks it.
            QVERIFY(harness->window.openDBConnection());
            QVERIFY(harness->ui().chReadOnly->isEnabled());
            harness->ui().chReadOnly->click();
            QVERIFY(harness->state().readOnly);
            platform::TextPane pane(harness->ui().txOut);
            // The whole pane is refused when any statement may write. The message quotes only the
            // offending INSERT, and even the SELECT before it does not run, so no grid is made.
            pane.setText(QStringLiteral("select n from Log**insert into Log values (2)"));
            harness->ui().cdExecQry->click();
            const auto refused = harness->prompts.callsOf(Kind::Message);
            QCOMPARE(refused.size(), 1);
            QCOMPARE(refused.first().text,
                     QStringLiteral("The database ") + fixture.path() +
                         QStringLiteral(" is read-only here (the Read-only box at the top), and "
                                        "this statement may write to it, so nothing was "
                                        "run:\r\n\r\ninsert into Log values (2)"));
            QCOMPARE(log(fixture), QStringLiteral("1"));
            QVERIFY(!harness->state().rsGrid);

            // A pane holding only a SELECT still runs and fills the grid.
            pane.setText(QStringLiteral("select n from Log"));
            harness->ui().cdExecQry->click();
            QCOMPARE(harness->gridRow(0), QStringList{"1"});

            // The schema commands write too.
            harness->clickTable(QStringLiteral("Log"));
            harness->prompts.clearCalls();
            harness->ui().cdEmptyTable->click();
            QCOMPARE(harness->prompts.callsOf(Kind::Message).size(), 1);
            QVERIFY(harness->prompts.callsOf(Kind::Message)
                        .first()
                        .text.contains(QStringLiteral("read-only")));
            QCOMPARE(log(fixture), QStringLiteral("1"));
        }
        // A new window on another database starts unchecked. Reconnecting it to the first
        // fixture's string checks the box again, so the choice follows the database from one
        // window to another.
        auto harness = test::WindowHarness::loadedOn(other.connectionString());
        QVERIFY(harness->window.openDBConnection());
        QVERIFY(!harness->ui().chReadOnly->isChecked());
        QVERIFY(!harness->state().readOnly);
        harness->state().gsConnstring = fixture.connectionString();
        QVERIFY(harness->window.openDBConnection());
        QVERIFY(harness->ui().chReadOnly->isChecked());
        QVERIFY(harness->state().readOnly);
        // Clicking again clears the read-only choice for the first fixture's database.
        harness->ui().chReadOnly->click();
    }
};

TABRIX_TEST_CLASS(TestWriteGuard)
#include "tst_writeguard.moc"
