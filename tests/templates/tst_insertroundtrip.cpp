#include <QListWidget>
#include <QTableView>
#include <QTest>

#include "db/dbms.h"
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

Q_DECLARE_METATYPE(tabrix::db::Backslash)

namespace {

// Values that are hard to write out, in every column type: NULLs, binary with 00 and FF
// bytes, doubles at their limits, int64 extremes, decimals wider than a double, a time stamp
// at midnight, text with quotes, "**", emoji, blanks at its ends and line breaks of every kind
// (which the output pane would make CR LF), SQLite's text 'Inf' in a number column. Beside them
// a table whose columns are named as SQLite's keywords.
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
    " (6, '1); drop table hard; --', x'0000', 1.5e-300, 1, 'text in a number', 1, 2.5, 'x'),"
    " (7, ' lf' || char(10) || 'cr' || char(13) || 'crlf' || char(13, 10) || 'C:\\new\\ ', NULL,"
    "  NULL, NULL, 'Inf', NULL, NULL, NULL),"
    " (8, char(10), NULL, NULL, NULL, '-Inf', char(13), NULL, NULL);"
    "create table hard_copy as select * from hard where 0;"
    "create table kw (id integer primary key, \"commit\" integer, \"using\" text,"
    " \"isnull\" real, \"transaction\" text, \"returning\" integer);"
    "insert into kw values (1, 2, 'u', 1.5, 't', 3);"
    "create table kw_copy as select * from kw where 0;");

// Every value of both tables, compared exactly: a value and its storage class.
const QString kSqliteCompare = QStringLiteral(
    "select count(*) from hard h join hard_copy c on c.id = h.id"
    " where h.t is c.t and h.b is c.b and h.r is c.r and h.i is c.i"
    " and h.n is c.n and h.d is c.d and h.ts is c.ts and h.ok is c.ok"
    " and typeof(h.t) = typeof(c.t) and typeof(h.b) = typeof(c.b) and typeof(h.r) = typeof(c.r)"
    " and typeof(h.i) = typeof(c.i) and typeof(h.n) = typeof(c.n) and typeof(h.d) = typeof(c.d)"
    " and typeof(h.ts) = typeof(c.ts) and typeof(h.ok) = typeof(c.ok);"
    "select count(*) from kw natural join kw_copy;");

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
    "  NULL, NULL, NULL, NULL, NULL, NULL),"
    " (7, E' lf\\ncr\\rcrlf\\r\\nC:\\\\new\\\\ ', NULL, '-0', '-0', NULL, NULL, NULL, NULL,"
    "  NULL, NULL, NULL, NULL, 'A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A12', NULL, NULL, NULL);"
    "create table hard_copy (like hard);"
    "create table kw (id integer primary key, \"offset\" int, \"for\" text, \"only\" int,"
    " \"fetch\" int, \"do\" int, \"current_date\" date, \"current_user\" text);"
    "insert into kw values (1, 2, 'f', 3, 4, 5, '2001-02-03', 'stored user');"
    "create table kw_copy (like kw);");

// Every value of both tables as the server writes it.
QString postgresRows(const QString& table) {
    return QStringLiteral(
               "set time zone 'UTC'; select (id, t, b, r, f, i, n, nn, ts, tz, d, tm,"
               " ok, u, iv, j::text, a) from ") +
           table + QStringLiteral(" order by id;");
}

// MariaDB's types, with backslashes in the text, which its default sql_mode reads as escapes,
// line breaks, microseconds, times of more than a day or below zero, and the year 0000.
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
    "  '2000-02-29 23:59:59', '100:00:00', true, 'NULL', 2000, 'a'),"
    " (7, concat(' lf', char(10), 'cr', char(13), 'C:\\\\ '), NULL, -0e0, NULL, NULL,"
    "  9223372036854775808, NULL, NULL, NULL, NULL, NULL, concat(char(13), 'x'), 0, NULL);"
    "create table hard_copy like hard;");

// Every value of a table as the mariadb client prints it, text and binary in hex, so that
// NULL and 'NULL' differ and every byte counts.
QString mariaDbRows(const QString& table) {
    return QStringLiteral(
               "select id, hex(t), hex(b), r, f, i, u, n, d, ts, tm, ok, hex(vc), y, e from ") +
           table + QStringLiteral(" order by id");
}

}  // namespace

// Rows of the grid written out by INSERTSQL and run back by the output pane into an empty
// copy of their table come back as they were: NULL, binary, doubles, decimals, dates and text
// with every character.
class TestInsertRoundTrip : public QObject {
    Q_OBJECT

    static void runPane(test::WindowHarness& harness, const QString& text) {
        TextPane(harness.ui().txOut).setText(text);
        harness.ui().cdExecQry->click();
    }
    // Chooses INSERTSQL in the list, as a click does; chosen already, it is built again.
    static void buildInsertSql(test::WindowHarness& harness) {
        QListWidget* list = harness.ui().lstTemplates;
        QListWidgetItem* item =
            list->findItems(QStringLiteral("INSERTSQL"), Qt::MatchExactly).first();
        if (item->isSelected()) {
            harness.ui().cdBuildCodeTemp->click();
        } else {
            list->setCurrentItem(item);
        }
    }
    // Runs the table's rows back into its copy, "<table>_copy", as a user would: select them
    // in the grid, build INSERTSQL, run what it wrote.
    static void roundTrip(test::WindowHarness& harness, const QString& table, int rows) {
        TextPane(harness.ui().txBuiltCode).setText(QString());
        runPane(harness, QStringLiteral("select * from ") + table + QStringLiteral(" order by id"));
        QCOMPARE(harness.ui().lblRecCount->text(), QString::number(rows));
        harness.ui().dg_Main->selectAll();
        harness.ui().txSelTable->setText(table + QStringLiteral("_copy"));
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
        roundTrip(*harness, QStringLiteral("hard"), 8);
        roundTrip(*harness, QStringLiteral("kw"), 1);
        QCOMPARE(fixture.run(kSqliteCompare).trimmed(), QStringLiteral("8\n1"));
    }

    void roundTripsOnPostgres() {
        test::PostgresFixture fixture(kPostgresTable);
        if (!fixture.isAvailable()) {
            QSKIP(qPrintable(fixture.unavailableReason()));
        }
        QVERIFY(fixture.isValid());
        auto harness = test::WindowHarness::loadedOn(fixture.connectionString());
        roundTrip(*harness, QStringLiteral("hard"), 7);
        const QString copied = fixture.run(postgresRows(QStringLiteral("hard_copy")));
        QVERIFY2(copied.contains(QStringLiteral(" lf\ncr\rcrlf\r\nC:\\\\new\\\\ ")),
                 qPrintable(copied));
        QCOMPARE(copied, fixture.run(postgresRows(QStringLiteral("hard"))));
        roundTrip(*harness, QStringLiteral("kw"), 1);
        const QString keywords = QStringLiteral("select * from %1");
        QCOMPARE(fixture.rows(keywords.arg(QStringLiteral("kw_copy"))),
                 fixture.rows(keywords.arg(QStringLiteral("kw"))));
    }

    // Backslashes are doubled as the session reads them, after its sql_mode was changed from
    // the output pane either way.
    void roundTripsOnMariaDb_data() {
        QTest::addColumn<QString>("sqlMode");
        QTest::addColumn<db::Backslash>("backslash");
        QTest::newRow("backslash escapes") << "STRICT_TRANS_TABLES" << db::Backslash::Escape;
        QTest::newRow("no backslash escapes")
            << "STRICT_TRANS_TABLES,NO_BACKSLASH_ESCAPES" << db::Backslash::Plain;
    }
    void roundTripsOnMariaDb() {
        QFETCH(QString, sqlMode);
        QFETCH(db::Backslash, backslash);
        test::MariaDbFixture fixture(kMariaDbTable);
        if (!fixture.isAvailable()) {
            QSKIP(qPrintable(fixture.unavailableReason()));
        }
        QVERIFY(fixture.isValid());
        auto harness = test::WindowHarness::loadedOn(fixture.connectionString());
        // The mode the server starts with is the other one.
        const QString other = backslash == db::Backslash::Escape
                                  ? QStringLiteral("NO_BACKSLASH_ESCAPES")
                                  : QStringLiteral("STRICT_TRANS_TABLES");
        runPane(*harness, QStringLiteral("SET SESSION sql_mode = '") + other +
                              QStringLiteral("'**SET SESSION sql_mode = '") + sqlMode +
                              QLatin1Char('\''));
        QCOMPARE(harness->state().dialect.backslash, backslash);
        roundTrip(*harness, QStringLiteral("hard"), 7);
        const QString original = fixture.rows(mariaDbRows(QStringLiteral("hard")));
        // C:\new \\srv\x\ and the line breaks of row 7.
        QVERIFY2(original.contains(QStringLiteral("433A5C6E6577205C5C7372765C785C")) &&
                     original.contains(QStringLiteral("206C660A63720D433A5C20")),
                 qPrintable(original));
        QCOMPARE(fixture.rows(mariaDbRows(QStringLiteral("hard_copy"))), original);
    }
};

TABRIX_TEST_CLASS(TestInsertRoundTrip)
#include "tst_insertroundtrip.moc"
