#include <QTest>

#include "db/connectionstring.h"
#include "db/isodatetime.h"
#include "support/testregistry.h"

using namespace tabrix;

// The small text forms the data layer reads and writes: connection strings and SQLite dates.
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
};

TABRIX_TEST_CLASS(TestTextForms)
#include "tst_textforms.moc"
