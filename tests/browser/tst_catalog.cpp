#include <QTest>

#include "browser/catalog.h"
#include "browser/identifiers.h"
#include "browser/paneops.h"
#include "db/rowset.h"
#include "support/testregistry.h"

using namespace tabrix;
using browser::CatalogEntry;

namespace {

// MSysObjects as an Access file has it: name, type, flags.
std::shared_ptr<db::RowSet> msysObjects() {
    db::Columns columns;
    for (const char* name : {"Name", "Type", "Flags"}) {
        db::Column column;
        column.name = QString::fromLatin1(name);
        columns << column;
    }
    auto rows = std::make_shared<db::RowSet>(columns);
    const struct {
        const char* name;
        int type;
        qint64 flags;
    } objects[] = {{"Orders", 1, 0},        {"MSysObjects", 1, -2147483648LL},
                   {"Umsätze", 1, 0},       {"Sales by Year", 5, 0},
                   {"Order Details", 1, 0}, {"alphabetical list", 5, 8},
                   {"~sq_hidden", 5, -1},   {"Forms", 3, 0}};
    for (const auto& object : objects) {
        rows->startRow();
        rows->setText(0, QString::fromUtf8(object.name));
        rows->setInteger(1, object.type);
        rows->setInteger(2, object.flags);
    }
    return rows;
}

// SQLTables rows of a PostgreSQL database: catalogue, schema, name, type, remarks.
std::shared_ptr<db::RowSet> pgTables() {
    db::Columns columns;
    for (const char* name : {"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "TABLE_TYPE", "REMARKS"}) {
        db::Column column;
        column.name = QString::fromLatin1(name);
        columns << column;
    }
    auto rows = std::make_shared<db::RowSet>(columns);
    const char* tables[][3] = {{"public", "regions", "TABLE"},      {"sales", "regions", "TABLE"},
                               {"hr", "OrderLines", "TABLE"},       {"public", "Big View", "VIEW"},
                               {"pg_catalog", "pg_class", "TABLE"}, {"sales", "Q1 sales", "VIEW"},
                               {"my schema", "t", "TABLE"}};
    for (const auto& table : tables) {
        rows->startRow();
        rows->setText(0, QStringLiteral("shop"));
        rows->setText(1, QString::fromUtf8(table[0]));
        rows->setText(2, QString::fromUtf8(table[1]));
        rows->setText(3, QString::fromUtf8(table[2]));
    }
    return rows;
}

QStringList namesOf(const QList<CatalogEntry>& entries) {
    QStringList names;
    for (const CatalogEntry& entry : entries) {
        names << entry.name + QLatin1Char(':') + QString::number(entry.type);
    }
    return names;
}

}  // namespace

// The catalogue queries, their filtering and sorting, names in statements, and field lists.
class TestCatalog : public QObject {
    Q_OBJECT

private slots:
    void writesTheCatalogueQueries_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("query");
        QTest::newRow("tables") << 0 << "Table"
                                << "Select [Name],type From MSysObjects Where Flags >= 0 and "
                                   "Type = 1 Order by [Name]";
        QTest::newRow("queries") << 0 << "Query"
                                 << "Select [Name],type From MSysObjects Where Flags >= 0 and "
                                    "Type = 5 Order by [Name]";
        QTest::newRow("both") << 0 << "Both"
                              << "Select [Name],type From MSysObjects Where Flags >= 0 and "
                                 "(Type = 1 Or TYpe =5) Order by [Name]";
        QTest::newRow("no entry") << 0 << ""
                                  << "Select [Name],type From MSysObjects Where Flags >= 0 and  "
                                     "Order by [Name]";
        QTest::newRow("SQL Server ignores the filter")
            << 2 << "Table"
            << " SELECT [Name],case xtype when 'U' then 1 else 5 end  as [type]  FROM sysobjects  "
               "t where xtype='u' or xtype ='v' and uid =1 order by name ";
    }
    void writesTheCatalogueQueries() {
        QFETCH(int, kind);
        QFETCH(QString, entry);
        QFETCH(QString, query);
        QCOMPARE(browser::catalogQuery(kind, browser::filterText(entry)), query);
    }

    void filtersAndSortsAnAccessCatalogue_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("Table") << "Table"
                               << QStringList{"Order Details:1", "Orders:1", "Umsätze:1"};
        QTest::newRow("Query") << "Query" << QStringList{"alphabetical list:5", "Sales by Year:5"};
        QTest::newRow("Both") << "Both"
                              << QStringList{"alphabetical list:5", "Order Details:1", "Orders:1",
                                             "Sales by Year:5", "Umsätze:1"};
    }
    void filtersAndSortsAnAccessCatalogue() {
        QFETCH(QString, entry);
        QFETCH(QStringList, names);
        QCOMPARE(namesOf(browser::accessCatalogue(*msysObjects(), entry)), names);
    }

    // Tables outside the default schema carry their schema, quoted where needed, and are
    // written into statements as they stand.
    void namesTablesOfOtherSchemas() {
        const browser::IdentifierStyle postgres{false, true};
        const QList<CatalogEntry> entries = browser::standardCatalogue(
            *pgTables(), QStringLiteral("Both"), QStringLiteral("public"), postgres);
        QCOMPARE(namesOf(entries),
                 QStringList({"Big View:5", "regions:1", "hr.\"OrderLines\":1", "\"my schema\".t:1",
                              "sales.\"Q1 sales\":5", "sales.regions:1"}));
        QStringList qualified;
        for (const CatalogEntry& entry : entries) {
            qualified << (entry.qualified ? QStringLiteral("yes") : QStringLiteral("no"));
        }
        QCOMPARE(qualified, QStringList({"no", "no", "yes", "yes", "yes", "yes"}));
    }

    void quotesNamesThatAreNotPlain_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("brackets");
        QTest::addColumn<bool>("foldsToLower");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Cust" << true << false << "Cust";
        QTest::newRow("plain, non-ASCII") << "Umsätze" << false << false << "Umsätze";
        QTest::newRow("blank, Access") << "Order Details" << true << false << "[Order Details]";
        QTest::newRow("blank, SQLite") << "Order Details" << false << false << "\"Order Details\"";
        QTest::newRow("quote doubled") << "it\"s" << false << false << "\"it\"\"s\"";
        QTest::newRow("bracket doubled") << "a]b" << true << false << "[a]]b]";
        QTest::newRow("reserved word") << "Order" << false << false << "\"Order\"";
        QTest::newRow("leading digit") << "1st" << false << false << "\"1st\"";
        QTest::newRow("mixed case, PostgreSQL") << "Orders" << false << true << "\"Orders\"";
        QTest::newRow("lower case, PostgreSQL") << "orders" << false << true << "orders";
        QTest::newRow("no name, Access") << "" << true << false << "";
        QTest::newRow("no name, SQLite") << "" << false << false << "";
    }
    void quotesNamesThatAreNotPlain() {
        QFETCH(QString, name);
        QFETCH(bool, brackets);
        QFETCH(bool, foldsToLower);
        QFETCH(QString, written);
        QCOMPARE(browser::sqlName(name, browser::IdentifierStyle{brackets, foldsToLower}), written);
    }

    // A typed table name that is already written as SQL writes names is used as typed.
    void writesATypedTableName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("brackets");
        QTest::addColumn<QString>("written");
        QTest::newRow("bare") << "Persons" << false << "Persons";
        QTest::newRow("bare with a blank") << "Order Lines" << false << "\"Order Lines\"";
        QTest::newRow("bare with a blank, Access") << "Order Lines" << true << "[Order Lines]";
        QTest::newRow("qualified") << "main.Persons" << false << "main.Persons";
        QTest::newRow("qualified, SQL Server") << "dbo.Customers" << true << "dbo.Customers";
        QTest::newRow("quoted") << "\"Order Lines\"" << false << "\"Order Lines\"";
        QTest::newRow("bracketed") << "[Order Lines]" << true << "[Order Lines]";
        QTest::newRow("back-quoted") << "`Order Lines`" << false << "`Order Lines`";
        QTest::newRow("quoted parts")
            << "\"my schema\".\"a\"\"b\"" << false << "\"my schema\".\"a\"\"b\"";
        QTest::newRow("bracket doubled") << "dbo.[a]]b]" << true << "dbo.[a]]b]";
        QTest::newRow("a quote left open") << "\"Order Lines" << false << "\"\"\"Order Lines\"";
        QTest::newRow("text after a quoted name") << "\"a\"b" << false << "\"\"\"a\"\"b\"";
        QTest::newRow("a dot at the end") << "main." << false << "\"main.\"";
        QTest::newRow("blank in a qualified part") << "my schema.T" << false << "\"my schema.T\"";
        QTest::newRow("empty quotes") << "\"\"" << false << "\"\"\"\"\"\"";
    }
    void writesATypedTableName() {
        QFETCH(QString, typed);
        QFETCH(bool, brackets);
        QFETCH(QString, written);
        QCOMPARE(browser::typedNameSql(typed, browser::IdentifierStyle{brackets, false}), written);
    }

    void joinsTheChosenColumns_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("joined");
        QTest::newRow("comma and blank") << QStringList{"ID", "Name", "City"} << ", "
                                         << "ID, Name, City";
        QTest::newRow("lines") << QStringList{"ID", "Name", "City"} << "\r\n"
                               << "ID\r\nName\r\nCity";
        QTest::newRow("leading empties skipped, later ones kept")
            << QStringList{"", "", "A", "", "B"} << ","
            << "A,,B";
        QTest::newRow("empty list") << QStringList() << ","
                                    << "";
    }
    void joinsTheChosenColumns() {
        QFETCH(QStringList, entries);
        QFETCH(QString, separator);
        QFETCH(QString, joined);
        QCOMPARE(browser::BuildFieldList(entries, separator), joined);
    }
};

TABRIX_TEST_CLASS(TestCatalog)
#include "tst_catalog.moc"
