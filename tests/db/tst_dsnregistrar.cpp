#include <QFile>
#include <QTest>

#include "db/connection.h"
#include "db/dsnregistrar.h"
#include "support/sqlitefixture.h"
#include "support/testmain.h"

using namespace tabrix;

class TestDsnRegistrar : public QObject {
    Q_OBJECT

    static QString countOf(const QString& connectionString, const QString& table) {
        db::DbError error;
        auto connection = db::Connection::open(connectionString, &error);
        if (!connection) {
            return error.message;
        }
        const db::Result result =
            connection->execute(QStringLiteral("select count(*) from ") + table);
        return result.ok() ? result.rows->value(0, 0).toString() : result.error.message;
    }

private slots:
    void writesAUserDataSourceThatOpens() {
        test::SqliteFixture first(QStringLiteral("create table A(x); insert into A values (1);"));
        QString error;
        QVERIFY2(
            db::DsnRegistrar::RegisterDsn(QStringLiteral("TabrixTest"), QStringLiteral("SQLite3"),
                                          QStringLiteral("TabrixTest"),
                                          QStringLiteral("Database=") + first.path(), &error),
            qPrintable(error));
        QCOMPARE(countOf(QStringLiteral("dsn=TabrixTest"), QStringLiteral("A")),
                 QStringLiteral("1"));

        const QString ini = QString::fromLocal8Bit(qgetenv("ODBCINI"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("[TabrixTest]"));
    }

    // Rewritten at once, in the same run: the driver manager still holds the first entry.
    void pointsTheSameNameAtAnotherFile() {
        test::SqliteFixture first(QStringLiteral("create table A(x);"));
        test::SqliteFixture second(
            QStringLiteral("create table B(x); insert into B values (1), (2);"));
        QVERIFY(db::DsnRegistrar::RegisterDsn(QStringLiteral("TabrixMoved"),
                                              QStringLiteral("SQLite3"), {},
                                              QStringLiteral("Database=") + first.path()));
        QCOMPARE(countOf(QStringLiteral("dsn=TabrixMoved"), QStringLiteral("A")),
                 QStringLiteral("0"));
        QVERIFY(db::DsnRegistrar::RegisterDsn(QStringLiteral("TabrixMoved"),
                                              QStringLiteral("SQLite3"), {},
                                              QStringLiteral("Database = ") + second.path()));
        QCOMPARE(countOf(QStringLiteral("dsn=TabrixMoved"), QStringLiteral("B")),
                 QStringLiteral("2"));
    }

    // Only the data source the string names is replaced; a "DSN=" inside a braced value is
    // part of that value.
    void resolvesOnlyTheDataSourceNamed_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("resolved");
        QTest::addColumn<QString>("keptItems");
        QTest::newRow("the name, with a braced password")
            << "dsn=TabrixResolve;PWD={a;b}}c}" << true << "PWD={a;b}}c}";
        QTest::newRow("the name inside a braced password")
            << "Driver=SQLite3;PWD={x;DSN=TabrixResolve;y}" << false << "";
        QTest::newRow("another name first") << "DSN=Other;DSN=TabrixResolve" << false << "";
    }
    void resolvesOnlyTheDataSourceNamed() {
        QFETCH(QString, given);
        QFETCH(bool, resolved);
        QFETCH(QString, keptItems);
        test::SqliteFixture file(QStringLiteral("create table A(x);"));
        QVERIFY(db::DsnRegistrar::RegisterDsn(QStringLiteral("TabrixResolve"),
                                              QStringLiteral("SQLite3"), {},
                                              QStringLiteral("Database=") + file.path()));
        const QString driverItems = QStringLiteral("DRIVER={SQLite3};Database=") + file.path();
        QCOMPARE(db::DsnRegistrar::resolveRegistered(given),
                 resolved ? driverItems + QLatin1Char(';') + keptItems : given);
    }
};

TABRIX_TEST_MAIN(TestDsnRegistrar)
#include "tst_dsnregistrar.moc"
