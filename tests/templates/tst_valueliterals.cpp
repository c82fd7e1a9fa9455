#include <QLocale>
#include <QTest>

#include "db/adotypes.h"
#include "support/testregistry.h"
#include "templates/insertsql.h"
#include "templates/valueliterals.h"

using namespace tabrix;
using templates::BuiltText;
using templates::GridColumn;
namespace AdoType = db::AdoType;

namespace {

QDateTime moment(int hour, int minute, int second, int msec = 0) {
    return QDateTime(QDate(2024, 3, 5), QTime(hour, minute, second, msec), Qt::UTC);
}

const templates::GridColumns kCust = {GridColumn{"ID", 600, AdoType::Integer},
                                      GridColumn{"Name", 2000, AdoType::VarWChar},
                                      GridColumn{"Joined", 1440, AdoType::Date}};

const QVariantList kOBrien = {qint64{7}, QStringLiteral("O'Brien "), QDate(2024, 3, 5)};

templates::InsertTarget target(int kind) {
    templates::InsertTarget made;
    made.table = QStringLiteral("Cust");
    made.kind = kind;
    made.separator = kind == 2 ? QStringLiteral("GO") : QStringLiteral("**");
    made.names = browser::identifierStyle(kind, QString());
    return made;
}

}  // namespace

// SQL literals of values by field type and connection kind, and the INSERT statements of grid
// rows.
class TestValueLiterals : public QObject {
    Q_OBJECT

private slots:
    void quoteSqlText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        QTest::addColumn<QString>("changed");  // what the caller's text becomes
        QTest::newRow("one quote") << "it's"
                                   << "it''s"
                                   << "it''s";
        QTest::newRow("two quotes") << "''"
                                    << "''''"
                                    << "''''";
        QTest::newRow("blanks trimmed, kept in the text") << "  a  "
                                                          << "a"
                                                          << "  a  ";
        QTest::newRow("trailing blank after a quote") << "O'Brien "
                                                      << "O''Brien"
                                                      << "O''Brien ";
        QTest::newRow("only blanks") << "   "
                                     << ""
                                     << "   ";
        QTest::newRow("tabs and line breaks stay") << "\ta\r\n"
                                                   << "\ta\r\n"
                                                   << "\ta\r\n";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void quoteSqlText() {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QFETCH(QString, changed);
        QCOMPARE(templates::QuoteSqlText(text), quoted);
        QCOMPARE(text, changed);
    }

    void formatSqlValue_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("literal");
        QTest::newRow("integer") << QVariant(qint64{7}) << AdoType::Integer << 0 << "7";
        QTest::newRow("double") << QVariant(2.5) << AdoType::Double << 1 << "2.5";
        QTest::newRow("shortest double") << QVariant(0.1) << AdoType::Double << 1 << "0.1";
        QTest::newRow("decimal kept as digits")
            << QVariant(QStringLiteral("12345678901234567890.5")) << AdoType::Numeric << 2
            << "12345678901234567890.5";
        QTest::newRow("NULL number") << QVariant() << AdoType::Integer << 0 << "NULL";
        QTest::newRow("empty number") << QVariant(QString()) << AdoType::Double << 1 << "NULL";
        QTest::newRow("text") << QVariant(QStringLiteral("O'Brien ")) << AdoType::VarWChar << 0
                              << "'O''Brien'";
        QTest::newRow("only blanks")
            << QVariant(QStringLiteral("   ")) << AdoType::VarChar << 0 << "''";
        QTest::newRow("NULL text") << QVariant() << AdoType::VarChar << 1 << "''";
        QTest::newRow("line breaks kept")
            << QVariant(QStringLiteral("a\r\nb")) << AdoType::WChar << 1 << "'a\r\nb'";
        QTest::newRow("Boolean true") << QVariant(true) << AdoType::Boolean << 0 << "'True'";
        QTest::newRow("Boolean false") << QVariant(false) << AdoType::Boolean << 2 << "'False'";
        QTest::newRow("unsigned tiny int")
            << QVariant(qint64{5}) << AdoType::UnsignedTinyInt << 0 << "'5'";
        QTest::newRow("big int") << QVariant(qint64{9007199254740993}) << AdoType::BigInt << 1
                                 << "'9007199254740993'";
        QTest::newRow("binary, whole")
            << QVariant(QByteArray(70, '\x01')) << AdoType::VarBinary << 1
            << "'0x" + QString(140, QLatin1Char('0')).replace(QStringLiteral("00"), "01") + "'";
        QTest::newRow("date, Access")
            << QVariant(QDate(2024, 3, 5)) << AdoType::Date << 0 << "#Mar/05/2024#";
        QTest::newRow("date, SQL Server")
            << QVariant(QDate(2024, 3, 5)) << AdoType::Date << 2 << "'05/Mar/2024'";
        QTest::newRow("date, other")
            << QVariant(QDate(2024, 3, 5)) << AdoType::DBDate << 1 << "'2024-03-05'";
        QTest::newRow("time of day dropped, Access")
            << QVariant(moment(10, 11, 12)) << AdoType::DBTimeStamp << 0 << "#Mar/05/2024#";
        QTest::newRow("time of day dropped, SQL Server")
            << QVariant(moment(10, 11, 12)) << AdoType::DBTimeStamp << 2 << "'05/Mar/2024'";
        QTest::newRow("time of day, other")
            << QVariant(moment(10, 11, 12)) << AdoType::DBTimeStamp << 1 << "'2024-03-05 10:11:12'";
        QTest::newRow("milliseconds, other")
            << QVariant(moment(10, 11, 12, 250)) << AdoType::DBTimeStamp << 1
            << "'2024-03-05 10:11:12.250'";
        QTest::newRow("midnight, other")
            << QVariant(moment(0, 0, 0)) << AdoType::DBTimeStamp << 1 << "'2024-03-05'";
        QTest::newRow("time alone, other")
            << QVariant(QTime(8, 30)) << AdoType::DBTime << 1 << "'08:30:00'";
        QTest::newRow("time alone, Access")
            << QVariant(QTime(8, 30)) << AdoType::DBTime << 0 << "#Dec/30/1899#";
        QTest::newRow("NULL date") << QVariant() << AdoType::Date << 0 << "NULL";
        QTest::newRow("NULL date, other") << QVariant() << AdoType::DBTimeStamp << 1 << "NULL";
    }
    void formatSqlValue() {
        QFETCH(QVariant, value);
        QFETCH(int, type);
        QFETCH(int, kind);
        QFETCH(QString, literal);
        const BuiltText built = templates::FormatSqlValue(value, type, kind);
        QVERIFY(built.ok());
        QCOMPARE(built.text, literal);
    }

    // Month names and the decimal mark do not follow the user's language.
    void formatSqlValueWhateverTheLocale() {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString accessDate =
            templates::FormatSqlValue(QDate(2024, 3, 5), AdoType::Date, 0).text;
        const QString serverDate =
            templates::FormatSqlValue(QDate(2024, 5, 1), AdoType::Date, 2).text;
        const QString number = templates::FormatSqlValue(1234.5, AdoType::Double, 0).text;
        QLocale::setDefault(before);
        QCOMPARE(accessDate, QStringLiteral("#Mar/05/2024#"));
        QCOMPARE(serverDate, QStringLiteral("'01/May/2024'"));
        QCOMPARE(number, QStringLiteral("1234.5"));
    }

    void aDateValueThatIsNoDateFails_data() {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text") << QVariant(QStringLiteral("soon"));
        QTest::newRow("empty text") << QVariant(QString());
    }
    void aDateValueThatIsNoDateFails() {
        QFETCH(QVariant, value);
        const BuiltText built = templates::FormatSqlValue(value, AdoType::DBDate, 1);
        QVERIFY(!built.ok());
        QCOMPARE(built.failure->number, templates::kTypeMismatch);
        QVERIFY2(built.failure->description.contains(QLatin1Char('"') + value.toString() +
                                                     QLatin1Char('"')),
                 qPrintable(built.failure->description));
    }

    void insertSql_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<QVariantList>>("rows");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("text");
        const QString query = QStringLiteral("select ID, Name, Joined from Cust");
        QTest::newRow("Access") << 0 << QList<QVariantList>{kOBrien} << query
                                << "\r\n Insert into  Cust(ID,Name,Joined)\r\n"
                                   "Values (7,'O''Brien',#Mar/05/2024#)\r\n**";
        QTest::newRow("SQL Server") << 2 << QList<QVariantList>{kOBrien} << query
                                    << "\r\n Insert into  Cust(ID,Name,Joined)\r\n"
                                       "Values (7,'O''Brien','05/Mar/2024')\r\nGO";
        QTest::newRow("three rows in the order given")
            << 1
            << QList<QVariantList>{{qint64{3}, "Cy", QDate(2023, 12, 25)},
                                   kOBrien,
                                   {qint64{1}, "Ann", QVariant()}}
            << query
            << "\r\n Insert into  Cust(ID,Name,Joined)\r\nValues (3,'Cy','2023-12-25')\r\n**"
               "\r\n Insert into  Cust(ID,Name,Joined)\r\nValues (7,'O''Brien','2024-03-05')\r\n**"
               "\r\n Insert into  Cust(ID,Name,Joined)\r\nValues (1,'Ann',NULL)\r\n**";
        QTest::newRow("NULL number, text and date")
            << 0 << QList<QVariantList>{{QVariant(), QVariant(), QVariant()}} << query
            << "\r\n Insert into  Cust(ID,Name,Joined)\r\nValues (NULL,'',NULL)\r\n**";
        QTest::newRow("no grid query")
            << 0 << QList<QVariantList>{kOBrien, kOBrien} << ""
            << "\r\n Insert into  Cust()\r\n)\r\n**\r\n Insert into  Cust()\r\n)\r\n**";
        QTest::newRow("no row selected") << 0 << QList<QVariantList>{} << query << "";
    }
    void insertSql() {
        QFETCH(int, kind);
        QFETCH(QList<QVariantList>, rows);
        QFETCH(QString, query);
        QFETCH(QString, text);
        const BuiltText built = templates::InsertSqlText(target(kind), kCust, rows, query);
        QVERIFY(built.ok());
        QCOMPARE(built.text, text);
    }

    // A name that is no plain identifier is quoted as the connection quotes names.
    void insertSqlQuotesColumnNames_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dbms");
        QTest::addColumn<QString>("columnList");
        QTest::newRow("Access") << 0 << "ACCESS"
                                << "(ID,[Order Date],[x]]y],[Select])";
        QTest::newRow("SQL Server") << 2 << "Microsoft SQL Server"
                                    << "(ID,[Order Date],[x]]y],[Select])";
        QTest::newRow("SQLite") << 1 << "SQLite"
                                << "(ID,\"Order Date\",\"x]y\",\"Select\")";
        QTest::newRow("PostgreSQL folds") << 1 << "PostgreSQL"
                                          << "(\"ID\",\"Order Date\",\"x]y\",\"Select\")";
    }
    void insertSqlQuotesColumnNames() {
        QFETCH(int, kind);
        QFETCH(QString, dbms);
        QFETCH(QString, columnList);
        templates::InsertTarget to = target(kind);
        to.names = browser::identifierStyle(kind, dbms);
        const templates::GridColumns columns = {
            GridColumn{"ID", 0, AdoType::Integer}, GridColumn{"Order Date", 0, AdoType::Integer},
            GridColumn{"x]y", 0, AdoType::Integer}, GridColumn{"Select", 0, AdoType::Integer}};
        const BuiltText built = templates::InsertSqlText(to, columns, {{1, 2, 3, 4}},
                                                         QStringLiteral("select * from Cust"));
        QVERIFY(built.ok());
        QCOMPARE(built.text, QStringLiteral("\r\n Insert into  Cust") + columnList +
                                 QStringLiteral("\r\nValues (1,2,3,4)\r\n") + to.separator);
    }

    // Rows before the one that cannot be written are kept; nothing of that row is.
    void insertSqlStopsAtAValueItCannotWrite() {
        const BuiltText built = templates::InsertSqlText(
            target(0), kCust, {kOBrien, {qint64{8}, "Ann", QStringLiteral("soon")}, kOBrien},
            QStringLiteral("select ID, Name, Joined from Cust"));
        QVERIFY(!built.ok());
        QCOMPARE(built.failure->number, templates::kTypeMismatch);
        QVERIFY2(built.failure->description.contains(QStringLiteral("\"soon\"")) &&
                     built.failure->description.contains(QStringLiteral("\"Joined\"")),
                 qPrintable(built.failure->description));
        QCOMPARE(built.text, QStringLiteral("\r\n Insert into  Cust(ID,Name,Joined)\r\n"
                                            "Values (7,'O''Brien',#Mar/05/2024#)\r\n**"));
    }
};

TABRIX_TEST_CLASS(TestValueLiterals)
#include "tst_valueliterals.moc"
