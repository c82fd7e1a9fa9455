/*
 * Checks the schema commands and the table copy against a PostgreSQL database that init builds
 * fresh for each test, and skips when the server cannot be reached. The database mixes names that
 * need quoting (mixed case, spaces, embedded double quotes), a foreign key, a view, a table in a
 * second schema and a row of mostly NULL values, so each command meets those cases. A test
 * connects through connected, selects tables or fields in the harness, answers in advance the
 * prompt the command will raise, clicks the command's button, and then compares the output pane,
 * status panel 3 and the grid with what query reads back from the catalogue. cleanup drops the
 * fixture after each test.
 */
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include "platform/textpane.h"
#include "runner/resultview.h"
#include "shell/statuspanels.h"
#include "support/postgresfixture.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using Kind = test::ScriptedPrompts::Kind;
using platform::MessageAnswer;

// The schema commands and the table copy on PostgreSQL: views dropped as views, several
// columns dropped in one statement, the types of a new column, the definition from the
// catalogue, and a copy of its types into SQLite.
class TestPostgresSchema : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PostgresFixture> fixture_;

    // Listing tables and views first puts the view and the schema-qualified table in the list, so
    // they can be selected by name.
    std::unique_ptr<test::WindowHarness> connected() {
        auto harness = test::WindowHarness::loadedOn(fixture_->connectionString());
        harness->listTablesAndViews();
        return harness;
    }
    // Trimmed so a comparison does not depend on the whitespace around the server's answer.
    QString query(const QString& sql) const { return fixture_->run(sql).trimmed(); }
    static QString status(test::WindowHarness& harness) {
        return harness.window.statusPanels().panelText(3);
    }

private slots:
    void init() {
        // Row 1 of Cust fills every type and is what the copy test reads back; row 2 leaves all
        // but the key and name NULL. The bytea value is given in PostgreSQL's hex input form.
        fixture_ = std::make_unique<test::PostgresFixture>(QStringLiteral(
            "CREATE TABLE \"Cust\" (\"Cust_Id\" integer PRIMARY KEY,"
            " \"Cust_Name\" varchar(20) NOT NULL DEFAULT 'n/a', \"Cust_City\" varchar(20),"
            " amount numeric(10,2), seen timestamp, pic bytea, ok boolean);"
            "INSERT INTO \"Cust\" VALUES (1, 'O''Brien', 'Leeds', 12.50, '2024-03-05 10:11:12',"
            " '\\x00ff10', true), (2, 'Bo', NULL, NULL, NULL, NULL, NULL);"
            "CREATE TABLE log (n integer);"
            "INSERT INTO log VALUES (1), (2);"
            "CREATE TABLE \"Order Lines\" (line integer REFERENCES \"Cust\" (\"Cust_Id\"),"
            " \"Qty x\" integer, \"say \"\"hi\"\"\" text);"
            "INSERT INTO \"Order Lines\" VALUES (1, 5, 'a');"
            "CREATE VIEW big_cust AS SELECT \"Cust_Id\" FROM \"Cust\" WHERE \"Cust_Id\" > 1;"
            "CREATE SCHEMA sales;"
            "CREATE TABLE sales.regions (id integer, area text);"
            "INSERT INTO sales.regions VALUES (7, 'north');"));
        if (!fixture_->isAvailable()) {
            QSKIP(qPrintable(fixture_->unavailableReason()));
        }
        // isValid is checked only after the skip, so a missing server skips the test rather than
        // failing it.
        QVERIFY(fixture_->isValid());
    }
    void cleanup() { fixture_.reset(); }

    void dropsTablesAndViewsTogether() {
        auto harness = connected();
        // A view, a plain table and a table in schema sales are dropped in one command.
        harness->selectTables({"big_cust", "log", "sales.regions"});
        harness->prompts.answerMessage(MessageAnswer::Ok);
        harness->ui().CdDropObject->click();

        // The one call is the confirmation answered Ok above; no error message follows.
        QCOMPARE(harness->prompts.calls().size(), 1);
        QCOMPARE(status(*harness), QStringLiteral("3 Statements Succssfull"));
        QCOMPARE(harness->tableNames(), (QStringList{"Cust", "Order Lines"}));
        // Reads every table ('r') and view ('v') left in both schemas, names in order and joined
        // by "|", so the catalogue agrees with the list above.
        QCOMPARE(query(QStringLiteral("SELECT string_agg(c.relname, '|' ORDER BY c.relname)"
                                      " FROM pg_class c JOIN pg_namespace n"
                                      " ON n.oid = c.relnamespace"
                                      " WHERE n.nspname IN ('public', 'sales')"
                                      " AND c.relkind IN ('r', 'v')")),
                 QStringLiteral("Cust|Order Lines"));
    }

    void emptiesTablesNamedInQuotes() {
        auto harness = connected();
        harness->selectTables({"Order Lines", "log"});
        harness->prompts.answerMessage(MessageAnswer::Ok);
        harness->ui().cdEmptyTable->click();
        // Each name is double-quoted in the delete; "log" comes out before "Order Lines" though it
        // was selected second.
        QCOMPARE(harness->outputText(),
                 QStringLiteral("**\r\ndelete from \"log\"**\r\ndelete from \"Order Lines\""));
        // Both tables are left with no rows, "0 0".
        QCOMPARE(query(QStringLiteral("SELECT (SELECT count(*) FROM log) || ' ' ||"
                                      " (SELECT count(*) FROM \"Order Lines\")")),
                 QStringLiteral("0 0"));
        QCOMPARE(harness->prompts.calls().size(), 1);
    }

    void dropsSeveralColumnsInOneStatement() {
        auto harness = connected();
        harness->clickTable(QStringLiteral("Cust"));
        harness->selectFields({"Cust_City", "amount"});
        harness->prompts.answerMessage(MessageAnswer::Ok);
        harness->ui().cdDropCol->click();
        // Both columns go in one Alter Table; Cust_City is quoted there and amount is not.
        QCOMPARE(harness->outputText(),
                 QStringLiteral(
                     "\r\n Alter Table \"Cust\" Drop Column \"Cust_City\", Drop Column amount"));
        // The two dropped columns are gone from the field list.
        QCOMPARE(harness->fieldNames(), (QStringList{"Cust_Id", "Cust_Name", "seen", "pic", "ok"}));
        QCOMPARE(harness->prompts.calls().size(), 1);
    }

    // type is the name picked in the dialog, sent the type written into the Alter Table, stored
    // what the catalogue then holds: format_type, then the new column's value in both existing
    // rows in Cust_Id order.
    void addsAColumnOfEachType_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("stored");  // format_type, then the values
        QTest::newRow("Numeric") << "Numeric"
                                 << "Numeric"
                                 << "numeric|'0','0'";
        // Currency becomes numeric(19,4), so the filled value reads back as '0.0000'.
        QTest::newRow("Currency") << "Currency"
                                  << "numeric(19,4)"
                                  << "numeric(19,4)|'0.0000','0.0000'";
        // Dates and booleans leave the existing rows NULL, where numbers get '0' and text gets '
        // '.
        QTest::newRow("DateTime") << "DateTime"
                                  << "timestamp"
                                  << "timestamp without time zone|NULL,NULL";
        QTest::newRow("String(50)") << "String(50)"
                                    << "varchar(50)"
                                    << "character varying(50)|' ',' '";
        QTest::newRow("Boolean") << "Boolean"
                                 << "Boolean"
                                 << "boolean|NULL,NULL";
        // Long Integer is sent as integer and Integer as smallint.
        QTest::newRow("Long Integer") << "Long Integer"
                                      << "integer"
                                      << "integer|'0','0'";
        QTest::newRow("Integer") << "Integer"
                                 << "smallint"
                                 << "smallint|'0','0'";
    }
    void addsAColumnOfEachType() {
        QFETCH(QString, type);
        QFETCH(QString, sent);
        QFETCH(QString, stored);
        auto harness = connected();
        harness->clickTable(QStringLiteral("Cust"));
        harness->selectFields({"Cust_Name"});
        // The callback runs on the dialog the button opens: it picks the type, types "New" as the
        // name and confirms with Return.
        harness->prompts.answerDialog([&](QDialog& dialog) {
            dialog.findChild<QComboBox*>(QStringLiteral("cbType"))->setCurrentText(type);
            QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("txValue")),
                             QStringLiteral("New"));
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        harness->ui().cdNewField->click();

        // The column comes out named "Cust_New", with two spaces before the type and a line break
        // after it.
        QVERIFY(
            harness->outputText().startsWith(QStringLiteral("**\r\nAlter Table \"Cust\" Add Column "
                                                            "\"Cust_New\"  ") +
                                             sent + QStringLiteral("\r\n")));
        QVERIFY(harness->prompts.callsOf(Kind::Message).isEmpty());
        QVERIFY(harness->fieldNames().contains(QStringLiteral("Cust_New")));
        // Reads the new column's type from pg_attribute and both rows' values quoted with
        // quote_nullable, in the same "type|values" form as stored.
        QCOMPARE(query(QStringLiteral(
                     "SELECT format_type(a.atttypid, a.atttypmod) || '|' ||"
                     " (SELECT string_agg(quote_nullable(\"Cust_New\"::text), ','"
                     " ORDER BY \"Cust_Id\") FROM \"Cust\") FROM pg_attribute a"
                     " WHERE a.attrelid = '\"Cust\"'::regclass AND a.attname = 'Cust_New'")),
                 stored);
    }

    void showsTheDefinitionFromTheCatalogue() {
        auto harness = connected();
        harness->clickTable(QStringLiteral("Order Lines"));
        harness->ui().cdObjDefn->click();
        QVERIFY(harness->prompts.calls().isEmpty());
        // One grid row for each of the three columns of "Order Lines".
        QCOMPARE(harness->window.resultView().model().rowCount(), 3);
        // Each row gives name, type, size, whether NULL is allowed, default and key or reference;
        // a column with no size or default shows "NULL" there.
        QCOMPARE(harness->gridRow(0), (QStringList{"line", "integer", "NULL", "Yes", "NULL",
                                                   "References \"Cust\" (Cust_Id)"}));
        // The column whose name holds double quotes is shown with them undoubled.
        QCOMPARE(harness->gridRow(2),
                 (QStringList{"say \"hi\"", "text", "NULL", "Yes", "NULL", ""}));

        harness->clickTable(QStringLiteral("Cust"));
        harness->ui().cdObjDefn->click();
        QCOMPARE(harness->gridRow(0),
                 (QStringList{"Cust_Id", "integer", "NULL", "No", "NULL", "Primary key"}));
        // A varchar's size is its length, 20, and its default is the catalogue's own expression.
        QCOMPARE(harness->gridRow(1), (QStringList{"Cust_Name", "character varying(20)", "20", "No",
                                                   "'n/a'::character varying", ""}));
        // A numeric's size is its precision, 10 of numeric(10,2).
        QCOMPARE(harness->gridRow(3),
                 (QStringList{"amount", "numeric(10,2)", "10", "Yes", "NULL", ""}));

        harness->clickTable(QStringLiteral("big_cust"));
        harness->ui().cdObjDefn->click();
        // The text a line a row, as the catalogue gives it.
        const runner::RowSetModel& model = harness->window.resultView().model();
        QStringList lines;
        for (int row = 0; row < model.rowCount(); ++row) {
            lines << model.value(row, 0).toString();
        }
        // More than one row shows the definition was split into lines, not given as a single row.
        QVERIFY(lines.size() > 1);
        // Rejoined with '\n', the lines must equal PostgreSQL's pretty-printed definition of the
        // view.
        QCOMPARE(lines.join(QLatin1Char('\n')).trimmed(),
                 query(QStringLiteral("SELECT pg_get_viewdef('big_cust'::regclass, true)")));
    }

    void copiesPostgresTypesIntoSqlite() {
        auto harness = connected();
        // The file is named after the test database and removed first, so the copy starts with no
        // file there.
        const QString target = QDir::temp().filePath(fixture_->databaseName() + ".db");
        QFile::remove(target);
        harness->selectTables({"Cust", "sales.regions"});
        // Makes row 0 current without changing the two selected tables.
        harness->ui().lsTable->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        // The open-file prompt gets the target path as its answer.
        harness->prompts.answerOpenFile(target);
        harness->ui().cdCopyTables->click();

        QVERIFY(harness->prompts.callsOf(Kind::Message).isEmpty());
        // Cust's two rows and sales.regions' one make 3 rows in 2 tables.
        QCOMPARE(status(*harness),
                 QStringLiteral("2 Tables and 3 Rows Copied to ") + QFileInfo(target).fileName());
        // Used only to run sqlite commands; ".open" then switches each run to the copied file.
        test::SqliteFixture copied(QString(), QStringLiteral("unused.db"));
        const QString open = QStringLiteral(".open '") + target + QStringLiteral("'\n");
        // integer maps to INTEGER, varchar to TEXT, numeric to NUMERIC, timestamp to DATETIME,
        // bytea to BLOB and boolean to BOOLEAN; the schema-qualified name becomes a single quoted
        // table name.
        QCOMPARE(copied.run(open + QStringLiteral("select sql from sqlite_master order by name;"))
                     .trimmed(),
                 QStringLiteral("CREATE TABLE Cust (Cust_Id INTEGER, Cust_Name TEXT, Cust_City "
                                "TEXT, amount NUMERIC, seen DATETIME, pic BLOB, ok BOOLEAN)\n"
                                "CREATE TABLE \"sales.regions\" (id INTEGER, area TEXT)"));
        // 12.50 comes back as 12.5, the bytea as X'00FF10', true as 1, and row 2's NULLs stay
        // NULL.
        QCOMPARE(copied
                     .run(open + QStringLiteral("select quote(Cust_Name), quote(amount),"
                                                " quote(seen), quote(pic), quote(ok)"
                                                " from Cust order by Cust_Id;"))
                     .trimmed(),
                 QStringLiteral("'O''Brien'|12.5|'2024-03-05 10:11:12'|X'00FF10'|1\n"
                                "'Bo'|NULL|NULL|NULL|NULL"));
        // Removed again so no file is left in the temp folder.
        QFile::remove(target);
    }
};

TABRIX_TEST_CLASS(TestPostgresSchema)
#include "tst_postgresschema.moc"
