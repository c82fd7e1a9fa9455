/*
 * Tests the schema browser's catalogue code with QTest. It covers the text of the catalogue
 * queries, which Access objects are listed and in what order, and the entries standardCatalogue
 * makes from SQLTables-like rows of PostgreSQL and MariaDB. It also covers how identifierStyle
 * picks quoting and how sqlName, typedNameSql and BuildFieldList write names. The row sets are
 * built in memory by helper functions, and namesOf flattens entries to "name:type" strings so that
 * a whole result compares as one list. Most tests are data-driven: a _data slot adds rows, and its
 * twin reads each one with QFETCH.
 */
#include <QTest>

#include "browser/catalog.h"
#include "browser/identifiers.h"
#include "browser/paneops.h"
#include "db/rowset.h"
#include "support/testregistry.h"

using namespace tabrix;
using browser::CatalogEntry;
using browser::NameQuotes;

// Lets NameQuotes serve as the type of a QTest data column.
Q_DECLARE_METATYPE(tabrix::browser::NameQuotes)

namespace {

// MSysObjects as an Access file has it: name, type, flags.
std::shared_ptr<db::RowSet> msysObjects() {
    // Only the column names are set, and each object becomes one row through startRow and the
    // three setters. The expected lists show which rows survive: the two rows with negative flags,
    // the type 3 row and MSysModules, whose flags are not negative, appear in none.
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
    } objects[] = {{"Orders", 1, 0},
                   {"MSysObjects", 1, -2147483648LL},
                   {"Umsätze", 1, 0},
                   {"Sales by Year", 5, 0},
                   {"Order Details", 1, 0},
                   {"alphabetical list", 5, 8},
                   {"~sq_hidden", 5, -1},
                   {"Forms", 3, 0},
                   // A system table whose flags do not say so.
                   {"MSysModules", 1, 2}};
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
    // Every row has the catalogue shop and leaves REMARKS unset; the expected lists show VIEW rows
    // as type 5 and TABLE rows as type 1.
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

// SQLTables rows of a MariaDB server whose login chose no database, or "shop": the
// database stands in the catalogue column, the schema is empty.
std::shared_ptr<db::RowSet> mariadbTables() {
    db::Columns columns;
    for (const char* name : {"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "TABLE_TYPE", "REMARKS"}) {
        db::Column column;
        column.name = QString::fromLatin1(name);
        columns << column;
    }
    auto rows = std::make_shared<db::RowSet>(columns);
    const char* tables[][3] = {{"information_schema", "COLUMNS", "SYSTEM VIEW"},
                               {"mysql", "user", "TABLE"},
                               {"other", "elsewhere", "TABLE"},
                               {"performance_schema", "global_status", "TABLE"},
                               {"shop", "Odd `name`", "TABLE"},
                               {"shop", "orders", "TABLE"},
                               {"shop", "big orders", "VIEW"},
                               {"sys", "sys_config", "TABLE"}};
    for (const auto& table : tables) {
        rows->startRow();
        rows->setText(0, QString::fromUtf8(table[0]));
        rows->setText(2, QString::fromUtf8(table[1]));
        rows->setText(3, QString::fromUtf8(table[2]));
    }
    return rows;
}

// The type number rides along, so a table listed as a query fails the comparison too.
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
    // The expected queries are compared as exact text, blanks and letter case included. Kind 0 is
    // Access, and kind 2 is SQL Server, whose query is the same whatever the entry.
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

    // The expected order ignores letter case: "alphabetical list" comes before "Order Details",
    // and "Order Details" before "Orders".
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
        // This is the PostgreSQL style: double quotes, with names folded to lower case.
        const browser::IdentifierStyle postgres{NameQuotes::DoubleQuotes, true, {}};
        const QList<CatalogEntry> entries =
            browser::standardCatalogue(*pgTables(), QStringLiteral("Both"), QStringLiteral("shop"),
                                       QStringLiteral("public"), postgres);
        // The default schema's entries come first and unqualified, and pg_catalog's table is left
        // out; the rest are ordered by schema, then name. OrderLines is quoted because folding
        // would change it, while my schema and Q1 sales are quoted for their blanks.
        QCOMPARE(namesOf(entries),
                 QStringList({"Big View:5", "regions:1", "hr.\"OrderLines\":1", "\"my schema\".t:1",
                              "sales.\"Q1 sales\":5", "sales.regions:1"}));
        // qualified records whether each name carries its schema, one flag per entry in the order
        // above.
        QStringList qualified;
        for (const CatalogEntry& entry : entries) {
            qualified << (entry.qualified ? QStringLiteral("yes") : QStringLiteral("no"));
        }
        QCOMPARE(qualified, QStringList({"no", "no", "yes", "yes", "yes", "yes"}));
    }

    // The connection's quoting, from the driver's quote character and the DBMS's name.
    void quotesNamesAsTheDriverSays_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dbmsName");
        QTest::addColumn<QString>("quote");
        QTest::addColumn<NameQuotes>("quotes");
        QTest::addColumn<bool>("foldsToLower");
        // Kinds 0 and 2 get brackets whatever quote the driver tells. Otherwise the quote decides:
        // a MySQL that tells none gets backticks, a blank quote gets double quotes, and only
        // PostgreSQL folds to lower case.
        QTest::newRow("Access") << 0 << "MDBTOOLS"
                                << "" << NameQuotes::Brackets << false;
        QTest::newRow("SQL Server") << 2 << "Microsoft SQL Server"
                                    << "\"" << NameQuotes::Brackets << false;
        QTest::newRow("SQLite") << 1 << "SQLite"
                                << "\"" << NameQuotes::DoubleQuotes << false;
        QTest::newRow("PostgreSQL") << 1 << "PostgreSQL"
                                    << "\"" << NameQuotes::DoubleQuotes << true;
        QTest::newRow("MariaDB") << 1 << "MariaDB"
                                 << "`" << NameQuotes::Backticks << false;
        QTest::newRow("MySQL, no quote told") << 1 << "MySQL"
                                              << "" << NameQuotes::Backticks << false;
        QTest::newRow("MySQL in ANSI mode") << 1 << "MySQL"
                                            << "\"" << NameQuotes::DoubleQuotes << false;
        QTest::newRow("another DBMS's backtick") << 1 << "Spark SQL"
                                                 << "`" << NameQuotes::Backticks << false;
        QTest::newRow("no quoting at all") << 1 << "Text"
                                           << " " << NameQuotes::DoubleQuotes << false;
    }
    void quotesNamesAsTheDriverSays() {
        QFETCH(int, kind);
        QFETCH(QString, dbmsName);
        QFETCH(QString, quote);
        QFETCH(NameQuotes, quotes);
        QFETCH(bool, foldsToLower);
        const browser::IdentifierStyle style = browser::identifierStyle(kind, dbmsName, quote);
        QCOMPARE(style.quotes, quotes);
        QCOMPARE(style.foldsToLower, foldsToLower);
    }

    void quotesNamesThatAreNotPlain_data() {
        // In these rows, a plain name stays bare, non-ASCII letters included. A blank, a reserved
        // word or a leading digit makes it quoted, and a closing quote inside is doubled.
        // PostgreSQL quotes a name with capitals because folding would change it, backticks quote
        // every name, and an empty name stays empty.
        QTest::addColumn<QString>("name");
        QTest::addColumn<NameQuotes>("quotes");
        QTest::addColumn<bool>("foldsToLower");
        QTest::addColumn<QString>("written");
        const NameQuotes brackets = NameQuotes::Brackets;
        const NameQuotes quotes = NameQuotes::DoubleQuotes;
        const NameQuotes backticks = NameQuotes::Backticks;
        QTest::newRow("plain") << "Cust" << brackets << false << "Cust";
        QTest::newRow("plain, non-ASCII") << "Umsätze" << quotes << false << "Umsätze";
        QTest::newRow("blank, Access") << "Order Details" << brackets << false << "[Order Details]";
        QTest::newRow("blank, SQLite") << "Order Details" << quotes << false << "\"Order Details\"";
        QTest::newRow("quote doubled") << "it\"s" << quotes << false << "\"it\"\"s\"";
        QTest::newRow("bracket doubled") << "a]b" << brackets << false << "[a]]b]";
        QTest::newRow("reserved word") << "Order" << quotes << false << "\"Order\"";
        QTest::newRow("leading digit") << "1st" << quotes << false << "\"1st\"";
        QTest::newRow("mixed case, PostgreSQL") << "Orders" << quotes << true << "\"Orders\"";
        QTest::newRow("lower case, PostgreSQL") << "orders" << quotes << true << "orders";
        QTest::newRow("blank, MariaDB") << "first name" << backticks << false << "`first name`";
        QTest::newRow("every name, MariaDB") << "id" << backticks << false << "`id`";
        QTest::newRow("backtick doubled") << "back`tick" << backticks << false << "`back``tick`";
        QTest::newRow("quotes stay, MariaDB")
            << "it's \"x\"" << backticks << false << "`it's \"x\"`";
        QTest::newRow("no name, Access") << "" << brackets << false << "";
        QTest::newRow("no name, SQLite") << "" << quotes << false << "";
        QTest::newRow("no name, MariaDB") << "" << backticks << false << "";
    }
    void quotesNamesThatAreNotPlain() {
        QFETCH(QString, name);
        QFETCH(NameQuotes, quotes);
        QFETCH(bool, foldsToLower);
        QFETCH(QString, written);
        // The style is built directly, so this tests sqlName alone, without identifierStyle.
        QCOMPARE(browser::sqlName(name, browser::IdentifierStyle{quotes, foldsToLower, {}}),
                 written);
    }

    // A word the DBMS reserves is quoted: the SQL standard's, SQLite's own keywords, and those
    // the driver and the server report, in any case.
    void quotesTheWordsTheDbmsReserves_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dbmsName");
        QTest::addColumn<QStringList>("keywords");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("written");
        // The server's keywords are quoted in any letter case; "left" is among them but not among
        // the names tried.
        const QStringList postgres = {"current_date", "current_user", "offset", "for",
                                      "only",         "fetch",        "do",     "left"};
        QTest::newRow("PostgreSQL's keywords")
            << 1 << "PostgreSQL" << postgres
            << QStringList{"id",  "current_date", "current_user", "offset",
                           "for", "only",         "fetch",        "do"}
            << "id,\"current_date\",\"current_user\",\"offset\",\"for\",\"only\",\"fetch\",\"do\"";
        // Without any reported keyword, the standard's words current_date, year and value are
        // still quoted, while name is not.
        QTest::newRow("the standard's words without the server's")
            << 1 << "PostgreSQL" << QStringList{}
            << QStringList{"current_date", "year", "value", "name"}
            << "\"current_date\",\"year\",\"value\",name";
        // SQLite's own keywords are quoted, in any case, though the driver reports only CREATE and
        // SELECT; Name stays bare.
        QTest::newRow("SQLite's keywords, which its driver does not report")
            << 1 << "SQLite" << QStringList{"CREATE", "SELECT"}
            << QStringList{"commit", "using", "isnull", "Transaction", "returning", "Name"}
            << "\"commit\",\"using\",\"isnull\",\"Transaction\",\"returning\",Name";
        // Under PostgreSQL the same SQLite words stay bare.
        QTest::newRow("SQLite's keywords are SQLite's only")
            << 1 << "PostgreSQL" << QStringList{} << QStringList{"transaction", "isnull"}
            << "transaction,isnull";
        // The reported "Pivot " still matches pivot, so blanks around a reported keyword do not
        // count; kind 2 writes brackets.
        QTest::newRow("a driver's keyword, any case")
            << 2 << "Microsoft SQL Server" << QStringList{"TSEQUAL", "Pivot "}
            << QStringList{"tsequal", "pivot", "Amount"} << "[tsequal],[pivot],Amount";
    }
    void quotesTheWordsTheDbmsReserves() {
        QFETCH(int, kind);
        QFETCH(QString, dbmsName);
        QFETCH(QStringList, keywords);
        QFETCH(QStringList, names);
        QFETCH(QString, written);
        const browser::IdentifierStyle style =
            browser::identifierStyle(kind, dbmsName, QString(), keywords);
        QStringList sql;
        for (const QString& name : names) {
            sql << browser::sqlName(name, style);
        }
        QCOMPARE(sql.join(QLatin1Char(',')), written);
    }

    // A database's tables, not those of the others on the server; without a database, those
    // of every user database, each with its database.
    void listsTheTablesOfTheCurrentDatabase_data() {
        // Entries sort with letter case aside, so big orders comes before Odd `name`. Without a
        // database, each name is written as `database`.`table`, with a backtick inside doubled.
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("shop") << "shop" << QStringList{"big orders:5", "Odd `name`:1", "orders:1"};
        QTest::newRow("no database")
            << ""
            << QStringList{"`other`.`elsewhere`:1", "`shop`.`big orders`:5",
                           "`shop`.`Odd ``name```:1", "`shop`.`orders`:1"};
    }
    void listsTheTablesOfTheCurrentDatabase() {
        QFETCH(QString, current);
        QFETCH(QStringList, names);
        const QList<CatalogEntry> entries =
            browser::standardCatalogue(*mariadbTables(), QStringLiteral("Both"), current, QString(),
                                       browser::IdentifierStyle{NameQuotes::Backticks, false, {}});
        QCOMPARE(namesOf(entries), names);
    }

    // A typed table name that is already written as SQL writes names is used as typed.
    void writesATypedTableName_data() {
        // A text is kept as typed when it is a plain name, dotted plain parts, or parts quoted in
        // any of the three ways, even a way that is not the style's. Any other text becomes one
        // name quoted whole in the style, with its quotes doubled. An open quote, text after a
        // closing quote, a final dot, a blank in an unquoted part and empty quotes all end up this
        // way.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<NameQuotes>("quotes");
        QTest::addColumn<QString>("written");
        const NameQuotes brackets = NameQuotes::Brackets;
        const NameQuotes quotes = NameQuotes::DoubleQuotes;
        const NameQuotes backticks = NameQuotes::Backticks;
        QTest::newRow("bare") << "Persons" << quotes << "Persons";
        QTest::newRow("bare with a blank") << "Order Lines" << quotes << "\"Order Lines\"";
        QTest::newRow("bare with a blank, Access") << "Order Lines" << brackets << "[Order Lines]";
        QTest::newRow("qualified") << "main.Persons" << quotes << "main.Persons";
        QTest::newRow("qualified, SQL Server") << "dbo.Customers" << brackets << "dbo.Customers";
        QTest::newRow("quoted") << "\"Order Lines\"" << quotes << "\"Order Lines\"";
        QTest::newRow("bracketed") << "[Order Lines]" << brackets << "[Order Lines]";
        QTest::newRow("back-quoted") << "`Order Lines`" << quotes << "`Order Lines`";
        QTest::newRow("quoted parts")
            << "\"my schema\".\"a\"\"b\"" << quotes << "\"my schema\".\"a\"\"b\"";
        QTest::newRow("bracket doubled") << "dbo.[a]]b]" << brackets << "dbo.[a]]b]";
        // "Order Lines becomes one double-quoted name whose own quote is doubled: three quotes,
        // then the text, then one quote.
        QTest::newRow("a quote left open") << "\"Order Lines" << quotes << "\"\"\"Order Lines\"";
        QTest::newRow("text after a quoted name") << "\"a\"b" << quotes << "\"\"\"a\"\"b\"";
        QTest::newRow("a dot at the end") << "main." << quotes << "\"main.\"";
        QTest::newRow("blank in a qualified part") << "my schema.T" << quotes << "\"my schema.T\"";
        // The result is six quotes: the two typed ones, each doubled, inside a new pair.
        QTest::newRow("empty quotes") << "\"\"" << quotes << "\"\"\"\"\"\"";
        QTest::newRow("bare, MariaDB") << "Order Lines" << backticks << "`Order Lines`";
        QTest::newRow("back-quoted parts, MariaDB")
            << "`shop`.`Odd ``name```" << backticks << "`shop`.`Odd ``name```";
    }
    void writesATypedTableName() {
        QFETCH(QString, typed);
        QFETCH(NameQuotes, quotes);
        QFETCH(QString, written);
        QCOMPARE(browser::typedNameSql(typed, browser::IdentifierStyle{quotes, false, {}}),
                 written);
    }

    // Leading empty entries are dropped but later ones are kept, so {"", "", "A", "", "B"} joined
    // by commas gives A,,B; an empty list gives an empty string.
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
