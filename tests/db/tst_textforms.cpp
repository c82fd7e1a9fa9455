#include <QTest>

#include "db/connectionstring.h"
#include "db/isodatetime.h"
#include "support/testmain.h"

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
        QTest::newRow("empty") << ""
                               << "";
    }
    void writesStandardKeysInUpperCase() {
        QFETCH(QString, given);
        QFETCH(QString, sent);
        QCOMPARE(db::withStandardKeys(given), sent);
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

TABRIX_TEST_MAIN(TestTextForms)
#include "tst_textforms.moc"
