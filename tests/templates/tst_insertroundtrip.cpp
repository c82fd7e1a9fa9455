#include <QListWidget>
#include <QTableView>
#include <QTest>

#include "platform/textpane.h"
#include "shell/statuspanels.h"
#include "support/mariadbfixture.h"
#include "support/postgresfixture.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using Kind = test::ScriptedPrompts::Kind;
using platform::TextPane;

namespace {

// Values that are hard to write out, in every column type: NULLs, binary with 00 and FF
// bytes, doubles at their limits, int64 extremes, decimals wider than a double, a time stamp
// at midnight, text with quotes, "**", emoji and line breaks. Text loses the blanks at its
// ends, as every text of the INSERT statements does.
const QString kSqliteTable = QStringLiteral(
    "create table hard (id integer primary key, t text, b blob, r real, i integer, n numeric,"
    " d date, ts datetime, ok boolean);"
    "insert into hard values"
    " (1, 'O''Brien says \"hi\" **', x'00FF10', 1e308, 9223372036854775807,"
    "  12345678901234.5, '2024-03-05', '2021-01-01 00:00:00', 1),"
    " (2, 'F**k Me Pumps ' || char(13) || char(10) || '😀 Zoë', x'', -0.25, -9223372036854775808,"
    "  0.5, '0044-03-15', '2024-03-05 10:11:12.250', 0),"
    " (3, '', x'FF', 9e999, 0, -1.5, 'soon', '2024-03-05T10:11:12', 'yes'),"
    " (4, '  padded  ', NULL, -9e999, 7, 3, NULL, '10:11:12', NULL),"
    " (5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
    " (6, '1); drop table hard; --', x'0000', 1.5e-300, 1, 'text in a number', 1, 2.5, 'x');"
    "create table hard_copy as select * from hard where 0;");

// Every value of both tables, the text without its blanks at either end, compared exactly:
// a value and its storage class.
const QString kSqliteCompare = QStringLiteral(
    "select count(*) from hard h join hard_copy c on c.id = h.id"
    " where trim(h.t, ' ') is c.t and h.b is c.b and h.r is c.r and h.i is c.i"
    " and h.n is c.n and h.d is c.d and h.ts is c.ts and h.ok is c.ok"
    " and typeof(h.t) = typeof(c.t) and typeof(h.b) = typeof(c.b) and typeof(h.r) = typeof(c.r)"
    " and typeof(h.i) = typeof(c.i) and typeof(h.n) = typeof(c.n) and typeof(h.d) = typeof(c.d)"
    " and typeof(h.ts) = typeof(c.ts) and typeof(h.ok) = typeof(c.ok);");

const QString kPostgresTable = QStringLiteral(
    "create table hard (id integer primary key, t text, b bytea, r double precision,"
    " f real, i bigint, n numeric(41,10), nn numeric, ts timestamp, tz timestamptz, d date,"
    " tm time, ok boolean, u uuid, iv interval, j json, a integer[]);"
    "insert into hard values"
    " (1, 'O''Brien says \"hi\" **', '\\x00ff10', 0.1::float8 + 0.2::float8, 0.15,"
    "  9223372036854775807, 1234567890123456789012345678901.1234567890, 0.1000,"
    "  '2021-01-01 00:00:00', '2021-01-01 10:00:00+00', '2024-03-05', '24:00:00', true,"
    "  'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', '1 day 02:03:04', '{\"a\": [1, \"**\"]}',"
    "  '{1,2,3}'),"
    " (2, 'F**k Me Pumps ' || chr(13) || chr(10) || '😀 Zoë', '', 3.141592653589793, 'NaN',"
    "  -9223372036854775808, -0.0000000001, 12345678901234567890123456789,"
    "  '0044-03-15 10:00:00 BC', 'infinity', '0044-03-15 BC', '10:11:12.123456', false,"
    "  NULL, '-3 mons', '[]', '{}'),"
    " (3, '', '\\xff', 'NaN', 'Infinity', 0, 0, -1.5, 'infinity', '-infinity', 'infinity',"
    "  '00:00:00', NULL, NULL, NULL, NULL, NULL),"
    " (4, '  padded  ', NULL, 'Infinity', '-Infinity', 7, NULL, NULL, '-infinity',"
    "  '2021-06-01 12:00:00.5+00', '-infinity', NULL, NULL, NULL, NULL, NULL, NULL),"
    " (5, NULL, NULL, '-Infinity', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
    "  NULL, NULL, NULL, NULL),"
    " (6, NULL, NULL, 1e308, 3.4e38, NULL, NULL, NULL, '294276-12-31 23:59:59', NULL, NULL,"
    "  NULL, NULL, NULL, NULL, NULL, NULL);"
    "create table hard_copy (like hard);");

// Every value of both tables as the server writes it, the text without its blanks at either
// end.
QString postgresRows(const QString& table) {
    return QStringLiteral(
               "set time zone 'UTC'; select (id, btrim(t, ' '), b, r, f, i, n, nn, ts, tz, d, tm,"
               " ok, u, iv, j::text, a) from ") +
           table + QStringLiteral(" order by id;");
}

// MariaDB's types, with backslashes in the text, which its default sql_mode reads as escapes,
// microseconds, and times of more than a day or below zero.
const QString kMariaDbTable = QStringLiteral(
    "create table hard (id int primary key, t text, b blob, r double, f float, i bigint,"
    " u bigint unsigned, n decimal(40,10), d date, ts datetime(6), tm time(6), ok boolean,"
    " vc varchar(20), y year, e enum('a', 'b c'));"
    "insert into hard values"
    " (1, 'O''Brien says \"hi\" ** C:\\\\new \\\\\\\\srv\\\\x\\\\', x'00FF10', 0.1e0 + 0.2e0, 0.15,"
    "  9223372036854775807, 18446744073709551615, 123456789012345678901234567890.1234567890,"
    "  '2024-03-05', '2021-01-01 00:00:00', '10:11:12.123456', true, '\\\\', 2024, 'b c'),"
    " (2, concat('F**k Me Pumps ', char(13), char(10), '😀 Zoë'), x'', 3.141592653589793,"
    "  -1.5, -9223372036854775808, 0, -0.0000000001, '0001-01-01',"
    "  '2024-03-05 10:11:12.250000', '00:00:00', false, '', 1901, 'a'),"
    " (3, '', x'FF', 1e308, 3.4e38, 0, 7, 0, '9999-12-31', '9999-12-31 23:59:59.999999',"
    "  '23:59:59.999999', NULL, 'it''s', NULL, NULL),"
    " (4, '  padded  ', NULL, 2.2250738585072014e-308, NULL, 7, NULL, NULL, NULL, NULL,"
    "  '-838:59:59.5', NULL, 'x', NULL, NULL),"
    " (5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
    " (6, '1\\\\''); drop table hard; --', x'0000', -4.9e-324, -3.4e38, 1, 1, 1, '2000-02-29',"
    "  '2000-02-29 23:59:59', '100:00:00', true, 'NULL', 2000, 'a');"
    "create table hard_copy like hard;");

// Every value of a table as the mariadb client prints it, text quoted so that NULL and
// 'NULL' differ, and without its blanks at either end, binary in hex.
QString mariaDbRows(const QString& table) {
    return QStringLiteral(
               "select id, quote(trim(both ' ' from t)), hex(b), r, f, i, u, n, d, ts, tm, ok,"
               " quote(vc), y, e from ") +
           table + QStringLiteral(" order by id");
}

}  // namespace

// Rows of the grid written out by INSERTSQL and run back by the output pane into an empty
// copy of their table come back as they were: NULL, binary, doubles, decimals, dates and text.
class TestInsertRoundTrip : public QObject {
    Q_OBJECT

    static void runPane(test::WindowHarness& harness, const QString& text) {
        TextPane(harness.ui().txOut).setText(text);
        harness.ui().cdExecQry->click();
    }
    static void buildInsertSql(test::WindowHarness& harness) {
        QListWidget* list = harness.ui().lstTemplates;
        list->setCurrentItem(
            list->findItems(QStringLiteral("INSERTSQL"), Qt::MatchExactly).first());
    }
    // Runs the table's rows back into hard_copy as a user would: select them in the grid,
    // build INSERTSQL, run what it wrote.
    static void roundTrip(test::WindowHarness& harness, int rows) {
        runPane(harness, QStringLiteral("select * from hard order by id"));
        QCOMPARE(harness.ui().lblRecCount->text(), QString::number(rows));
        harness.ui().dg_Main->selectAll();
        harness.ui().txSelTable->setText(QStringLiteral("hard_copy"));
        buildInsertSql(harness);
        const QString built = TextPane(harness.ui().txBuiltCode).text();
        QCOMPARE(built.count(QStringLiteral(" Insert into  ")), rows);
        runPane(harness, built);
        QVERIFY2(harness.prompts.callsOf(Kind::Message).isEmpty(),
                 qPrintable(harness.prompts.callsOf(Kind::Message).value(0).text));
        QCOMPARE(harness.window.statusPanels().panelText(3),
                 QString::number(rows) + QStringLiteral(" Statements Successful"));
    }

private slots:
    void roundTripsOnSqlite() {
        test::SqliteFixture fixture(kSqliteTable);
        QVERIFY(fixture.isValid());
        auto harness = test::WindowHarness::loadedOn(fixture.connectionString());
        roundTrip(*harness, 6);
        QCOMPARE(fixture.run(kSqliteCompare).trimmed(), QStringLiteral("6"));
    }

    void roundTripsOnPostgres() {
        test::PostgresFixture fixture(kPostgresTable);
        if (!fixture.isAvailable()) {
            QSKIP(qPrintable(fixture.unavailableReason()));
        }
        QVERIFY(fixture.isValid());
        auto harness = test::WindowHarness::loadedOn(fixture.connectionString());
        roundTrip(*harness, 6);
        const QString copied = fixture.run(postgresRows(QStringLiteral("hard_copy")));
        QCOMPARE(copied.count(QLatin1Char('(')), 6);
        QCOMPARE(copied, fixture.run(postgresRows(QStringLiteral("hard"))));
    }

    void roundTripsOnMariaDb() {
        test::MariaDbFixture fixture(kMariaDbTable);
        if (!fixture.isAvailable()) {
            QSKIP(qPrintable(fixture.unavailableReason()));
        }
        QVERIFY(fixture.isValid());
        auto harness = test::WindowHarness::loadedOn(fixture.connectionString());
        roundTrip(*harness, 6);
        const QString original = fixture.rows(mariaDbRows(QStringLiteral("hard")));
        QVERIFY2(original.contains(QStringLiteral("C:\\\\new \\\\\\\\srv")), qPrintable(original));
        QCOMPARE(fixture.rows(mariaDbRows(QStringLiteral("hard_copy"))), original);
    }
};

TABRIX_TEST_CLASS(TestInsertRoundTrip)
#include "tst_insertroundtrip.moc"
