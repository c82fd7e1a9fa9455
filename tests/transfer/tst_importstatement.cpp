/*
 * Tests, without a window or a database, the functions that turn a line and a list of column names
 * into SQL. importColumns reads each name's role and how it is written, splitFields and readFields
 * split a line into fields, and lineShape, insertHead, appendInsertRow and lineInsert build the
 * statement from them. KeyCounter hands out the key values. Other cases cover the record of a
 * refused line, placing fields by a header line, the pane separator check, the parts of a written
 * table name and the first key after a column's greatest value.
 */
#include <QTest>

#include "support/testregistry.h"
#include "transfer/importrecords.h"
#include "transfer/importstatement.h"
#include "transfer/writemode.h"

using namespace tabrix;
using transfer::ImportColumn;
using transfer::ImportColumns;

namespace {

// Under the default style plain names go unquoted, as quotesNamesThatAreNotPlain shows.
const browser::IdentifierStyle kPlainStyle;

browser::IdentifierStyle postgresStyle() {
    browser::IdentifierStyle style;
    // With folding on, a name with capitals is quoted, so "Name" becomes "\"Name\"" while "city"
    // stays bare.
    style.foldsToLower = true;
    return style;
}

// The statement of one line, with the keys counted from `firstKey`.
QString statementOf(const QString& table, const QStringList& names, const QString& line,
                    qint64 firstKey = 1) {
    const ImportColumns columns = transfer::importColumns(names, kPlainStyle);
    transfer::KeyCounter keys(columns);
    // Every column index is started, not only the keys; only key columns take their value from the
    // counter.
    for (qsizetype j = 0; j < columns.size(); ++j) {
        keys.start(j, firstKey);
    }
    QStringList fields = transfer::fieldTexts(transfer::splitFields(line));
    // keys() gives the counter's current values, so a key column written here gets firstKey, e.g.
    // 17 for "Code_pkid".
    return transfer::lineInsert(table, columns, fields, keys.keys()).statement();
}

}  // namespace

// The INSERT statement of a line, the record of a refused line and the keys, without a
// window or a database.
class TestImportStatement : public QObject {
    Q_OBJECT

private slots:
    void buildsTheStatementOfALine_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("statement");
        // "Code_pkid" is a key named Code whose field A1 is replaced by the key 17, "**" drops the
        // field x, and the apostrophe in O'Brien is doubled.
        QTest::newRow("Persons example")
            << QStringList{"Code_pkid", "Name", "**", "City"} << "A1,O'Brien,x,Leeds"
            << "INSERT into Persons (Code,Name,City) VALUES (17,'O''Brien','Leeds');\r\n";
        // Columns past the line's last field are left out of both lists.
        QTest::newRow("fewer fields than names")
            << QStringList{"A", "B", "C"} << "1,2"
            << "INSERT into Persons (A,B) VALUES ('1','2');\r\n";
        // Fields with no column are ignored.
        QTest::newRow("more fields than names")
            << QStringList{"A", "B"} << "1,2,3,4"
            << "INSERT into Persons (A,B) VALUES ('1','2');\r\n";
        QTest::newRow("one field") << QStringList{"A", "B"} << "x"
                                   << "INSERT into Persons (A) VALUES ('x');\r\n";
        QTest::newRow("skipped in the middle") << QStringList{"A", "**", "B"} << "1,2,3"
                                               << "INSERT into Persons (A,B) VALUES ('1','3');\r\n";
        QTest::newRow("skipped last of the columns used")
            << QStringList{"A", "B", "**"} << "1,2,3"
            << "INSERT into Persons (A,B) VALUES ('1','2');\r\n";
        // "**" takes the field 2, and B has no field left, so it is left out.
        QTest::newRow("skipped last because the line is short")
            << QStringList{"A", "**", "B"} << "1,2"
            << "INSERT into Persons (A) VALUES ('1');\r\n";
        QTest::newRow("two skipped at the end leave a comma")
            << QStringList{"A", "**", "**"} << "1,2,3"
            << "INSERT into Persons (A,) VALUES ('1',);\r\n";
        QTest::newRow("skipped first") << QStringList{"**", "A"} << "1,2"
                                       << "INSERT into Persons (A) VALUES ('2');\r\n";
        // The "_pkid" ending is found whatever its case.
        QTest::newRow("key in capitals") << QStringList{"Id_PKID", "A"} << "zz,b"
                                         << "INSERT into Persons (Id,A) VALUES (17,'b');\r\n";
        // Both keys take 17 from the counter; the two empty fields are not used.
        QTest::newRow("two keys") << QStringList{"a_pkid", "b_Pkid"} << ","
                                  << "INSERT into Persons (a,b) VALUES (17,17);\r\n";
        // Each "~" becomes CRLF, a trailing one too.
        QTest::newRow("tilde is a line break")
            << QStringList{"A"} << "one~two~"
            << "INSERT into Persons (A) VALUES ('one\r\ntwo\r\n');\r\n";
        // Blanks around a field are trimmed, so a field of blanks becomes ''.
        QTest::newRow("blanks are trimmed, inner ones kept")
            << QStringList{"A", "B"} << "   ,  a b  "
            << "INSERT into Persons (A,B) VALUES ('','a b');\r\n";
        // Every apostrophe is doubled, the ones already doubled in the file too.
        QTest::newRow("apostrophes doubled")
            << QStringList{"A"} << "'it''s'"
            << "INSERT into Persons (A) VALUES ('''it''''s''');\r\n";
        QTest::newRow("empty fields") << QStringList{"A", "B", "C"} << ",,"
                                      << "INSERT into Persons (A,B,C) VALUES ('','','');\r\n";
        QTest::newRow("empty line") << QStringList{"A", "B"} << ""
                                    << "INSERT into Persons () VALUES ();\r\n";
        // Tabs and double quotes need no escaping inside a single-quoted literal.
        QTest::newRow("tabs and quotes stay as they are")
            << QStringList{"A"} << "a\t\"b\""
            << "INSERT into Persons (A) VALUES ('a\t\"b\"');\r\n";
    }
    void buildsTheStatementOfALine() {
        QFETCH(QStringList, names);
        QFETCH(QString, line);
        QFETCH(QString, statement);
        QCOMPARE(statementOf(QStringLiteral("Persons"), names, line, 17), statement);
    }

    void quotesNamesThatAreNotPlain_data() {
        QTest::addColumn<bool>("postgres");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("head");
        QTest::newRow("plain names stay")
            << false << QStringList{"Name", "city_2"} << "INSERT into T (Name,city_2) VALUES ";
        QTest::newRow("blank, quote and reserved word")
            << false << QStringList{"First Name", "say \"hi\"", "Order"}
            << "INSERT into T (\"First Name\",\"say \"\"hi\"\"\",\"Order\") VALUES ";
        // Only "_pkid" is dropped from the name; the blank that is left then forces quoting.
        QTest::newRow("key with a blank loses only its ending")
            << false << QStringList{"Line No_pkid"} << "INSERT into T (\"Line No\") VALUES ";
        QTest::newRow("capitals on a DBMS that folds names")
            << true << QStringList{"Name", "city"} << "INSERT into T (\"Name\",city) VALUES ";
    }
    void quotesNamesThatAreNotPlain() {
        QFETCH(bool, postgres);
        QFETCH(QStringList, names);
        QFETCH(QString, head);
        const ImportColumns columns =
            transfer::importColumns(names, postgres ? postgresStyle() : kPlainStyle);
        // A shape of columns.size() fields reaches every column, so the head lists them all.
        QCOMPARE(transfer::insertHead(QStringLiteral("T"), columns,
                                      transfer::lineShape(columns, columns.size())),
                 head);
    }

    // MySQL and MariaDB read a backslash as an escape unless their sql_mode says not to: the
    // value arrives as the file holds it either way.
    void writesBackslashesAsTheDatabaseReadsThem_data() {
        QTest::addColumn<QString>("sqlMode");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("statement");
        // In this mode backslashes are escapes, so each is doubled: C:\new becomes 'C:\\new',
        // "it\'s" becomes 'it\\''s' with its apostrophe doubled as well, and "~" still becomes
        // CRLF.
        QTest::newRow("default mode")
            << "STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION"
            << "C:\\new,it\\'s~x\\"
            << "INSERT into `T` (`a`,`b`) VALUES ('C:\\\\new','it\\\\''s\r\nx\\\\');\r\n";
        // no_backslash_escapes in the mode, here in lower case, leaves backslashes single while
        // apostrophes are still doubled.
        QTest::newRow("no backslash escapes")
            << "ANSI_QUOTES,no_backslash_escapes"
            << "C:\\new,it\\'s"
            << "INSERT into `T` (`a`,`b`) VALUES ('C:\\new','it\\''s');\r\n";
    }
    void writesBackslashesAsTheDatabaseReadsThem() {
        QFETCH(QString, sqlMode);
        QFETCH(QString, line);
        QFETCH(QString, statement);
        // The MariaDB style quotes even plain names with backticks, as the expected `a` and `b`
        // show.
        const ImportColumns columns = transfer::importColumns(
            {"a", "b"}, browser::identifierStyle(1, QStringLiteral("MariaDB"), QStringLiteral("`")),
            db::backslashOfSqlMode(sqlMode));
        QStringList fields = transfer::fieldTexts(transfer::splitFields(line));
        // No column is a key, so the two keys passed are never written.
        QCOMPARE(transfer::lineInsert(QStringLiteral("`T`"), columns, fields, {0, 0}).statement(),
                 statement);
    }

    void readsColumnRoles() {
        const ImportColumns columns = transfer::importColumns(
            {"**", "x_pkid", "_PKID", "pkid", "***", "a_pkid "}, kPlainStyle);
        QList<ImportColumn::Role> roles;
        for (const ImportColumn& column : columns) {
            roles << column.role;
        }
        using Role = ImportColumn::Role;
        QCOMPARE(roles, (QList<Role>{Role::Skipped, Role::Key, Role::Key, Role::Value, Role::Value,
                                     Role::Value}));
        QCOMPARE(columns.at(1).name, QStringLiteral("x"));
        QCOMPARE(columns.at(2).name, QString());
        QVERIFY(transfer::hasKeyColumn(columns));
        // hasKeyColumn is false when no name ends in "_pkid".
        QVERIFY(!transfer::hasKeyColumn(transfer::importColumns({"a", "**"}, kPlainStyle)));
    }

    void splitsFields_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        // An empty line gives no fields rather than one empty field, while "," gives two.
        QTest::newRow("empty line") << "" << QStringList{};
        QTest::newRow("no comma") << "abc" << QStringList{"abc"};
        QTest::newRow("only a comma") << "," << QStringList{"", ""};
        // Quotes are ordinary characters here, and splitting does not trim, so " " stays a
        // one-blank field.
        QTest::newRow("quotes do not protect commas")
            << "\"a,b\",c" << QStringList{"\"a", "b\"", "c"};
        QTest::newRow("blank line") << " " << QStringList{" "};
    }
    void splitsFields() {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(transfer::fieldTexts(transfer::splitFields(line)), fields);
    }

    // The record shows the line's fields, the quotes of those written as plain values
    // doubled as their literals have them.
    void writesTheRecordOfARefusedLine_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("record");
        QTest::newRow("every field") << QStringList{"A", "B", "C"} << "x,y,z"
                                     << "x\ty\tz";
        QTest::newRow("one field") << QStringList{"A", "B"} << "x"
                                   << "x";
        // Fields beyond the columns still appear in the record, joined by tabs.
        QTest::newRow("more fields than columns") << QStringList{"A"} << "x,y"
                                                  << "x\ty";
        QTest::newRow("no field") << QStringList{"A"} << ""
                                  << "";
        // The trailing blank of "it's " stays in the record, though the statement trims it.
        QTest::newRow("quotes of written values doubled")
            << QStringList{"A", "B"} << "O'Brien,it's "
            << "O''Brien\tit''s ";
        QTest::newRow("a skipped field keeps its quotes")
            << QStringList{"**", "B"} << "O'Brien,it's"
            << "O'Brien\tit''s";
        QTest::newRow("a key field keeps its quotes") << QStringList{"K_pkid", "B"} << "O'Brien,x"
                                                      << "O'Brien\tx";
    }
    void writesTheRecordOfARefusedLine() {
        QFETCH(QStringList, names);
        QFETCH(QString, line);
        QFETCH(QString, record);
        const ImportColumns columns = transfer::importColumns(names, kPlainStyle);
        QStringList fields = transfer::fieldTexts(transfer::splitFields(line));
        // lineInsert is called so that it rewrites fields: refusedRecord then shows value fields
        // with their apostrophes doubled, while key and skipped fields keep the file's text.
        transfer::lineInsert(QStringLiteral("T"), columns, fields,
                             transfer::KeyCounter(columns).keys());
        QCOMPARE(transfer::refusedRecord(fields), record);
    }

    // A CSV field is its value as it stands: blanks, "~" and backslashes stay, and an unquoted
    // empty field is NULL; in a literal and in SQLite's JSON rows alike.
    void writesCsvValuesAsTheyStand_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("json");
        // An unquoted empty field is NULL and a quoted one is '', written in the JSON row as null
        // and "".
        QTest::newRow("NULL and the empty text")
            << QStringList{"A", "B", "C"} << ",\"\",x"
            << "INSERT into T (A,B,C) VALUES (NULL,'','x');\r\n"
            << "[null,\"\",\"x\"]";
        QTest::newRow("blanks and tildes stay") << QStringList{"A", "B"} << " a~b , "
                                                << "INSERT into T (A,B) VALUES (' a~b ',' ');\r\n"
                                                << "[\" a~b \",\" \"]";
        QTest::newRow("quotes, commas and a line break")
            << QStringList{"A", "B"} << "\"O'Brien, Pat\",\"say \"\"hi\"\"\r\nbye\\\""
            << "INSERT into T (A,B) VALUES ('O''Brien, Pat','say \"hi\"' || char(13,10) || "
               "'bye\\');\r\n"
            << "[\"O'Brien, Pat\",\"say \\\"hi\\\"\\u000d\\u000abye\\\\\"]";
        QTest::newRow("a lone line feed")
            << QStringList{"A"} << "\"a\nb\""
            << "INSERT into T (A) VALUES ('a' || char(10) || 'b');\r\n"
            << "[\"a\\u000ab\"]";
        // The key column takes 17 as a number in both forms, City's empty unquoted field is NULL,
        // and Zip, which has no field, is left out of both.
        QTest::newRow("key, skipped and short line")
            << QStringList{"Code_pkid", "Name", "**", "City", "Zip"} << "A1,\"Lee, Ann\",x,"
            << "INSERT into T (Code,Name,City) VALUES (17,'Lee, Ann',NULL);\r\n"
            << "[17,\"Lee, Ann\",null]";
    }
    void writesCsvValuesAsTheyStand() {
        QFETCH(QStringList, names);
        QFETCH(QString, line);
        QFETCH(QString, statement);
        QFETCH(QString, json);
        const ImportColumns columns = transfer::importColumns(
            names, kPlainStyle, db::Backslash::Plain, transfer::FieldFormat::Csv, db::Dbms::Sqlite);
        transfer::Record record;
        record.text = line;
        // readFields parses record.text into record.fields; a quoting problem would show in
        // malformed.
        transfer::readFields(record, transfer::FieldFormat::Csv);
        QVERIFY(record.malformed.isEmpty());
        const transfer::LineShape shape = transfer::lineShape(columns, record.fields.size());
        const QList<qint64> keys(columns.size(), 17);
        transfer::LineInsert insert{transfer::insertHead(QStringLiteral("T"), columns, shape), {}};
        // appendInsertRow fills insert.row from the same shape, fields and keys that appendJsonRow
        // writes below, so the two forms are compared on one parse.
        transfer::appendInsertRow(insert.row, columns, shape, record.fields, keys);
        QCOMPARE(insert.statement(), statement);
        QString rows;
        transfer::appendJsonRow(rows, columns, shape, record.fields, keys);
        QCOMPARE(rows, json);
    }

    // A first line of names places the fields: by name where a column's name is among them,
    // else in order; a key column goes by its name without the ending.
    void placesFieldsByTheFirstLine_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("byName");
        QTest::addColumn<int>("byPlace");
        QTest::newRow("same order") << QStringList{"id", "name"} << "id,name"
                                    << "1,a"
                                    << "INSERT into T (id,name) VALUES ('1','a');\r\n"
                                    << 2 << 0;
        // Header names match after trimming and regardless of case, so " NAME " finds name, and
        // each column takes the field at its header's position.
        QTest::newRow("other order, other case")
            << QStringList{"id", "name", "city"} << "City, NAME ,Id"
            << "Leeds,Ann,7"
            << "INSERT into T (id,name,city) VALUES ('7','Ann','Leeds');\r\n"
            << 3 << 0;
        // Only ID matches a column; name and city take the fields at their own positions, giving
        // byName 1 and byPlace 2.
        QTest::newRow("names that agree nowhere go by place")
            << QStringList{"id", "name", "city"} << "ID,Full Name,Town"
            << "1,Ann,Leeds"
            << "INSERT into T (id,name,city) VALUES ('1','Ann','Leeds');\r\n"
            << 1 << 2;
        QTest::newRow("a field no column takes is left out")
            << QStringList{"name", "id"} << "id,extra,name"
            << "1,x,Ann"
            << "INSERT into T (name,id) VALUES ('Ann','1');\r\n"
            << 2 << 0;
        // The key column matches the header Code, and its value is still the key 17, not A1.
        QTest::newRow("a key column by its name")
            << QStringList{"Code_pkid", "Name"} << "Name,Code"
            << "Ann,A1"
            << "INSERT into T (Code,Name) VALUES (17,'Ann');\r\n"
            << 2 << 0;
        QTest::newRow("a column without a field is left out")
            << QStringList{"a", "b", "c"} << "c,a"
            << "3,1"
            << "INSERT into T (a,c) VALUES ('1','3');\r\n"
            << 2 << 0;
        // The header puts a at the third field, which "3,2" lacks, so a is left out.
        QTest::newRow("a short line leaves out the columns of its missing fields")
            << QStringList{"a", "b", "c"} << "c,b,a"
            << "3,2"
            << "INSERT into T (b,c) VALUES ('2','3');\r\n"
            << 3 << 0;
    }
    void placesFieldsByTheFirstLine() {
        QFETCH(QStringList, names);
        QFETCH(QString, firstLine);
        QFETCH(QString, line);
        QFETCH(QString, statement);
        QFETCH(int, byName);
        QFETCH(int, byPlace);
        ImportColumns columns = transfer::importColumns(names, kPlainStyle);
        // placeByNames updates columns so that later statements take each column's field from
        // where the header places it, and it returns how many columns matched by name and how many
        // went by position.
        const transfer::NameMatch match = transfer::placeByNames(
            columns, names, transfer::fieldTexts(transfer::splitFields(firstLine)));
        QCOMPARE(match.byName, byName);
        QCOMPARE(match.byPlace, byPlace);
        QStringList fields = transfer::fieldTexts(transfer::splitFields(line));
        QList<qint64> keys(columns.size(), 17);
        QCOMPARE(transfer::lineInsert(QStringLiteral("T"), columns, fields, keys).statement(),
                 statement);
    }

    // "Build Sql" writes a separator first unless the pane already ends with one.
    void tellsWhetherThePaneEndsWithASeparator_data() {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<bool>("ends");
        // An empty or blank-only pane counts as ending with a separator, so no separator is
        // written before it.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("only line breaks") << "\r\n \r\n" << true;
        QTest::newRow("a statement") << "SELECT * FROM big" << false;
        QTest::newRow("a separator line") << "SELECT 1\r\n**" << true;
        // Blanks after "**" and blank lines after it do not count as text following the separator.
        QTest::newRow("a separator and blank lines") << "SELECT 1\r\n** \r\n\r\n" << true;
        QTest::newRow("a statement after the separator") << "SELECT 1\r\n**\r\nSELECT 2" << false;
    }
    void tellsWhetherThePaneEndsWithASeparator() {
        QFETCH(QString, pane);
        QFETCH(bool, ends);
        QCOMPARE(transfer::endsWithSeparator(pane), ends);
    }

    // The parts of a table name as the import writes it, for asking the DBMS about the table.
    void readsTheNamesOfATable_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("plain") << "people" << QStringList{"people"};
        QTest::newRow("qualified") << "shop.people" << QStringList{"shop", "people"};
        // Backticks, double quotes and brackets are removed, and a doubled quote inside them
        // becomes one.
        QTest::newRow("backticks") << "`my db`.`t``x`" << QStringList{"my db", "t`x"};
        QTest::newRow("double quotes")
            << "\"Order \"\"Lines\"\"\"" << QStringList{"Order \"Lines\""};
        QTest::newRow("brackets") << "[a b].[c]" << QStringList{"a b", "c"};
        // Any malformed name gives an empty list rather than partial parts.
        QTest::newRow("dot at the end") << "a." << QStringList{};
        QTest::newRow("empty part") << "a..b" << QStringList{};
        QTest::newRow("quote not closed") << "`a" << QStringList{};
        QTest::newRow("text after a quote") << "`a`b" << QStringList{};
    }
    void readsTheNamesOfATable() {
        QFETCH(QString, written);
        QFETCH(QStringList, parts);
        QCOMPARE(transfer::writtenNameParts(written), parts);
    }

    void startsKeysAfterTheGreatestValue_data() {
        QTest::addColumn<QVariant>("greatest");
        QTest::addColumn<qint64>("first");  // -1: no key
        // An empty column starts the keys at 1.
        QTest::newRow("empty column") << QVariant() << qint64{1};
        QTest::newRow("number") << QVariant(qint64{41}) << qint64{42};
        QTest::newRow("digits as text") << QVariant(QStringLiteral("16")) << qint64{17};
        // The whole real "9.0" given as text is read as 9.
        QTest::newRow("whole real") << QVariant(QStringLiteral("9.0")) << qint64{10};
        QTest::newRow("negative") << QVariant(-5) << qint64{-4};
        QTest::newRow("beyond 32 bits") << QVariant(qint64{4294967296}) << qint64{4294967297};
        // A fraction or text gives no key, and so does the largest qint64, since adding one would
        // overflow.
        QTest::newRow("fraction") << QVariant(2.5) << qint64{-1};
        QTest::newRow("text") << QVariant(QStringLiteral("abc")) << qint64{-1};
        QTest::newRow("largest integer")
            << QVariant(std::numeric_limits<qint64>::max()) << qint64{-1};
    }
    void startsKeysAfterTheGreatestValue() {
        QFETCH(QVariant, greatest);
        QFETCH(qint64, first);
        const std::optional<qint64> key = transfer::firstKeyAfter(greatest);
        QCOMPARE(key.value_or(-1), first);
    }

    // Only the key columns a line reaches are spent by it.
    void countsKeysPerLine() {
        const ImportColumns columns =
            transfer::importColumns({"a_pkid", "b", "c_pkid"}, kPlainStyle);
        transfer::KeyCounter keys(columns);
        // Key a starts at 10 and c at 100; b is a value column and gets no start.
        keys.start(0, 10);
        keys.start(2, 100);
        // A line of 3 fields reaches a and c, spending 10 and 100; one of 2 fields reaches only a
        // and spends 11; one of none spends nothing, so a next hands out 12 and c 101.
        keys.spend(transfer::lineShape(columns, 3));
        keys.spend(transfer::lineShape(columns, 2));
        keys.spend(transfer::lineShape(columns, 0));
        QCOMPARE(keys.keys().at(0), qint64{12});
        QCOMPARE(keys.keys().at(2), qint64{101});
    }
};

TABRIX_TEST_CLASS(TestImportStatement)
#include "tst_importstatement.moc"
