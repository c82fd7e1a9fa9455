#include <QTest>

#include <cmath>
#include <limits>

#include "db/connectionstring.h"
#include "db/isodatetime.h"
#include "db/valuetext.h"
#include "support/testregistry.h"

using namespace tabrix;

// The small text forms the data layer reads and writes: connection strings, SQLite dates and
// the text of a value.
class TestTextForms : public QObject {
    Q_OBJECT

private slots:
    void writesStandardKeysInUpperCase_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("sent");
        QTest::newRow("dsn") << "dsn=KorvaneTabrix"
                             << "DSN=KorvaneTabrix";
        QTest::newRow("password item") << "dsn=KorvaneTabrix;Password = x"
                                       << "DSN=KorvaneTabrix;PWD=x";
        QTest::newRow("blanks around unbraced values") << "pwd={ a };x = y ;"
                                                       << "PWD={ a };x=y;";
        QTest::newRow("braced driver") << "driver={SQLite3};database=a;b.db;uid=me"
                                       << "DRIVER={SQLite3};database=a;b.db;UID=me";
        QTest::newRow("braces hide a semicolon") << "Pwd={a;dsn=b};Dsn=c"
                                                 << "PWD={a;dsn=b};DSN=c";
        QTest::newRow("item without a value") << "Trusted;uid=u"
                                              << "Trusted;UID=u";
        QTest::newRow("doubled brace inside braces") << "pwd={a}};dsn=b};Dsn=c"
                                                     << "PWD={a}};dsn=b};DSN=c";
        QTest::newRow("empty") << ""
                               << "";
    }
    void writesStandardKeysInUpperCase() {
        QFETCH(QString, given);
        QFETCH(QString, sent);
        QCOMPARE(db::withStandardKeys(given), sent);
    }

    // Each item as KEY=VALUE with the value read, or the bare text of an item without "=".
    void readsConnectionItems_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("braced value holding ;")
            << "PWD={Leak;TailSecret42};UID=me" << QStringList{"PWD=Leak;TailSecret42", "UID=me"};
        QTest::newRow("}} stands for }")
            << "PWD={a}}b;c}}};x=y" << QStringList{"PWD=a}b;c}", "x=y"};
        QTest::newRow("= inside braces") << "Pwd={k=v};DSN=z" << QStringList{"Pwd=k=v", "DSN=z"};
        QTest::newRow("blanks around keys and values")
            << " Pwd = { a } ; x = y " << QStringList{"Pwd= a ", "x=y"};
        QTest::newRow("unbraced value holding = and }")
            << "Database=/a=b/c}.db" << QStringList{"Database=/a=b/c}.db"};
        QTest::newRow("brace inside an unbraced value")
            << "Database=a{b;c}" << QStringList{"Database=a{b", "c}"};
        QTest::newRow("items without =")
            << "Trusted;uid=u;;x" << QStringList{"Trusted", "uid=u", "", "x"};
        QTest::newRow("empty value") << "UID=;PWD={}" << QStringList{"UID=", "PWD="};
        QTest::newRow("trailing ;") << "a=1;" << QStringList{"a=1", ""};
        QTest::newRow("unclosed brace runs to the end")
            << "PWD={open;UID=me" << QStringList{"PWD=open;UID=me"};
        QTest::newRow("empty") << "" << QStringList{""};
    }
    void readsConnectionItems() {
        QFETCH(QString, given);
        QFETCH(QStringList, items);
        QStringList read;
        QStringList texts;
        for (const db::ConnectionItem& item : db::connectionItems(given)) {
            read << (item.hasValue ? item.key + QLatin1Char('=') + item.value : item.key);
            texts << item.text;
        }
        QCOMPARE(read, items);
        QCOMPARE(texts.join(QLatin1Char(';')), given);
    }

    void findsTheDatabaseFile_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "Driver=SQLite3;Database=/d/a.db"
                               << "/d/a.db";
        QTest::newRow("braced, holding ; and }}")
            << "Driver=SQLite3;Database={/d/a;b}}c.db};NoCreat=1"
            << "/d/a;b}c.db";
        QTest::newRow("DBQ, any case") << "dbq = /d/n.mdb"
                                       << "/d/n.mdb";
        QTest::newRow("a key inside a braced password") << "PWD={x;Database=/evil.db};DBQ=/d/n.mdb"
                                                        << "/d/n.mdb";
        QTest::newRow("none") << "Driver=x;UID=me"
                              << "";
    }
    void findsTheDatabaseFile() {
        QFETCH(QString, given);
        QFETCH(QString, file);
        QCOMPARE(db::databaseFileOf(given), file);
    }

    void readsSqliteDates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("parsed");
        QTest::newRow("date") << "2024-03-05" << QDate(2024, 3, 5) << QTime() << true;
        QTest::newRow("date and time")
            << "2024-03-05 10:11:12" << QDate(2024, 3, 5) << QTime(10, 11, 12) << true;
        QTest::newRow("T and fraction")
            << "2024-03-05T10:11:12.123456" << QDate(2024, 3, 5) << QTime(10, 11, 12, 123) << true;
        QTest::newRow("no seconds")
            << "2024-03-05 10:11" << QDate(2024, 3, 5) << QTime(10, 11) << true;
        QTest::newRow("time") << "23:59:59" << QDate() << QTime(23, 59, 59) << true;
        QTest::newRow("impossible day") << "2023-02-29" << QDate() << QTime() << false;
        QTest::newRow("trailing text") << "2024-03-05 x" << QDate() << QTime() << false;
        QTest::newRow("word") << "today" << QDate() << QTime() << false;
        QTest::newRow("empty") << "" << QDate() << QTime() << false;
    }
    void readsSqliteDates() {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(bool, parsed);
        const auto result = db::parseIsoDateTime(text.toUtf8());
        QCOMPARE(result.has_value(), parsed);
        if (parsed) {
            QCOMPARE(result->date, date);
            QCOMPARE(result->time, time);
        }
    }

    // The one text of a value that the grid shows and every writer writes.
    void writesTheTextOfAValue_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("NULL") << QVariant() << "";
        QTest::newRow("empty text") << QVariant(QString()) << "";
        QTest::newRow("text whole") << QVariant(QStringLiteral(" O'Brien \r\n")) << " O'Brien \r\n";
        QTest::newRow("whole number") << QVariant(qint64{-42}) << "-42";
        QTest::newRow("big whole number")
            << QVariant(qint64{9007199254740993}) << "9007199254740993";
        QTest::newRow("largest unsigned")
            << QVariant(std::numeric_limits<quint64>::max()) << "18446744073709551615";
        QTest::newRow("decimal digits") << QVariant(QStringLiteral("0.1000")) << "0.1000";
        QTest::newRow("fraction") << QVariant(12.5) << "12.5";
        QTest::newRow("shortest") << QVariant(0.1) << "0.1";
        QTest::newRow("every digit") << QVariant(0.1 + 0.2) << "0.30000000000000004";
        QTest::newRow("whole double") << QVariant(1250000.0) << "1250000";
        QTest::newRow("huge double") << QVariant(1e20) << "1e+20";
        QTest::newRow("tiny double") << QVariant(5e-324) << "5e-324";
        QTest::newRow("largest double")
            << QVariant(std::numeric_limits<double>::max()) << "1.7976931348623157e+308";
        QTest::newRow("zero") << QVariant(0.0) << "0";
        QTest::newRow("minus zero") << QVariant(-0.0) << "-0";
        QTest::newRow("not a number") << QVariant(std::nan("")) << "NaN";
        QTest::newRow("infinity") << QVariant(HUGE_VAL) << "Infinity";
        QTest::newRow("minus infinity") << QVariant(-HUGE_VAL) << "-Infinity";
        QTest::newRow("true") << QVariant(true) << "True";
        QTest::newRow("false") << QVariant(false) << "False";
        QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << "2024-03-05";
        QTest::newRow("early date") << QVariant(QDate(44, 3, 15)) << "0044-03-15";
        QTest::newRow("time") << QVariant(QTime(8, 30)) << "08:30:00";
        QTest::newRow("date and time")
            << QVariant(QDateTime(QDate(2024, 3, 5), QTime(13, 4, 5), Qt::UTC))
            << "2024-03-05 13:04:05";
        QTest::newRow("midnight") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC))
                                  << "2024-03-05 00:00:00";
        QTest::newRow("milliseconds")
            << QVariant(QDateTime(QDate(2024, 3, 5), QTime(13, 4, 5, 250), Qt::UTC))
            << "2024-03-05 13:04:05.250";
        QTest::newRow("binary whole")
            << QVariant(QByteArray(70, '\xff')) << "0x" + QString(140, QLatin1Char('f'));
        QTest::newRow("empty binary") << QVariant(QByteArray("")) << "0x";
    }
    void writesTheTextOfAValue() {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(db::valueText(value), text);
    }
};

TABRIX_TEST_CLASS(TestTextForms)
#include "tst_textforms.moc"
