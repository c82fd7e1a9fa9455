/*
 * Checks, with data-driven Qt tests, the text that the runner functions build for schema commands,
 * previews, definitions and table copies. Each `_data` slot adds named rows of inputs and expected
 * strings. The matching slot fetches one row at a time and compares the function's result with it.
 * Quoting comes from namesOf, which builds an identifier style from the kind number, DBMS name and
 * quote string that each driver row supplies. The last slots cover filling Qt list widgets,
 * splitting a view definition into lines, and spotting statements that change the schema.
 */
#include <QComboBox>
#include <QListWidget>
#include <QTest>

#include "browser/identifiers.h"
#include "db/adotypes.h"
#include "runner/copysql.h"
#include "runner/filllist.h"
#include "runner/schemasql.h"
#include "support/testregistry.h"

using namespace tabrix;
using browser::CatalogEntry;
using runner::Dbms;

// Lets the Dbms enum be stored in a QVariant, so QTest::addColumn<Dbms> and QFETCH can use it as a
// column type; without it those calls do not compile.
Q_DECLARE_METATYPE(runner::Dbms)

namespace {

// Short aliases for the catalog type codes, so the CatalogEntry rows below stay readable; kTable
// and kView decide whether a Drop Table or a Drop View is expected.
constexpr int kTable = browser::kTypeTable;
constexpr int kView = browser::kTypeView;

// How each DBMS's driver has the names quoted.
browser::IdentifierStyle namesOf(Dbms dbms) {
    // Only Access, SQL Server and MySql get their own arguments. SQLite, PostgreSQL and any other
    // DBMS fall through to the shared style after the switch.
    switch (dbms) {
        case Dbms::Access:
            return browser::identifierStyle(0, QStringLiteral("MDBTOOLS"));
        case Dbms::SqlServer:
            return browser::identifierStyle(2, QStringLiteral("Microsoft SQL Server"),
                                            QStringLiteral("\""));
        case Dbms::MySql:
            return browser::identifierStyle(1, QStringLiteral("MariaDB"), QStringLiteral("`"));
        case Dbms::Sqlite:
        case Dbms::Postgres:
        case Dbms::Other:
            break;
    }
    // Shared fallback: kind 1, an empty DBMS name and the double quote, which is what the SQLite
    // and PostgreSQL rows expect around names.
    return browser::identifierStyle(1, QString(), QStringLiteral("\""));
}

}  // namespace

// The statements and texts of the schema commands and the table copy, for each DBMS.
class TestSchemaSql : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a driver kind and a reported DBMS name with the Dbms value expected. Kind 1
    // covers several DBMSs, so the name decides among them. Both "MySQL" and "MariaDB" give MySql,
    // and an unrecognised name such as "Firebird" gives Other.
    void tellsTheDbmsApart_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dbmsName");
        QTest::addColumn<Dbms>("dbms");
        QTest::newRow("Access") << 0 << "MDBTOOLS" << Dbms::Access;
        QTest::newRow("SQL Server") << 2 << "Microsoft SQL Server" << Dbms::SqlServer;
        QTest::newRow("SQLite") << 1 << "SQLite" << Dbms::Sqlite;
        QTest::newRow("PostgreSQL") << 1 << "PostgreSQL" << Dbms::Postgres;
        QTest::newRow("MySQL") << 1 << "MySQL" << Dbms::MySql;
        QTest::newRow("MariaDB") << 1 << "MariaDB" << Dbms::MySql;
        QTest::newRow("another") << 1 << "Firebird" << Dbms::Other;
    }
    void tellsTheDbmsApart() {
        QFETCH(int, kind);
        QFETCH(QString, dbmsName);
        QFETCH(Dbms, dbms);
        QCOMPARE(runner::dbmsOf(kind, dbmsName), dbms);
    }

    // The rows show how each DBMS quotes an object name. A quote character inside the name is
    // doubled: "a]b" becomes [a]]b], a double quote becomes two, and a backtick becomes two
    // backticks. Every DBMS empties a table with a plain delete from.
    void dropsAndEmptiesListedObjects_data() {
        QTest::addColumn<CatalogEntry>("entry");
        QTest::addColumn<Dbms>("dbms");
        QTest::addColumn<QString>("drop");
        QTest::addColumn<QString>("empty");
        QTest::newRow("Access table")
            << CatalogEntry{"Orders", kTable, false} << Dbms::Access << "Drop Table [Orders]"
            << "delete from [Orders]";
        // Access has no Drop View here: a stored query listed as a view is still expected to be
        // dropped with Drop Table.
        QTest::newRow("Access stored query is dropped as a table")
            << CatalogEntry{"Sales by Year", kView, false} << Dbms::Access
            << "Drop Table [Sales by Year]"
            << "delete from [Sales by Year]";
        // The closing bracket is the only character doubled inside Access brackets, so [a]]b]
        // reads back as a]b.
        QTest::newRow("a closing bracket in the name")
            << CatalogEntry{"a]b", kTable, false} << Dbms::Access << "Drop Table [a]]b]"
            << "delete from [a]]b]";
        QTest::newRow("SQL Server view") << CatalogEntry{"Big Orders", kView, false}
                                         << Dbms::SqlServer << "Drop View [Big Orders]"
                                         << "delete from [Big Orders]";
        QTest::newRow("SQLite table with a quote")
            << CatalogEntry{"say \"hi\"", kTable, false} << Dbms::Sqlite
            << "Drop Table \"say \"\"hi\"\"\""
            << "delete from \"say \"\"hi\"\"\"";
        // A single quote needs no escaping inside double-quoted identifiers, so It's passes
        // through unchanged.
        QTest::newRow("SQLite view")
            << CatalogEntry{"It's", kView, false} << Dbms::Sqlite << "Drop View \"It's\""
            << "delete from \"It's\"";
        QTest::newRow("PostgreSQL mixed case") << CatalogEntry{"OrderLines", kTable, false}
                                               << Dbms::Postgres << "Drop Table \"OrderLines\""
                                               << "delete from \"OrderLines\"";
        QTest::newRow("MariaDB table with a backtick")
            << CatalogEntry{"back`tick", kTable, false} << Dbms::MySql << "Drop Table `back``tick`"
            << "delete from `back``tick`";
        QTest::newRow("MariaDB view")
            << CatalogEntry{"big orders", kView, false} << Dbms::MySql << "Drop View `big orders`"
            << "delete from `big orders`";
        // An entry whose third field is true is expected exactly as listed, with no added quoting.
        // The hr."OrderLines" name already carries its own quotes and schema part.
        QTest::newRow("another schema, written as listed")
            << CatalogEntry{"hr.\"OrderLines\"", kView, true} << Dbms::Postgres
            << "Drop View hr.\"OrderLines\""
            << "delete from hr.\"OrderLines\"";
    }
    // Both statements take the same namesOf style, so these rows check the quoting of both the
    // drop and the delete. Only the drop also depends on the Dbms value.
    void dropsAndEmptiesListedObjects() {
        QFETCH(CatalogEntry, entry);
        QFETCH(Dbms, dbms);
        QFETCH(QString, drop);
        QFETCH(QString, empty);
        QCOMPARE(runner::dropObjectStatement(entry, dbms, namesOf(dbms)), drop);
        QCOMPARE(runner::emptyTableStatement(entry, namesOf(dbms)), empty);
    }

    // Column names arrive already quoted, as the caller would send them, so the function only
    // joins them. Every expected statement starts with a single leading space.
    void dropsColumnsAsEachDbmsReadsIt_data() {
        QTest::addColumn<Dbms>("dbms");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("statements");
        const QStringList three{"a", "[b c]", "d"};
        // Access and SQL Server expect one statement with a single Drop Column and names joined by
        // bare commas.
        QTest::newRow("Access: one statement, commas without blanks")
            << Dbms::Access << three << QStringList{" Alter Table T Drop Column a,[b c],d"};
        QTest::newRow("SQL Server") << Dbms::SqlServer << QStringList{"a", "b"}
                                    << QStringList{" Alter Table T Drop Column a,b"};
        // SQLite expects one Alter Table statement for each column, in the order the columns are
        // given.
        QTest::newRow("SQLite: one statement a column")
            << Dbms::Sqlite << QStringList{"a", "\"b c\"", "d"}
            << QStringList{" Alter Table T Drop Column a", " Alter Table T Drop Column \"b c\"",
                           " Alter Table T Drop Column d"};
        // A single column still comes back as a one-element list, not a bare string.
        QTest::newRow("SQLite, one column")
            << Dbms::Sqlite << QStringList{"a"} << QStringList{" Alter Table T Drop Column a"};
        // PostgreSQL and MariaDB repeat Drop Column before each name, joined by ", ", all in one
        // statement.
        QTest::newRow("PostgreSQL: Drop Column for each")
            << Dbms::Postgres << QStringList{"a", "\"B\""}
            << QStringList{" Alter Table T Drop Column a, Drop Column \"B\""};
        QTest::newRow("MariaDB: Drop Column for each")
            << Dbms::MySql << QStringList{"`a`", "`b c`"}
            << QStringList{" Alter Table T Drop Column `a`, Drop Column `b c`"};
    }
    void dropsColumnsAsEachDbmsReadsIt() {
        QFETCH(Dbms, dbms);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, statements);
        QCOMPARE(runner::dropColumnStatements(QStringLiteral("T"), columns, dbms), statements);
    }

    // The expected texts show two blanks between the column name and its type, and after the
    // column name in the Update. A numeric fill ends in "= 0 " with a trailing blank, and a text
    // fill sets one blank, ' '.
    void addsAndFillsANewColumn_data() {
        QTest::addColumn<Dbms>("dbms");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("addition");
        QTest::addColumn<QString>("fill");  // "" when none is sent
        // On Access the seven offered type names are passed through as written.
        QTest::newRow("Access Numeric") << Dbms::Access << "Numeric"
                                        << "Alter Table T Add Column Cust_  Numeric"
                                        << "Update T set Cust_  = 0 ";
        QTest::newRow("Access String(50)") << Dbms::Access << "String(50)"
                                           << "Alter Table T Add Column Cust_  String(50)"
                                           << "Update T set Cust_  = ' '";
        // DateTime and Boolean columns get no fill statement. fillColumnStatement returns an empty
        // optional, which the test turns into "".
        QTest::newRow("Access DateTime: no fill") << Dbms::Access << "DateTime"
                                                  << "Alter Table T Add Column Cust_  DateTime"
                                                  << "";
        QTest::newRow("Access Boolean: no fill") << Dbms::Access << "Boolean"
                                                 << "Alter Table T Add Column Cust_  Boolean"
                                                 << "";
        QTest::newRow("SQLite Long Integer") << Dbms::Sqlite << "Long Integer"
                                             << "Alter Table T Add Column Cust_  Long Integer"
                                             << "Update T set Cust_  = 0 ";
        // SQLite keeps most offered names as written but expects String(50) as varchar(50).
        QTest::newRow("SQLite String(50) is text") << Dbms::Sqlite << "String(50)"
                                                   << "Alter Table T Add Column Cust_  varchar(50)"
                                                   << "Update T set Cust_  = ' '";
        // A type that is not one of the offered names is passed through unchanged.
        QTest::newRow("SQLite takes a typed type as written")
            << Dbms::Sqlite << "varchar(9)"
            << "Alter Table T Add Column Cust_  varchar(9)"
            << "Update T set Cust_  = ' '";
        QTest::newRow("PostgreSQL Numeric") << Dbms::Postgres << "Numeric"
                                            << "Alter Table T Add Column Cust_  Numeric"
                                            << "Update T set Cust_  = 0 ";
        // Currency maps to numeric(19,4) on PostgreSQL and to decimal(19,4) on MariaDB: 19 digits
        // with 4 after the point.
        QTest::newRow("PostgreSQL Currency") << Dbms::Postgres << "Currency"
                                             << "Alter Table T Add Column Cust_  numeric(19,4)"
                                             << "Update T set Cust_  = 0 ";
        QTest::newRow("PostgreSQL DateTime") << Dbms::Postgres << "DateTime"
                                             << "Alter Table T Add Column Cust_  timestamp"
                                             << "";
        QTest::newRow("PostgreSQL String(50)") << Dbms::Postgres << "String(50)"
                                               << "Alter Table T Add Column Cust_  varchar(50)"
                                               << "Update T set Cust_  = ' '";
        QTest::newRow("PostgreSQL Boolean") << Dbms::Postgres << "Boolean"
                                            << "Alter Table T Add Column Cust_  Boolean"
                                            << "";
        // On PostgreSQL and MariaDB, Long Integer and Integer map to different widths: integer or
        // int for the first, smallint for the second.
        QTest::newRow("PostgreSQL Long Integer") << Dbms::Postgres << "Long Integer"
                                                 << "Alter Table T Add Column Cust_  integer"
                                                 << "Update T set Cust_  = 0 ";
        QTest::newRow("PostgreSQL Integer") << Dbms::Postgres << "Integer"
                                            << "Alter Table T Add Column Cust_  smallint"
                                            << "Update T set Cust_  = 0 ";
        // MariaDB is the one DBMS where Numeric is not kept as written; it becomes double.
        QTest::newRow("MariaDB Numeric is a double") << Dbms::MySql << "Numeric"
                                                     << "Alter Table T Add Column Cust_  double"
                                                     << "Update T set Cust_  = 0 ";
        QTest::newRow("MariaDB Currency") << Dbms::MySql << "Currency"
                                          << "Alter Table T Add Column Cust_  decimal(19,4)"
                                          << "Update T set Cust_  = 0 ";
        QTest::newRow("MariaDB DateTime") << Dbms::MySql << "DateTime"
                                          << "Alter Table T Add Column Cust_  datetime"
                                          << "";
        QTest::newRow("MariaDB String(50)") << Dbms::MySql << "String(50)"
                                            << "Alter Table T Add Column Cust_  varchar(50)"
                                            << "Update T set Cust_  = ' '";
        QTest::newRow("MariaDB Long Integer") << Dbms::MySql << "Long Integer"
                                              << "Alter Table T Add Column Cust_  int"
                                              << "Update T set Cust_  = 0 ";
        QTest::newRow("MariaDB Integer") << Dbms::MySql << "Integer"
                                         << "Alter Table T Add Column Cust_  smallint"
                                         << "Update T set Cust_  = 0 ";
    }
    void addsAndFillsANewColumn() {
        QFETCH(Dbms, dbms);
        QFETCH(QString, type);
        QFETCH(QString, addition);
        QFETCH(QString, fill);
        const QString table = QStringLiteral("T");
        const QString column = QStringLiteral("Cust_");
        QCOMPARE(runner::addColumnStatement(table, column, type, dbms), addition);
        // fillColumnStatement takes no Dbms, so the fill depends on the type name alone. value_or
        // maps "no statement" to an empty string to match the "" rows.
        QCOMPARE(runner::fillColumnStatement(table, column, type).value_or(QString()), fill);
    }

    // Checks both the exact order of the offered type list and which of the seven count as
    // numeric. Only the four numeric ones get a "= 0" fill in the rows above.
    void offersTheSevenTypes() {
        QCOMPARE(runner::newColumnTypes(),
                 (QStringList{"Numeric", "Currency", "DateTime", "String(50)", "Boolean",
                              "Long Integer", "Integer"}));
        QStringList numeric;
        for (const QString& type : runner::newColumnTypes()) {
            if (runner::isNumericColumnType(type)) {
                numeric << type;
            }
        }
        QCOMPARE(numeric, (QStringList{"Numeric", "Currency", "Long Integer", "Integer"}));
    }

    // The default name is the field's text up to and including its first underscore. "O_Ship_Date"
    // gives "O_", and a field with no underscore, or no field at all, gives an empty name.
    void startsANewColumnWithTheFieldPrefix_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("prefix") << "Cust_Name"
                                << "Cust_";
        QTest::newRow("up to the first underscore") << "O_Ship_Date"
                                                    << "O_";
        QTest::newRow("leading underscore") << "_x"
                                            << "_";
        QTest::newRow("no underscore") << "Name"
                                       << "";
        QTest::newRow("no field") << ""
                                  << "";
    }
    void startsANewColumnWithTheFieldPrefix() {
        QFETCH(QString, field);
        QFETCH(QString, name);
        QCOMPARE(runner::defaultFieldName(field), name);
    }

    // tableSql is the name already quoted for SQL, while entry holds the name as listed. Rows show
    // which of the two each statement uses.
    void showsDefinitions_data() {
        QTest::addColumn<CatalogEntry>("entry");
        QTest::addColumn<QString>("tableSql");
        QTest::addColumn<Dbms>("dbms");
        QTest::addColumn<QString>("statement");
        // SQL Server uses Sp_Help for tables and Sp_HelpText for views, each followed by the
        // quoted name.
        QTest::newRow("SQL Server table")
            << CatalogEntry{"Order Details", kTable, false} << "[Order Details]" << Dbms::SqlServer
            << "Sp_Help [Order Details]";
        QTest::newRow("SQL Server view") << CatalogEntry{"Invoices", kView, false} << "Invoices"
                                         << Dbms::SqlServer << "Sp_HelpText Invoices";
        // Access has no definition statement, so an empty string is expected.
        QTest::newRow("Access has none")
            << CatalogEntry{"Orders", kTable, false} << "Orders" << Dbms::Access << "";
        // SQLite puts the listed name, not the quoted one, into a string literal, so It's becomes
        // 'It''s' with the single quote doubled.
        QTest::newRow("SQLite view")
            << CatalogEntry{"It's", kView, false} << "\"It's\"" << Dbms::Sqlite
            << "select sql as \"Definition\" from sqlite_master where type = 'view' and name = "
               "'It''s'";
        // PostgreSQL wraps the listed name in single quotes and casts it to regclass, so a
        // schema-qualified name such as hr."Big" resolves as written.
        QTest::newRow("PostgreSQL view")
            << CatalogEntry{"hr.\"Big\"", kView, true} << "hr.\"Big\"" << Dbms::Postgres
            << "select pg_get_viewdef('hr.\"Big\"'::regclass, true) "
               "as \"Definition\"";
        // MariaDB lists a table's columns with Show Columns and shows a view with Show Create
        // View. Both use the quoted name.
        QTest::newRow("MariaDB table") << CatalogEntry{"Odd", kTable, false} << "`Odd`"
                                       << Dbms::MySql << "Show Columns From `Odd`";
        QTest::newRow("MariaDB view of another database")
            << CatalogEntry{"`shop`.`big orders`", kView, true} << "`shop`.`big orders`"
            << Dbms::MySql << "Show Create View `shop`.`big orders`";
        // Any other DBMS reads the view text from information_schema.views and matches table_name
        // against the listed name.
        QTest::newRow("another DBMS's view")
            << CatalogEntry{"V", kView, false} << "V" << Dbms::Other
            << "select view_definition as \"Definition\" from information_schema.views where "
               "table_name = 'V'";
    }
    void showsDefinitions() {
        QFETCH(CatalogEntry, entry);
        QFETCH(QString, tableSql);
        QFETCH(Dbms, dbms);
        QFETCH(QString, statement);
        QCOMPARE(runner::definitionStatement(entry, tableSql, dbms), statement);
    }

    // Kind 0 and kind 2 expect "top 10" after Select. Every other kind expects "limit 10" at the
    // end.
    void readsTheFirstRows_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("statement");
        QTest::newRow("Access") << 0 << "Select top 10 * from [Order Details]";
        QTest::newRow("SQL Server") << 2 << "Select top 10 * from [Order Details]";
        QTest::newRow("any other") << 1 << "Select * from [Order Details] limit 10";
    }
    void readsTheFirstRows() {
        QFETCH(int, kind);
        QFETCH(QString, statement);
        QCOMPARE(runner::firstRowsStatement(QStringLiteral("[Order Details]"), kind), statement);
    }

    // Each ADO type code is mapped to a SQLite column type. Variant has no mapping and gives an
    // empty type.
    void mapsAdoTypesToSqliteTypes() {
        using namespace db::AdoType;
        const QList<QPair<int, QString>> expected = {
            {Integer, "INTEGER"},    {BigInt, "INTEGER"},   {UnsignedTinyInt, "INTEGER"},
            {Double, "REAL"},        {Single, "REAL"},      {Currency, "NUMERIC"},
            {Numeric, "NUMERIC"},    {Boolean, "BOOLEAN"},  {DBDate, "DATE"},
            {DBTime, "TIME"},        {Date, "DATETIME"},    {DBTimeStamp, "DATETIME"},
            {VarWChar, "TEXT"},      {LongVarChar, "TEXT"}, {Guid, "TEXT"},
            {LongVarBinary, "BLOB"}, {Binary, "BLOB"},      {Variant, ""}};
        for (const auto& [type, name] : expected) {
            db::Column column;
            column.adoType = type;
            // A width of 10 is set for every row because the width decides between NUMERIC and
            // TEXT for decimal types, as the checks below show.
            column.size = 10;
            QCOMPARE(runner::sqliteColumnType(column), name);
        }
        // A NUMERIC column keeps 15 digits; a wider decimal keeps its digits as text, and so
        // does PostgreSQL's money of 19 digits.
        db::Column wide;
        wide.adoType = Numeric;
        wide.size = 40;
        QCOMPARE(runner::sqliteColumnType(wide), QStringLiteral("TEXT"));
        // A width of 0 also gives TEXT, so an unknown width is not treated as one that fits 15
        // digits.
        wide.size = 0;
        QCOMPARE(runner::sqliteColumnType(wide), QStringLiteral("TEXT"));
        wide.adoType = Currency;
        wide.size = 19;
        QCOMPARE(runner::sqliteColumnType(wide), QStringLiteral("TEXT"));
    }

    // Builds the SQLite side of a table copy from one column list. The table text, the insert and
    // the status line must agree on names and counts.
    void writesTheTargetTable() {
        using namespace db::AdoType;
        const db::Columns columns = {{"Id", Integer},
                                     {"say \"hi\"", VarWChar},
                                     {"When", DBTimeStamp},
                                     {"Picture", LongVarBinary},
                                     {"odd", Variant}};
        // Only names that need it are quoted, with inner double quotes doubled. When is quoted
        // although it has only letters, and the Variant column odd is written with no type at all.
        QCOMPARE(runner::createTableStatement(QStringLiteral("It's data"), columns),
                 QStringLiteral("Create Table \"It's data\" (Id INTEGER, \"say \"\"hi\"\"\" TEXT, "
                                "\"When\" DATETIME, Picture BLOB, odd)"));
        // The insert lists the columns in the same order as the create and has one ? placeholder
        // per column, five here for five columns.
        QCOMPARE(runner::insertRowStatement(QStringLiteral("Plain"), columns),
                 QStringLiteral("Insert Into Plain (Id, \"say \"\"hi\"\"\", \"When\", Picture, "
                                "odd) Values (?, ?, ?, ?, ?)"));
        // The table name becomes a SQL string literal with its single quote doubled. The results
        // are ordered by cid so column names come back in declared order.
        QCOMPARE(runner::targetColumnsStatement(QStringLiteral("It's data")),
                 QStringLiteral("select name from pragma_table_info('It''s data') order by cid"));
        // Only the file name of the target path is shown. "Tables" and "Rows" stay plural whatever
        // the counts.
        QCOMPARE(runner::copiedStatus(2, 13, QStringLiteral("/tmp/x/target.db")),
                 QStringLiteral("2 Tables and 13 Rows Copied to target.db"));
        // The optional fourth argument lists the tables that were skipped, joined by ", " after a
        // semicolon.
        QCOMPARE(runner::copiedStatus(1, 3, QStringLiteral("target.db"), {"A", "B c"}),
                 QStringLiteral("1 Tables and 3 Rows Copied to target.db; not copied, as they "
                                "stand above the current table: A, B c"));
    }

    // Checks whether the target columns match the copied ones regardless of order and ASCII case,
    // while still counting them. An extra or missing column makes them differ.
    void comparesTargetColumnsAsSqliteDoes_data() {
        QTest::addColumn<QStringList>("target");
        QTest::addColumn<bool>("same");
        QTest::newRow("same") << QStringList{"Id", "Name"} << true;
        QTest::newRow("other order, other case") << QStringList{"NAME", "id"} << true;
        QTest::newRow("one more") << QStringList{"Id", "Name", "City"} << false;
        QTest::newRow("one fewer") << QStringList{"Id"} << false;
        // Case is folded for ASCII letters only, so NAMÉ does not match Namé.
        QTest::newRow("non-ASCII letters differ in case") << QStringList{"Id", "NAMÉ"} << false;
    }
    void comparesTargetColumnsAsSqliteDoes() {
        QFETCH(QStringList, target);
        QFETCH(bool, same);
        const db::Columns copied = {{"Id", db::AdoType::Integer}, {"Namé", db::AdoType::VarWChar}};
        const db::Columns plain = {{"Id", db::AdoType::Integer}, {"Name", db::AdoType::VarWChar}};
        // The non-ASCII row compares against the Namé columns. All other rows compare against the
        // plain Id and Name.
        const bool nonAscii = target.contains(QStringLiteral("NAMÉ"));
        QCOMPARE(runner::sameColumns(target, nonAscii ? copied : plain), same);
    }

    // FillList replaces any earlier items: the "old" entry is gone and only the two new texts
    // remain. Without a data list, items get no item data.
    void fillsAListWithAndWithoutItemData() {
        QComboBox combo;
        combo.addItem(QStringLiteral("old"));
        runner::FillList(&combo, {"Numeric", "Currency"});
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.itemText(1), QStringLiteral("Currency"));
        QVERIFY(!combo.itemData(0).isValid());

        QListWidget list;
        // The data list is shorter than the text list, so the third item gets no Qt::UserRole
        // value.
        runner::FillList(&list, {"Orders", "Sales", "Extra"}, QList<int>{1, 5});
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.item(0)->text(), QStringLiteral("Orders"));
        QCOMPARE(list.item(0)->data(Qt::UserRole).toInt(), 1);
        QCOMPARE(list.item(1)->data(Qt::UserRole).toInt(), 5);
        QVERIFY(!list.item(2)->data(Qt::UserRole).isValid());
        // An empty text list clears the widget.
        runner::FillList(&list, {});
        QCOMPARE(list.count(), 0);
    }

    // definitionLines starts a new line before each clause keyword. Keywords inside double quotes,
    // single quotes or parentheses are left alone, so "from", 'x FROM y' and the subquery do not
    // split.
    void breaksAViewDefinitionIntoLines_data() {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("one line, clauses outside quotes and brackets")
            << "CREATE VIEW v AS SELECT a, \"from\" FROM t LEFT OUTER JOIN u ON t.a = u.a"
               " WHERE b = 'x FROM y' AND c IN (SELECT c FROM w) GROUP BY a ORDER BY a DESC"
            << QStringList{"CREATE VIEW v AS",
                           "SELECT a, \"from\"",
                           "FROM t",
                           "LEFT OUTER JOIN u ON t.a = u.a",
                           "WHERE b = 'x FROM y' AND c IN (SELECT c FROM w)",
                           "GROUP BY a",
                           "ORDER BY a DESC"};
        // union all gets a line of its own. A -- comment and the words after it stay on the line
        // where the comment begins.
        QTest::newRow("a union and a comment")
            << "select 1 union all select 2 -- from here on"
            << QStringList{"select 1", "union all", "select 2 -- from here on"};
        // A definition that already has line breaks is split only at those breaks, LF or CRLF.
        // Leading blanks are kept and the trailing empty line is dropped.
        QTest::newRow("lines of its own are kept as they are")
            << " SELECT a\r\n   FROM t\nWHERE b\r\n"
            << QStringList{" SELECT a", "   FROM t", "WHERE b"};
        // An empty definition gives an empty list, not a list with one empty line.
        QTest::newRow("empty") << "" << QStringList{};
    }
    void breaksAViewDefinitionIntoLines() {
        QFETCH(QString, definition);
        QFETCH(QStringList, lines);
        QCOMPARE(runner::definitionLines(definition), lines);
    }

    void tellsStatementsThatChangeTheSchema_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("changes");
        QTest::newRow("create") << "create table t (a)" << true;
        QTest::newRow("after blanks and comments")
            << "\r\n  -- make it\r\n /* now */ DROP VIEW v" << true;
        QTest::newRow("alter") << " Alter Table Cust Add Column x  Numeric" << true;
        QTest::newRow("rename") << "RENAME TABLE a TO b" << true;
        QTest::newRow("select") << "select * from created" << false;
        // The first word must match in full: createx does not count as create.
        QTest::newRow("a word that only begins so") << "createx" << false;
        // A schema word inside a string literal later in the statement does not count.
        QTest::newRow("insert") << "insert into t values ('create')" << false;
    }
    void tellsStatementsThatChangeTheSchema() {
        QFETCH(QString, statement);
        QFETCH(bool, changes);
        QCOMPARE(runner::changesSchema(statement), changes);
    }
};

TABRIX_TEST_CLASS(TestSchemaSql)
#include "tst_schemasql.moc"
