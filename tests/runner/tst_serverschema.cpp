/*
 * Runs the main window's schema commands against PostgreSQL and MariaDB servers, and in one test
 * SQLite, on a table, columns and a view whose names need quoting. Each test seeds a server
 * fixture with SQL and skips when the server cannot be reached. It then opens a WindowHarness on
 * the fixture's connection, answers the coming prompts in advance, clicks a command button, and
 * checks the output pane, the status panel and the messages shown. It also checks the server's own
 * catalogue, which it queries directly through the fixture. The fixture lives in a member, so
 * cleanup drops it after every data row and the next start begins with a new one.
 */
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "db/connectionstring.h"
#include "runner/resultview.h"
#include "shell/statuspanels.h"
#include "support/serverfixture.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using Kind = test::ScriptedPrompts::Kind;
using platform::MessageAnswer;

namespace {

// A table whose name holds a blank, quotes and a backtick, with such columns, and a view
// (which on PostgreSQL does not read the table, so that both drop in either order).
const QString kPostgresOdd = QStringLiteral(
    "CREATE TABLE \"it's \"\"odd\"\" `t`\" (id integer PRIMARY KEY, \"first name\" text,"
    " \"it's\" text, \"back`tick\" integer, \"order\" integer);"
    "INSERT INTO \"it's \"\"odd\"\" `t`\" VALUES (1, 'a', 'b', 2, 3), (2, 'c', 'd', 4, 5);"
    "CREATE VIEW \"v odd\" AS SELECT 1 AS one;");
// The MariaDB seed doubles backticks inside backtick-quoted names, and here the view reads the
// table; `order` also gets NOT NULL DEFAULT 5.
const QString kMariaDbOdd = QStringLiteral(
    "CREATE TABLE `it's \"odd\" ``t``` (id int PRIMARY KEY, `first name` text, `it's` text,"
    " `back``tick` int, `order` int NOT NULL DEFAULT 5);"
    "INSERT INTO `it's \"odd\" ``t``` VALUES (1, 'a', 'b', 2, 3), (2, 'c', 'd', 4, 5);"
    "CREATE VIEW `v odd` AS SELECT id, `first name` FROM `it's \"odd\" ``t```;");

// The table's name unquoted, as the catalogue and the harness's table list give it; halving the
// doubled quotes of either seed literal yields this text.
const QString kOddTable = QStringLiteral("it's \"odd\" `t`");
const QString kOddView = QStringLiteral("v odd");

}  // namespace

// The schema commands on the database servers, on names that need quoting: emptying and
// dropping tables and views, dropping columns, adding a column of each type, the definition.
class TestServerSchema : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ServerFixture> fixture_;

    // Both columns feed every server test: "table" is compared against generated SQL, as in
    // PostgreSQL's "it's ""odd"" `t`", where only the double quote is doubled, versus MariaDB's
    // `it's "odd" ``t```, where only the backtick is.
    static void servers() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("table");  // the odd table as statements write it
        QTest::newRow("PostgreSQL") << "PostgreSQL"
                                    << "\"it's \"\"odd\"\" `t`\"";
        QTest::newRow("MariaDB") << "MariaDB"
                                 << "`it's \"odd\" ``t```";
    }

    // The fixture of the data row's server, or a skip.
    bool start(const QString& server) {
        // Seeds the fixture with the dialect's odd SQL; the caller turns a false result into a
        // QSKIP carrying unavailableReason.
        fixture_ = test::serverFixture(
            server, server == QLatin1String("MariaDB") ? kMariaDbOdd : kPostgresOdd);
        return fixture_->isAvailable();
    }

    std::unique_ptr<test::WindowHarness> connected() {
        // Listing once here gives tableNames, selectTables and clickTable an up-to-date list to
        // work on.
        auto harness = test::WindowHarness::loadedOn(fixture_->connectionString());
        harness->listTablesAndViews();
        return harness;
    }
    static QString status(test::WindowHarness& harness) {
        // Index 3 is the panel where the drop test expects the count of statements run.
        return harness.window.statusPanels().panelText(3);
    }
    // The messages shown, but for the questions asked before a command.
    static QString messages(test::WindowHarness& harness) {
        QStringList texts;
        // Only prompts with the Ok button alone are kept, which leaves out the confirmations the
        // tests answer beforehand; an empty result is how the tests assert that no error was
        // shown.
        for (const auto& call : harness.prompts.callsOf(Kind::Message)) {
            if (call.buttons == platform::MessageButtons::Ok) {
                texts << call.text;
            }
        }
        return texts.join(QLatin1Char('\n'));
    }

private slots:
    // As a private slot named cleanup, QTest runs this after each test function and data row, so
    // every row connects to a freshly seeded server.
    void cleanup() { fixture_.reset(); }

    void emptiesAndDropsTablesAndViews_data() { servers(); }
    void emptiesAndDropsTablesAndViews() {
        QFETCH(QString, server);
        QFETCH(QString, table);
        if (!start(server)) {
            QSKIP(qPrintable(fixture_->unavailableReason()));
        }
        QVERIFY(fixture_->isValid());
        auto harness = connected();
        QCOMPARE(harness->tableNames(), (QStringList{kOddTable, kOddView}));

        // The confirmation answer is queued before the click, because the command asks before it
        // runs.
        harness->selectTables({kOddTable});
        harness->prompts.answerMessage(MessageAnswer::Ok);
        harness->ui().cdEmptyTable->click();
        // Empty Table writes the separator and a delete with the table quoted in the server's
        // dialect; the fixture's own count then shows that both seeded rows are gone.
        QCOMPARE(harness->outputText(), QStringLiteral("**\r\ndelete from ") + table);
        QCOMPARE(fixture_->rows(QStringLiteral("SELECT count(*) FROM ") + table),
                 QStringLiteral("0"));

        // The list is read again, and the view is selected before the table, so one Drop Objects
        // removes both objects.
        harness->listTablesAndViews();
        harness->selectTables({kOddView, kOddTable});
        harness->prompts.answerMessage(MessageAnswer::Ok);
        harness->ui().CdDropObject->click();
        QCOMPARE(messages(*harness), QString());
        // The status text is compared exactly as the window writes it, one statement per dropped
        // object.
        QCOMPARE(status(*harness), QStringLiteral("2 Statements Succssfull"));
        QVERIFY(harness->tableNames().isEmpty());
        // information_schema.tables lists views as well as tables, so a count of 0 in the test's
        // schema (database() on MariaDB, 'public' on PostgreSQL) means both objects are gone.
        QCOMPARE(fixture_->rows(QStringLiteral("SELECT count(*) FROM information_schema.tables"
                                               " WHERE table_schema = ") +
                                (server == QLatin1String("MariaDB") ? QStringLiteral("database()")
                                                                    : QStringLiteral("'public'"))),
                 QStringLiteral("0"));
    }

    // Every table is listed as the catalogue names it, with characters a driver misreads
    // (MariaDB's gives too short a length for U+00D8 to U+00DB), and Drop Objects drops the
    // very table listed.
    void listsAndDropsTablesAsTheCatalogueNamesThem_data() { servers(); }
    void listsAndDropsTablesAsTheCatalogueNamesThem() {
        QFETCH(QString, server);
        const bool mariadb = server == QLatin1String("MariaDB");
        // Each name mixes letters from U+00D8 to U+00DB, and "Ú" is a prefix of several of the
        // others.
        const QStringList names = {"Ú", "Úx", "ÚaÚb", "ÚÚÚÚ", "Øre", "Ùa Û"};
        QString sql;
        for (const QString& name : names) {
            // For example, "Úx" becomes `Úx` on MariaDB and "Úx" on PostgreSQL.
            sql += QStringLiteral("CREATE TABLE %1 (id int);")
                       .arg(mariadb ? QLatin1Char('`') + name + QLatin1Char('`')
                                    : QLatin1Char('"') + name + QLatin1Char('"'));
        }
        // This test builds its own seed instead of calling start, so the odd table and view are
        // absent.
        fixture_ = test::serverFixture(server, sql);
        if (!fixture_->isAvailable()) {
            QSKIP(qPrintable(fixture_->unavailableReason()));
        }
        QVERIFY(fixture_->isValid());
        const QString catalogue =
            QStringLiteral(
                "SELECT table_name FROM information_schema.tables WHERE table_schema = ") +
            (mariadb ? QStringLiteral("database()") : QStringLiteral("'public'"));
        // The fixture's rows come joined by newlines; sorting both the catalogue rows and the
        // listed names makes the comparison independent of their order.
        const auto held = [&] {
            QStringList tables = fixture_->rows(catalogue).split(QLatin1Char('\n'));
            tables.sort();
            return tables;
        };
        const auto listed = [](test::WindowHarness& harness) {
            QStringList tables = harness.tableNames();
            tables.sort();
            return tables;
        };
        QStringList expected = names;
        expected.sort();
        // The catalogue is checked first, so a mismatch in the window's list cannot come from the
        // seed.
        QCOMPARE(held(), expected);
        auto harness = connected();
        QCOMPARE(listed(*harness), expected);

        // Dropping "Úx" alone, then checking both the catalogue and the list, shows the statement
        // named exactly that table and not a neighbour such as "Ú".
        harness->selectTables({"Úx"});
        harness->prompts.answerMessage(MessageAnswer::Ok);
        harness->ui().CdDropObject->click();
        QCOMPARE(messages(*harness), QString());
        expected.removeOne(QStringLiteral("Úx"));
        QCOMPARE(held(), expected);
        QCOMPARE(listed(*harness), expected);
    }

    void dropsColumnsWithOddNames_data() { servers(); }
    void dropsColumnsWithOddNames() {
        QFETCH(QString, server);
        QFETCH(QString, table);
        if (!start(server)) {
            QSKIP(qPrintable(fixture_->unavailableReason()));
        }
        QVERIFY(fixture_->isValid());
        auto harness = connected();
        harness->clickTable(kOddTable);
        // One column holds an apostrophe and one a backtick, so each dialect has exactly one
        // character to double.
        harness->selectFields({"it's", "back`tick"});
        harness->prompts.answerMessage(MessageAnswer::Ok);
        harness->ui().cdDropCol->click();
        const bool mariadb = server == QLatin1String("MariaDB");
        // Both drops go out in one Alter Table: back`tick becomes `back``tick` on MariaDB but
        // stays as is inside PostgreSQL's double quotes, and the apostrophe is never doubled.
        QCOMPARE(
            harness->outputText(),
            QStringLiteral("\r\n Alter Table ") + table +
                (mariadb ? QStringLiteral(" Drop Column `it's`, Drop Column `back``tick`")
                         : QStringLiteral(" Drop Column \"it's\", Drop Column \"back`tick\"")));
        QCOMPARE(messages(*harness), QString());
        // The remaining fields keep table order, with the columns on either side of the dropped
        // ones still present.
        QCOMPARE(harness->fieldNames(), (QStringList{"id", "first name", "order"}));
    }

    // Each type of the add-column dialog as MariaDB reads it, under a name that needs quoting,
    // and the fill of the rows already there.
    void addsAColumnOfEachTypeOnMariaDb_data() {
        // "sent" is the type text in the generated statement; "stored" is the type MariaDB
        // reports, then the new column's value in each of the two seeded rows, quoted and ordered
        // by id.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("stored");  // the column's type, then its values
        QTest::newRow("Numeric") << "Numeric"
                                 << "double"
                                 << "double|'0','0'";
        QTest::newRow("Currency") << "Currency"
                                  << "decimal(19,4)"
                                  << "decimal(19,4)|'0.0000','0.0000'";
        // DateTime and Boolean leave the existing rows NULL, while the numeric and string types
        // fill them with 0 or a blank.
        QTest::newRow("DateTime") << "DateTime"
                                  << "datetime"
                                  << "datetime|NULL,NULL";
        QTest::newRow("String(50)") << "String(50)"
                                    << "varchar(50)"
                                    << "varchar(50)|' ',' '";
        // The type is sent as Boolean, and MariaDB stores it as tinyint(1).
        QTest::newRow("Boolean") << "Boolean"
                                 << "Boolean"
                                 << "tinyint(1)|NULL,NULL";
        // The integer types report display widths, int(11) and smallint(6).
        QTest::newRow("Long Integer") << "Long Integer"
                                      << "int"
                                      << "int(11)|'0','0'";
        QTest::newRow("Integer") << "Integer"
                                 << "smallint"
                                 << "smallint(6)|'0','0'";
    }
    void addsAColumnOfEachTypeOnMariaDb() {
        QFETCH(QString, type);
        QFETCH(QString, sent);
        QFETCH(QString, stored);
        if (!start(QStringLiteral("MariaDB"))) {
            QSKIP(qPrintable(fixture_->unavailableReason()));
        }
        QVERIFY(fixture_->isValid());
        auto harness = connected();
        harness->clickTable(kOddTable);
        // The handler must be registered before the click; when the dialog opens it picks the type
        // by its combo text, types a name that contains a backtick, and accepts with Return.
        harness->prompts.answerDialog([&](QDialog& dialog) {
            dialog.findChild<QComboBox*>(QStringLiteral("cbType"))->setCurrentText(type);
            QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("txValue")),
                             QStringLiteral("new `x`"));
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        harness->ui().cdNewField->click();

        // The check is on the statement's start because more output may follow its line break;
        // QVERIFY2 prints the whole output on failure, and two blanks separate the quoted name
        // from the type.
        QVERIFY2(harness->outputText().startsWith(
                     QStringLiteral("**\r\nAlter Table `it's \"odd\" ``t``` Add Column "
                                    "`new ``x```  ") +
                     sent + QStringLiteral("\r\n")),
                 qPrintable(harness->outputText()));
        QCOMPARE(messages(*harness), QString());
        QVERIFY(harness->fieldNames().contains(QStringLiteral("new `x`")));
        // MariaDB's quote() writes NULL as the bare word, so for two rows the Currency case reads
        // decimal(19,4)|'0.0000','0.0000'.
        QCOMPARE(fixture_->rows(QStringLiteral(
                     "SELECT concat(column_type, '|', (SELECT group_concat(quote(`new ``x```)"
                     " ORDER BY id) FROM `it's \"odd\" ``t```)) FROM information_schema.columns"
                     " WHERE table_schema = database() AND column_name = 'new `x`'")),
                 stored);
    }

    // Empty Table, Drop Cols and Add a field change tables: on a view, whose rows are those of
    // the table behind it where the DBMS lets a view be written, they say so and send nothing.
    void leavesViewsToTheTableCommands_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("table");  // the odd table as statements write it
        // The SQLite row is added first, and servers() then appends the two server rows.
        QTest::newRow("SQLite") << "SQLite"
                                << "\"it's \"\"odd\"\" `t`\"";
        servers();
    }
    void leavesViewsToTheTableCommands() {
        QFETCH(QString, server);
        QFETCH(QString, table);
        // sqlite stays null for the server rows, and the rows lambda chooses its query path by
        // that.
        std::unique_ptr<test::SqliteFixture> sqlite;
        QString connection;
        QString database;
        if (server == QLatin1String("SQLite")) {
            // SQLite gets the same odd table with two rows and a view that reads it, so a written
            // view would change those rows.
            sqlite = std::make_unique<test::SqliteFixture>(
                QStringLiteral("CREATE TABLE ") + table +
                QStringLiteral(" (id integer PRIMARY KEY, \"first name\" text);"
                               "INSERT INTO ") +
                table +
                QStringLiteral(" VALUES (1, 'a'), (2, 'c');"
                               "CREATE VIEW \"v odd\" AS SELECT id, \"first name\" FROM ") +
                table + QLatin1Char(';'));
            connection = sqlite->connectionString();
            database = sqlite->path();
        } else {
            if (!start(server)) {
                QSKIP(qPrintable(fixture_->unavailableReason()));
            }
            QVERIFY(fixture_->isValid());
            connection = fixture_->connectionString();
            // The refusal messages name the database as "name on host:port", built here from the
            // connection string's Server and Port values.
            database = fixture_->databaseName() + QStringLiteral(" on ") +
                       db::connectionStringValue(connection, QStringLiteral("Server")) +
                       QLatin1Char(':') +
                       db::connectionStringValue(connection, QStringLiteral("Port"));
        }
        const auto rows = [&] {
            const QString count = QStringLiteral("SELECT count(*) FROM ") + table;
            // SQLite's run needs the closing semicolon and returns text that has to be trimmed.
            return sqlite ? sqlite->run(count + QLatin1Char(';')).trimmed() : fixture_->rows(count);
        };
        auto harness = test::WindowHarness::loadedOn(connection);
        harness->listTablesAndViews();
        QCOMPARE(harness->state().databaseName, database);
        // Opening the view and selecting its first field gives Drop Cols a selection to act on.
        harness->clickTable(kOddView);
        const QStringList fields = harness->fieldNames();
        harness->selectFields({fields.value(0)});

        // No answers are queued before these three clicks, so each command has to refuse with a
        // message instead of asking for confirmation.
        harness->ui().cdEmptyTable->click();
        harness->ui().cdDropCol->click();
        harness->ui().cdNewField->click();
        const QString refused =
            QStringLiteral("The view v odd in ") + database + QStringLiteral(" is not a table: ");
        const auto told = harness->prompts.callsOf(Kind::Message);
        // Exactly three messages, one refusal per command, with no confirmation among them.
        QCOMPARE(told.size(), 3);
        QCOMPARE(told.at(0).text, refused + QStringLiteral("Empty Table empties tables only, so "
                                                           "nothing was changed.\r\n\r\nDrop "
                                                           "Objects drops a view itself."));
        QVERIFY(told.at(1).text.startsWith(refused + QStringLiteral("Drop Cols drops")));
        QVERIFY(told.at(2).text.startsWith(refused + QStringLiteral("Add a field adds")));
        // An empty output pane, an unchanged row count and unchanged fields show that nothing
        // reached the database.
        QCOMPARE(harness->outputText(), QString());
        QCOMPARE(rows(), QStringLiteral("2"));
        QCOMPARE(harness->fieldNames(), fields);

        // A table among the selected views leaves nothing emptied either.
        harness->selectTables({kOddTable, kOddView});
        harness->ui().cdEmptyTable->click();
        // Selecting the table first and the view second still refuses as a whole, with one more
        // message and both rows kept.
        QCOMPARE(harness->prompts.callsOf(Kind::Message).size(), 4);
        QCOMPARE(rows(), QStringLiteral("2"));
        QVERIFY(harness->prompts.allAnswered());
    }

    // The definition is what the server's own client shows for the table and the view.
    void showsTheDefinitionAsTheServerTellsIt() {
        if (!start(QStringLiteral("MariaDB"))) {
            QSKIP(qPrintable(fixture_->unavailableReason()));
        }
        QVERIFY(fixture_->isValid());
        auto harness = connected();
        // Joins cells with "|" and rows with newlines, the same shape as the fixture's rows, so
        // the grid can be compared with the server's own output.
        const auto grid = [&harness] {
            QStringList rows;
            for (int row = 0; row < harness->window.resultView().model().rowCount(); ++row) {
                rows << harness->gridRow(row).join(QLatin1Char('|'));
            }
            return rows.join(QLatin1Char('\n'));
        };
        harness->clickTable(kOddTable);
        harness->ui().cdObjDefn->click();
        QCOMPARE(messages(*harness), QString());
        // Five rows, one for each column of the odd table.
        QCOMPARE(harness->window.resultView().model().rowCount(), 5);
        // The table's definition must match SHOW COLUMNS row for row.
        QCOMPARE(grid(), fixture_->rows(QStringLiteral("SHOW COLUMNS FROM `it's \"odd\" ``t```")));

        harness->clickTable(kOddView);
        harness->ui().cdObjDefn->click();
        QCOMPARE(messages(*harness), QString());
        // The view's definition must match SHOW CREATE VIEW.
        QCOMPARE(grid(), fixture_->rows(QStringLiteral("SHOW CREATE VIEW `v odd`")));
    }
};

TABRIX_TEST_CLASS(TestServerSchema)
#include "tst_serverschema.moc"
