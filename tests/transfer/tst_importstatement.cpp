#include <QTest>

#include "support/testregistry.h"
#include "transfer/importstatement.h"

using namespace tabrix;
using transfer::ImportColumn;
using transfer::ImportColumns;

namespace {

const browser::IdentifierStyle kPlainStyle;

browser::IdentifierStyle postgresStyle() {
    browser::IdentifierStyle style;
    style.foldsToLower = true;
    return style;
}

// The statement of one line, with the keys counted from `firstKey`.
QString statementOf(const QString& table, const QStringList& names, const QString& line,
                    qint64 firstKey = 1) {
    const ImportColumns columns = transfer::importColumns(names, kPlainStyle);
    transfer::KeyCounter keys(columns);
    for (qsizetype j = 0; j < columns.size(); ++j) {
        keys.start(j, firstKey);
    }
    QStringList fields = transfer::fieldTexts(transfer::splitFields(line));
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
        QTest::newRow("Persons example")
            << QStringList{"Code_pkid", "Name", "**", "City"} << "A1,O'Brien,x,Leeds"
            << "INSERT into Persons (Code,Name,City) VALUES (17,'O''Brien','Leeds');\r\n";
        QTest::newRow("fewer fields than names")
            << QStringList{"A", "B", "C"} << "1,2"
            << "INSERT into Persons (A,B) VALUES ('1','2');\r\n";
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
        QTest::newRow("skipped last because the line is short")
            << QStringList{"A", "**", "B"} << "1,2"
            << "INSERT into Persons (A) VALUES ('1');\r\n";
        QTest::newRow("two skipped at the end leave a comma")
            << QStringList{"A", "**", "**"} << "1,2,3"
            << "INSERT into Persons (A,) VALUES ('1',);\r\n";
        QTest::newRow("skipped first") << QStringList{"**", "A"} << "1,2"
                                       << "INSERT into Persons (A) VALUES ('2');\r\n";
        QTest::newRow("key in capitals") << QStringList{"Id_PKID", "A"} << "zz,b"
                                         << "INSERT into Persons (Id,A) VALUES (17,'b');\r\n";
        QTest::newRow("two keys") << QStringList{"a_pkid", "b_Pkid"} << ","
                                  << "INSERT into Persons (a,b) VALUES (17,17);\r\n";
        QTest::newRow("tilde is a line break")
            << QStringList{"A"} << "one~two~"
            << "INSERT into Persons (A) VALUES ('one\r\ntwo\r\n');\r\n";
        QTest::newRow("blanks are trimmed, inner ones kept")
            << QStringList{"A", "B"} << "   ,  a b  "
            << "INSERT into Persons (A,B) VALUES ('','a b');\r\n";
        QTest::newRow("apostrophes doubled")
            << QStringList{"A"} << "'it''s'"
            << "INSERT into Persons (A) VALUES ('''it''''s''');\r\n";
        QTest::newRow("empty fields") << QStringList{"A", "B", "C"} << ",,"
                                      << "INSERT into Persons (A,B,C) VALUES ('','','');\r\n";
        QTest::newRow("empty line") << QStringList{"A", "B"} << ""
                                    << "INSERT into Persons () VALUES ();\r\n";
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
        QCOMPARE(transfer::insertHead(QStringLiteral("T"), columns, columns.size() - 1), head);
    }

    // MySQL and MariaDB read a backslash as an escape unless their sql_mode says not to: the
    // value arrives as the file holds it either way.
    void writesBackslashesAsTheDatabaseReadsThem_data() {
        QTest::addColumn<QString>("sqlMode");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("statement");
        QTest::newRow("default mode")
            << "STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION"
            << "C:\\new,it\\'s~x\\"
            << "INSERT into `T` (`a`,`b`) VALUES ('C:\\\\new','it\\\\''s\r\nx\\\\');\r\n";
        QTest::newRow("no backslash escapes")
            << "ANSI_QUOTES,no_backslash_escapes"
            << "C:\\new,it\\'s"
            << "INSERT into `T` (`a`,`b`) VALUES ('C:\\new','it\\''s');\r\n";
    }
    void writesBackslashesAsTheDatabaseReadsThem() {
        QFETCH(QString, sqlMode);
        QFETCH(QString, line);
        QFETCH(QString, statement);
        const ImportColumns columns = transfer::importColumns(
            {"a", "b"}, browser::identifierStyle(1, QStringLiteral("MariaDB"), QStringLiteral("`")),
            db::backslashOfSqlMode(sqlMode));
        QStringList fields = transfer::fieldTexts(transfer::splitFields(line));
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
        QVERIFY(!transfer::hasKeyColumn(transfer::importColumns({"a", "**"}, kPlainStyle)));
    }

    void splitsFields_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("empty line") << "" << QStringList{};
        QTest::newRow("no comma") << "abc" << QStringList{"abc"};
        QTest::newRow("only a comma") << "," << QStringList{"", ""};
        QTest::newRow("quotes do not protect commas")
            << "\"a,b\",c" << QStringList{"\"a", "b\"", "c"};
        QTest::newRow("blank line") << " " << QStringList{" "};
    }
    void splitsFields() {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(transfer::fieldTexts(transfer::splitFields(line)), fields);
    }

    void writesTheRecordOfARefusedLine_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("record");
        QTest::newRow("two fields or more") << QStringList{"A", "B", "C"} << "x,y,z"
                                            << "x\ty\tno such table";
        QTest::newRow("one field") << QStringList{"A", "B"} << "x"
                                   << "x";
        QTest::newRow("one column") << QStringList{"A"} << "x,y"
                                    << "x";
        QTest::newRow("no field") << QStringList{"A"} << ""
                                  << "";
        QTest::newRow("quotes of written values doubled")
            << QStringList{"A", "B"} << "O'Brien,it's "
            << "O''Brien\tit''s \tno such table";
        QTest::newRow("a skipped field keeps its quotes")
            << QStringList{"**", "B"} << "O'Brien,it's"
            << "O'Brien\tit''s\tno such table";
        QTest::newRow("a key field keeps its quotes") << QStringList{"K_pkid", "B"} << "O'Brien,x"
                                                      << "O'Brien\tx\tno such table";
    }
    void writesTheRecordOfARefusedLine() {
        QFETCH(QStringList, names);
        QFETCH(QString, line);
        QFETCH(QString, record);
        const ImportColumns columns = transfer::importColumns(names, kPlainStyle);
        QStringList fields = transfer::fieldTexts(transfer::splitFields(line));
        transfer::lineInsert(QStringLiteral("T"), columns, fields,
                             transfer::KeyCounter(columns).keys());
        QCOMPARE(transfer::refusedRecord(fields, transfer::lastUsedIndex(columns, fields.size()),
                                         QStringLiteral("no such table")),
                 record);
    }

    void startsKeysAfterTheGreatestValue_data() {
        QTest::addColumn<QVariant>("greatest");
        QTest::addColumn<qint64>("first");  // -1: no key
        QTest::newRow("empty column") << QVariant() << qint64{1};
        QTest::newRow("number") << QVariant(qint64{41}) << qint64{42};
        QTest::newRow("digits as text") << QVariant(QStringLiteral("16")) << qint64{17};
        QTest::newRow("whole real") << QVariant(QStringLiteral("9.0")) << qint64{10};
        QTest::newRow("negative") << QVariant(-5) << qint64{-4};
        QTest::newRow("beyond 32 bits") << QVariant(qint64{4294967296}) << qint64{4294967297};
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
        keys.start(0, 10);
        keys.start(2, 100);
        keys.spend(2);
        keys.spend(1);
        keys.spend(-1);
        QCOMPARE(keys.keys().at(0), qint64{12});
        QCOMPARE(keys.keys().at(2), qint64{101});
    }
};

TABRIX_TEST_CLASS(TestImportStatement)
#include "tst_importstatement.moc"
