/*
 * Tests the main window against a PostgreSQL fixture seeded once for the class. Each test opens a
 * fresh window through connected(), then drives it the way a user would: clicking in the table
 * list, choosing fields, pressing the builder and Data View buttons. It checks the visible
 * results, such as table and field names, built statements, record counts and grid values,
 * together with the window state. Any message prompt counts as failure. Without a reachable
 * server, every test is skipped.
 */
#include <QListWidget>
#include <QTest>

#include "platform/textpane.h"
#include "runner/resultview.h"
#include "support/postgresfixture.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using Kind = test::ScriptedPrompts::Kind;
using platform::TextPane;

// The window on a PostgreSQL database: schemas, mixed-case names and column names that are
// no identifiers, through the table list, the statement builders, the data view and the
// generators.
class TestPostgresBrowser : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PostgresFixture> fixture_;

    // Each test gets its own window on the shared database. Clicking CdDisConnect on a freshly
    // loaded window connects it, and the checks that follow rely on the filled table list this
    // gives.
    std::unique_ptr<test::WindowHarness> connected() {
        auto harness = test::WindowHarness::loadedOn(fixture_->connectionString());
        harness->ui().CdDisConnect->click();
        return harness;
    }

private slots:
    void initTestCase() {
        // One script seeds every test. It creates the same table name in public and sales, and
        // OrderLines in public and hr with quoted mixed-case names. It adds trap, whose second
        // column name reads as a whole statement, and kw, whose columns are named after PostgreSQL
        // words.
        fixture_ = std::make_unique<test::PostgresFixture>(QStringLiteral(
            "CREATE TABLE regions (id integer, name text);"
            "INSERT INTO regions VALUES (1, 'public');"
            "CREATE SCHEMA sales;"
            "CREATE TABLE sales.regions (id integer, area text);"
            "INSERT INTO sales.regions VALUES (7, 'north'), (8, 'south');"
            "CREATE SCHEMA hr;"
            "CREATE TABLE hr.\"OrderLines\" (\"LineID\" integer, note text);"
            "CREATE TABLE \"OrderLines\" (\"LineID\" integer PRIMARY KEY, \"Qty\" integer);"
            "INSERT INTO \"OrderLines\" VALUES (10, 3), (11, 4);"
            "CREATE TABLE trap (id integer,"
            " \"1 AS a FROM trap; DROP TABLE victim; SELECT 1\" integer);"
            "INSERT INTO trap VALUES (1, 2);"
            "CREATE TABLE victim (id integer);"
            "CREATE TABLE kw (id integer, \"current_date\" date, \"current_user\" text,"
            " \"offset\" int);"
            "INSERT INTO kw VALUES (1, '2001-02-03', 'stored user', 4);"));
        // Skipping here, rather than failing, lets the suite pass on machines without a server;
        // the fixture's reason is reported.
        if (!fixture_->isAvailable()) {
            QSKIP(qPrintable(fixture_->unavailableReason()));
        }
        QVERIFY(fixture_->isValid());
    }

    void listsTablesOfOtherSchemasWithTheirSchema() {
        auto harness = connected();
        // The expectations below hold only while the window reports giDbKind 1 for this
        // connection.
        QCOMPARE(harness->state().giDbKind, 1);
        // Tables in public are listed by bare name first. Those of other schemas follow with the
        // schema prefix, and a mixed-case name keeps its quotes after the prefix.
        QCOMPARE(harness->tableNames(),
                 QStringList({"kw", "OrderLines", "regions", "trap", "victim", "hr.\"OrderLines\"",
                              "sales.regions"}));

        // The prefixed entry must read sales.regions and not public.regions: only the sales table
        // has an area column and two rows.
        harness->clickTable(QStringLiteral("sales.regions"));
        QCOMPARE(harness->ui().txSelTable->text(), QStringLiteral("sales.regions"));
        QCOMPARE(harness->fieldNames(), QStringList({"id", "area"}));
        harness->ui().cdDataview->click();
        QCOMPARE(harness->ui().lblRecCount->text(), QStringLiteral("2"));

        harness->clickTable(QStringLiteral("hr.\"OrderLines\""));
        QCOMPARE(harness->fieldNames(), QStringList({"LineID", "note"}));
        // An empty list of Message prompts shows that none of these clicks reported an error.
        QVERIFY(harness->prompts.callsOf(Kind::Message).isEmpty());
    }

    void buildsRunsAndGeneratesForMixedCaseNames() {
        auto harness = connected();
        harness->clickTable(QStringLiteral("OrderLines"));
        harness->selectFields({QStringLiteral("LineID"), QStringLiteral("Qty")});
        TextPane out(harness->ui().txOut);
        // Every mixed-case name is quoted in the built statement; unquoted, PostgreSQL would fold
        // it to lower case and not find it.
        harness->ui().cdBldSel_Fields->click();
        QCOMPARE(out.text().trimmed(),
                 QStringLiteral("Select \"LineID\", \"Qty\" from \"OrderLines\""));
        harness->ui().cdExecQry->click();
        QCOMPARE(harness->ui().lblRecCount->text(), QStringLiteral("2"));

        harness->ui().cdDataview->click();
        // Data View takes the statement just built as its grid query instead of building its own.
        QCOMPARE(harness->state().sGridQuery,
                 QStringLiteral("Select \"LineID\", \"Qty\" from \"OrderLines\""));
        QCOMPARE(harness->ui().lblRecCount->text(), QStringLiteral("2"));

        // The assignment generator must name a text field after the LineID column, with the case
        // kept.
        harness->ui().cdBuildAssign->click();
        QVERIFY(harness->prompts.callsOf(Kind::Message).isEmpty());
        QVERIFY(TextPane(harness->ui().txSource).text().contains(QStringLiteral("txLineID")));
    }

    // Columns named as PostgreSQL's own words show what they hold: the statement Ctrl+F2 builds
    // quotes them, where current_date and current_user would be today and the login.
    void ctrlF2ShowsTheColumnsOfReservedNames() {
        auto harness = connected();
        harness->clickTable(QStringLiteral("kw"));
        // Ctrl+F2 in the table list builds and runs the statement for the current table without
        // any prompt.
        QTest::keyClick(harness->ui().lsTable, Qt::Key_F2, Qt::ControlModifier);
        QVERIFY(harness->prompts.callsOf(Kind::Message).isEmpty());
        QCOMPARE(harness->state().sGridQuery,
                 QStringLiteral("Select id,\"current_date\",\"current_user\",\"offset\" From kw"));
        // Row 0 holds the stored date, text and number, so the quoted names were read as columns
        // and not evaluated as built-in values.
        QCOMPARE(harness->gridRow(0), QStringList({"1", "2001-02-03", "stored user", "4"}));
    }

    // A column name is never run as SQL: the Data View of the chosen column reads it, and the
    // table its name would drop is still there.
    void runsNoColumnNameAsSql() {
        auto harness = connected();
        harness->clickTable(QStringLiteral("trap"));
        // The single chosen column is the one whose name reads as a statement.
        harness->selectFields({QStringLiteral("1 AS a FROM trap; DROP TABLE victim; SELECT 1")});
        harness->ui().cdDataview->click();
        QVERIFY(harness->prompts.callsOf(Kind::Message).isEmpty());
        QCOMPARE(harness->ui().lblRecCount->text(), QStringLiteral("1"));
        // Value 2 is the only row's value in that column, read back as a 64-bit integer.
        QCOMPARE(harness->window.resultView().model().value(0, 0), QVariant(qint64(2)));
        // victim still answers a count of 0, so it still exists.
        QCOMPARE(fixture_->run(QStringLiteral("select count(*) from victim")).trimmed(),
                 QStringLiteral("0"));
    }
};

// Registers the class with the suite's runner.
TABRIX_TEST_CLASS(TestPostgresBrowser)
#include "tst_postgresbrowser.moc"
