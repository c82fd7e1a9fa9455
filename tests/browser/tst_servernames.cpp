#include <QListWidget>
#include <QTest>

#include "platform/textpane.h"
#include "runner/resultview.h"
#include "support/serverfixture.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using Kind = test::ScriptedPrompts::Kind;
using platform::TextPane;

namespace {

// A table and a view whose names hold a blank, single and double quotes and a backtick, with
// columns named by a blank, a quote, a backtick, a reserved word and a letter beyond ASCII.
const QString kPostgresOdd = QStringLiteral(
    "CREATE TABLE \"it's \"\"odd\"\" `t`\" (id integer, \"first name\" text, \"order\" integer,"
    " \"it's\" text, \"say \"\"hi\"\"\" text, \"back`tick\" integer, \"Zoë\" text);"
    "INSERT INTO \"it's \"\"odd\"\" `t`\" VALUES (1, 'Ann Lee', 3, 'O''Neil', 'x \"y\"', 7,"
    " 'Zoë 😀'), (2, 'C:\\new', 4, 'it''s', '**', 8, 'ü');"
    "CREATE VIEW \"v odd\" AS SELECT id, \"first name\" FROM \"it's \"\"odd\"\" `t`\";");
const QString kMariaDbOdd = QStringLiteral(
    "CREATE TABLE `it's \"odd\" ``t``` (id int, `first name` text, `order` int, `it's` text,"
    " `say \"hi\"` text, `back``tick` int, `Zoë` text);"
    "INSERT INTO `it's \"odd\" ``t``` VALUES (1, 'Ann Lee', 3, 'O''Neil', 'x \"y\"', 7,"
    " 'Zoë 😀'), (2, 'C:\\\\new', 4, 'it''s', '**', 8, 'ü');"
    "CREATE VIEW `v odd` AS SELECT id, `first name` FROM `it's \"odd\" ``t```;");

const QString kOddTable = QStringLiteral("it's \"odd\" `t`");
const QStringList kOddColumns = {"id",         "first name", "order", "it's",
                                 "say \"hi\"", "back`tick",  "Zoë"};

QString oddFixtureSql(const QString& server) {
    return server == QLatin1String("MariaDB") ? kMariaDbOdd : kPostgresOdd;
}

}  // namespace

// Odd names on the database servers, through the table list, Build select and RUN, and the
// table SELECT, with the values compared to what the server's own client reads.
class TestServerNames : public QObject {
    Q_OBJECT

    static void servers() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("select");  // what Build select writes
        QTest::addColumn<QString>("rows");    // the table's rows as the client reads them
        QTest::newRow("PostgreSQL")
            << "PostgreSQL"
            << "Select id, \"first name\", \"order\", \"it's\", \"say \"\"hi\"\"\", "
               "\"back`tick\", \"Zoë\" from \"it's \"\"odd\"\" `t`\""
            << "SELECT * FROM \"it's \"\"odd\"\" `t`\" ORDER BY id";
        QTest::newRow("MariaDB") << "MariaDB"
                                 << "Select `id`, `first name`, `order`, `it's`, `say \"hi\"`, "
                                    "`back``tick`, `Zoë` from `it's \"odd\" ``t```"
                                 << "SELECT * FROM `it's \"odd\" ``t``` ORDER BY id";
    }

    // The grid's rows, sorted, each as the client prints one: values joined by "|".
    static QString gridRows(test::WindowHarness& harness) {
        QStringList rows;
        for (int row = 0; row < harness.window.resultView().model().rowCount(); ++row) {
            rows << harness.gridRow(row).join(QLatin1Char('|'));
        }
        rows.sort();
        return rows.join(QLatin1Char('\n'));
    }

private slots:
    void buildsAndRunsASelectOfOddNames_data() { servers(); }
    void buildsAndRunsASelectOfOddNames() {
        QFETCH(QString, server);
        QFETCH(QString, select);
        QFETCH(QString, rows);
        const auto fixture = test::serverFixture(server, oddFixtureSql(server));
        if (!fixture->isAvailable()) {
            QSKIP(qPrintable(fixture->unavailableReason()));
        }
        QVERIFY(fixture->isValid());
        auto harness = test::WindowHarness::loadedOn(fixture->connectionString());
        harness->ui().CdDisConnect->click();
        harness->clickTable(kOddTable);
        QCOMPARE(harness->fieldNames(), kOddColumns);
        harness->selectFields(kOddColumns);
        TextPane out(harness->ui().txOut);
        harness->ui().cdBldSel_Fields->click();
        QCOMPARE(out.text().trimmed(), select);

        harness->ui().cdExecQry->click();
        QVERIFY2(harness->prompts.callsOf(Kind::Message).isEmpty(),
                 qPrintable(harness->prompts.callsOf(Kind::Message).value(0).text));
        QCOMPARE(harness->ui().lblRecCount->text(), QStringLiteral("2"));
        const QString read = fixture->rows(rows);
        QVERIFY2(read.contains(QStringLiteral("C:\\new")), qPrintable(read));
        QCOMPARE(gridRows(*harness), read);

        // The SELECT of the whole table, run on its own.
        out.setText(QString());
        harness->ui().cdBldSel_Table->click();
        QVERIFY(out.selText().startsWith(QStringLiteral("Select ")));
        harness->ui().cdExecQry->click();
        QVERIFY(harness->prompts.callsOf(Kind::Message).isEmpty());
        QCOMPARE(gridRows(*harness), read);
    }

    // Another database on the same server lends the list none of its tables, and every
    // listed name opens with a click.
    void listsTheTablesOfTheConnectedDatabaseOnly_data() { servers(); }
    void listsTheTablesOfTheConnectedDatabaseOnly() {
        QFETCH(QString, server);
        const auto fixture = test::serverFixture(server, oddFixtureSql(server));
        if (!fixture->isAvailable()) {
            QSKIP(qPrintable(fixture->unavailableReason()));
        }
        const auto neighbour =
            test::serverFixture(server, QStringLiteral("CREATE TABLE elsewhere (a integer);"
                                                       "CREATE VIEW also_elsewhere AS SELECT a"
                                                       " FROM elsewhere;"));
        QVERIFY(fixture->isValid() && neighbour->isValid());
        auto harness = test::WindowHarness::loadedOn(fixture->connectionString());
        harness->listTablesAndViews();
        QCOMPARE(harness->tableNames(), (QStringList{kOddTable, "v odd"}));
        for (const QString& name : harness->tableNames()) {
            harness->clickTable(name);
            QCOMPARE(harness->ui().txSelTable->text(), name);
            QVERIFY2(!harness->fieldNames().isEmpty(), qPrintable(name));
        }
        QVERIFY(harness->prompts.callsOf(Kind::Message).isEmpty());
    }

    // A MariaDB login that chose no database lists every user database's tables, each with
    // its database, so that a click opens it.
    void listsEveryDatabaseWithoutACurrentOne() {
        const auto fixture = test::serverFixture(QStringLiteral("MariaDB"), kMariaDbOdd);
        if (!fixture->isAvailable()) {
            QSKIP(qPrintable(fixture->unavailableReason()));
        }
        QVERIFY(fixture->isValid());
        QString connection = fixture->connectionString();
        connection.remove(QStringLiteral("Database=") + fixture->databaseName() + QLatin1Char(';'));
        auto harness = test::WindowHarness::loadedOn(connection);
        harness->listTablesAndViews();
        const QString database = QLatin1Char('`') + fixture->databaseName() + QLatin1Char('`');
        const QString table = database + QStringLiteral(".`it's \"odd\" ``t```");
        const QStringList names = harness->tableNames();
        QVERIFY2(names.contains(table) && names.contains(database + QStringLiteral(".`v odd`")),
                 qPrintable(names.join(QLatin1Char('\n'))));
        for (const QString& name : names) {
            QVERIFY2(!name.startsWith(QLatin1String("`mysql`.")) &&
                         !name.startsWith(QLatin1String("`performance_schema`.")),
                     qPrintable(name));
        }
        harness->clickTable(table);
        QCOMPARE(harness->fieldNames(), kOddColumns);
        harness->ui().cdDataview->click();
        QCOMPARE(harness->ui().lblRecCount->text(), QStringLiteral("2"));
        QVERIFY(harness->prompts.callsOf(Kind::Message).isEmpty());
    }
};

TABRIX_TEST_CLASS(TestServerNames)
#include "tst_servernames.moc"
