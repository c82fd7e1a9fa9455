#include <QSignalSpy>
#include <QTest>

#include "db/connection.h"
#include "platform/codeeditor.h"
#include "platform/textpane.h"
#include "runner/completion.h"
#include "runner/sqlcompleter.h"
#include "support/serverfixture.h"
#include "support/sqlitefixture.h"
#include "support/testenvironment.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using browser::IdentifierStyle;
using browser::NameQuotes;
using runner::SqlReading;

Q_DECLARE_METATYPE(browser::IdentifierStyle)

namespace {

const runner::CompletionCatalog& catalog() {
    static const runner::CompletionCatalog kCatalog(
        {{QStringLiteral("Customer"), false, {"Id", "Name", "City"}},
         {QStringLiteral("invoice"), false, {"InvoiceId", "CustomerId", "Total"}},
         {QStringLiteral("Order Lines"), false, {"Line", "Qty", "Unit Price"}},
         {QStringLiteral("sales.Region"), true, {"RegionId"}}},
        runner::completionKeywords(QStringLiteral("PRAGMA")));
    return kCatalog;
}

const SqlReading kSqlite{db::Dbms::Sqlite, db::Backslash::Plain};
const IdentifierStyle kQuotes{NameQuotes::DoubleQuotes, false, {}};

}  // namespace

// Completion in the output pane: what is offered where, from a catalogue read in the
// background.
class TestCompletion : public QObject {
    Q_OBJECT

private slots:
    // "|" marks the caret.
    void offersWhatFitsTheCaret_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<IdentifierStyle>("style");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("inserted");
        QTest::addColumn<int>("wordLength");

        QTest::newRow("a table after FROM")
            << "select * from cu|" << kQuotes << QStringList{"Customer"} << QStringList{"Customer"}
            << 2;
        QTest::newRow("every table after FROM, quoted where needed")
            << "select * from |" << kQuotes
            << QStringList{"Customer", "invoice", "Order Lines", "sales.Region"}
            << QStringList{"Customer", "invoice", "\"Order Lines\"", "sales.Region"} << 0;
        QTest::newRow("after a comma of a FROM list")
            << "select * from Customer c, In|" << kQuotes << QStringList{"invoice"}
            << QStringList{"invoice"} << 2;
        QTest::newRow("an alias's columns")
            << "select c.| from Customer c join invoice i on i.CustomerId = c.Id" << kQuotes
            << QStringList{"City", "Id", "Name"} << QStringList{"City", "Id", "Name"} << 0;
        QTest::newRow("an alias named after AS, the word begun")
            << "select i.t| from Customer as c join invoice as i" << kQuotes << QStringList{"Total"}
            << QStringList{"Total"} << 1;
        QTest::newRow("a quoted table's columns")
            << "select ol.U| from \"Order Lines\" ol" << kQuotes << QStringList{"Unit Price"}
            << QStringList{"\"Unit Price\""} << 1;
        QTest::newRow("a table named without an alias")
            << "select * from Customer where customer.N|" << kQuotes << QStringList{"Name"}
            << QStringList{"Name"} << 1;
        QTest::newRow("a schema's tables") << "select * from sales.|" << kQuotes
                                           << QStringList{"Region"} << QStringList{"Region"} << 0;
        QTest::newRow("columns of the statement's tables, tables and keywords")
            << "select n| from Customer" << kQuotes
            << QStringList{"Name", "NATURAL", "NOT", "NULL", "NULLIF", "NUMERIC"}
            << QStringList{"Name", "NATURAL", "NOT", "NULL", "NULLIF", "NUMERIC"} << 1;
        QTest::newRow("the driver's keywords")
            << "PRA|" << kQuotes << QStringList{"PRAGMA"} << QStringList{"PRAGMA"} << 3;
        QTest::newRow("within a quoted name")
            << "select * from \"Ord|" << kQuotes << QStringList{"Order Lines"}
            << QStringList{"\"Order Lines\""} << 4;
        QTest::newRow("the statement after a semicolon")
            << "select * from Customer c; select c.| from invoice c" << kQuotes
            << QStringList{"CustomerId", "InvoiceId", "Total"}
            << QStringList{"CustomerId", "InvoiceId", "Total"} << 0;
        QTest::newRow("the statement after a separator")
            << "select * from Customer c\r\n**\r\nselect c.| from invoice c" << kQuotes
            << QStringList{"CustomerId", "InvoiceId", "Total"}
            << QStringList{"CustomerId", "InvoiceId", "Total"} << 0;
        QTest::newRow("PostgreSQL quotes names with capitals")
            << "select * from c|" << IdentifierStyle{NameQuotes::DoubleQuotes, true, {}}
            << QStringList{"Customer"} << QStringList{"\"Customer\""} << 1;
        QTest::newRow("MySQL quotes every name")
            << "select * from i|" << IdentifierStyle{NameQuotes::Backticks, false, {}}
            << QStringList{"invoice"} << QStringList{"`invoice`"} << 1;
        QTest::newRow("nothing in a literal")
            << "select 'Cu|" << kQuotes << QStringList{} << QStringList{} << 0;
        QTest::newRow("nothing in a comment")
            << "select 1 -- from Cu|" << kQuotes << QStringList{} << QStringList{} << 0;
        QTest::newRow("nothing unknown") << "select * from Customer c where c.Zz|" << kQuotes
                                         << QStringList{} << QStringList{} << 0;
    }
    void offersWhatFitsTheCaret() {
        QFETCH(QString, text);
        QFETCH(IdentifierStyle, style);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, inserted);
        QFETCH(int, wordLength);
        const qsizetype caret = text.indexOf(QLatin1Char('|'));
        const platform::CompletionList list =
            runner::completionsAt(&catalog(), QStringView(text).left(caret),
                                  QStringView(text).mid(caret + 1), kSqlite, style);
        QCOMPARE(list.shown, shown);
        QCOMPARE(list.inserted, inserted);
        if (!shown.isEmpty()) {
            QCOMPARE(list.wordLength, wordLength);
        }
    }

    void offersKeywordsBeforeTheCatalogueIsRead() {
        const platform::CompletionList list =
            runner::completionsAt(nullptr, u"sel", u"", kSqlite, kQuotes);
        QCOMPARE(list.shown, QStringList{"SELECT"});
    }

    // Each DBMS's catalogue, through its driver: tables and views with their columns.
    void readsTheCatalogueOfEachDbms_data() {
        QTest::addColumn<QString>("dbms");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("kind");
        QTest::newRow("SQLite") << "SQLite"
                                << "create table Customer (Id integer, \"Full Name\" text);"
                                   "create view v as select Id from Customer;"
                                << 1;
        QTest::newRow("PostgreSQL") << "PostgreSQL"
                                    << "create table \"Customer\" (\"Id\" int, \"Full Name\" text);"
                                       "create view v as select \"Id\" from \"Customer\";"
                                    << 1;
        QTest::newRow("MariaDB") << "MariaDB"
                                 << "create table Customer (Id int, `Full Name` text);"
                                    "create view v as select Id from Customer;"
                                 << 1;
    }
    void readsTheCatalogueOfEachDbms() {
        QFETCH(QString, dbms);
        QFETCH(QString, sql);
        QFETCH(int, kind);
        std::unique_ptr<test::SqliteFixture> file;
        std::unique_ptr<test::ServerFixture> server;
        QString connectionString;
        if (dbms == QLatin1String("SQLite")) {
            file = std::make_unique<test::SqliteFixture>(sql);
            connectionString = file->connectionString();
        } else {
            server = test::serverFixture(dbms, sql);
            if (!server->isAvailable()) {
                QSKIP(qPrintable(server->unavailableReason()));
            }
            connectionString = server->connectionString();
        }
        db::DbError error;
        const auto connection = db::Connection::open(connectionString, &error);
        QVERIFY2(connection, qPrintable(error.message));
        const auto read = runner::readCompletionCatalog(*connection, kind, nullptr);
        QVERIFY(read);
        QStringList names;
        for (const runner::CompletionTable& table : read->tables()) {
            names << table.name;
        }
        QCOMPARE(names, (QStringList{"Customer", "v"}));
        QCOMPARE(read->find(QStringLiteral("customer"))->columns, (QStringList{"Id", "Full Name"}));
        QCOMPARE(read->find(QStringLiteral("v"))->columns, QStringList{"Id"});
        QVERIFY(read->keywords().contains(QStringLiteral("SELECT")));
    }

    // mdbtools lists no columns for a pattern: they are read table by table.
    void readsTheCatalogueOfAnAccessFile() {
        const QString nwind = test::accessFixture(QStringLiteral("nwind.mdb"));
        if (nwind.isEmpty()) {
            QSKIP("the Access sample files (../shared/fixtures) are absent");
        }
        db::DbError error;
        const auto connection = db::Connection::open(
            QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};DBQ=") + nwind, &error);
        QVERIFY2(connection, qPrintable(error.message));
        const auto read = runner::readCompletionCatalog(*connection, 0, nullptr);
        QVERIFY(read);
        QVERIFY(read->find(QStringLiteral("MSysObjects")) == nullptr);
        const runner::CompletionTable* customers = read->find(QStringLiteral("Customers"));
        QVERIFY(customers);
        QCOMPARE(customers->columns.mid(0, 3),
                 (QStringList{"CustomerID", "CompanyName", "ContactName"}));
    }

    // In a window: the catalogue is read on a connection of its own, typing offers its names,
    // and Enter takes the one chosen.
    void completesInTheOutputPane() {
        test::SqliteFixture file(
            QStringLiteral("create table Customer (Id integer, \"Full Name\" text);"
                           "create table Customs (Code text);"));
        auto harness = test::WindowHarness::loadedOn(file.connectionString());
        harness->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&harness->window));
        platform::CodeEditor* txOut = harness->ui().txOut;
        QSignalSpy read(&harness->window.completer(), &runner::SqlCompleter::catalogRead);
        txOut->setFocus();
        QVERIFY(read.wait(10000));
        QVERIFY(harness->window.completer().catalog());

        platform::TextPane pane(txOut);
        QTest::keyClicks(txOut, QStringLiteral("select c."));
        QVERIFY(!txOut->isCompletionShown());
        QTest::keyClicks(txOut, QStringLiteral("F from Customer c"));
        pane.setSelStart(10);
        QTest::keyClick(txOut, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(txOut->isCompletionShown());
        QTest::keyClick(txOut, Qt::Key_Return);
        QCOMPARE(pane.text(), QStringLiteral("select c.\"Full Name\" from Customer c"));

        pane.setText(QString());
        QTest::keyClicks(txOut, QStringLiteral("select * from Cu"));
        QVERIFY(txOut->isCompletionShown());
        QTest::keyClicks(txOut, QStringLiteral("stoms"));
        QTest::keyClick(txOut, Qt::Key_Tab);
        QCOMPARE(pane.text(), QStringLiteral("select * from Customs"));

        // Turned off, typing offers nothing; Ctrl+Space still does.
        txOut->setCompletesWhileTyping(false);
        pane.setText(QString());
        QTest::keyClicks(txOut, QStringLiteral("select * from Cu"));
        QVERIFY(!txOut->isCompletionShown());
        QTest::keyClick(txOut, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(txOut->isCompletionShown());
        txOut->setCompletesWhileTyping(true);
    }
};

TABRIX_TEST_CLASS(TestCompletion)
#include "tst_completion.moc"
