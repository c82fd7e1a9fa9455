#include <QTest>

#include "db/connection.h"
#include "support/serverfixture.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"

using namespace tabrix;

// What each driver is seen to do when a connection opens, beside what it claims: the checks
// that decide how its results are read (see driverchecks.h).
class TestDriverChecks : public QObject {
    Q_OBJECT

private slots:
    void seesWhatEachDriverDoes_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("claimsBlocks");
        QTest::addColumn<bool>("rereadsBlocks");
        QTest::addColumn<bool>("narrowText");
        QTest::newRow("SQLite") << "SQLite" << false << false << true;
        QTest::newRow("PostgreSQL") << "PostgreSQL" << true << true << false;
        // MariaDB's driver claims to read any row of a block again and gives no data after
        // the first; its UTF-16 lengths are short, its UTF-8 whole.
        QTest::newRow("MariaDB") << "MariaDB" << true << false << true;
    }
    void seesWhatEachDriverDoes() {
        QFETCH(QString, server);
        QFETCH(bool, claimsBlocks);
        QFETCH(bool, rereadsBlocks);
        QFETCH(bool, narrowText);
        std::unique_ptr<test::SqliteFixture> sqlite;
        std::unique_ptr<test::ServerFixture> fixture;
        QString connectionString;
        if (server == QLatin1String("SQLite")) {
            sqlite = std::make_unique<test::SqliteFixture>(QStringLiteral("create table t (a);"));
            connectionString = sqlite->connectionString();
        } else {
            fixture = test::serverFixture(server);
            if (!fixture->isAvailable()) {
                QSKIP(qPrintable(fixture->unavailableReason()));
            }
            connectionString = fixture->connectionString();
        }
        db::DbError error;
        const auto connection = db::Connection::open(connectionString, &error);
        QVERIFY2(connection, qPrintable(error.text()));
        SQLUINTEGER extensions = 0;
        SQLGetInfo(connection->handle(), SQL_GETDATA_EXTENSIONS, &extensions, sizeof extensions,
                   nullptr);
        QCOMPARE((extensions & SQL_GD_BLOCK) != 0, claimsBlocks);
        QCOMPARE(connection->readForms().rereadsValuesOfABlock, rereadsBlocks);
        QCOMPARE(connection->readForms().narrowTextIsUtf8, narrowText);
    }
};

TABRIX_TEST_CLASS(TestDriverChecks)
#include "tst_driverchecks.moc"
