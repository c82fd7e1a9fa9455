/*
 * Opens the Access sample files through the driver registered under the Access driver's name and
 * checks what comes back. The tests cover the table list read from MSysObjects, the columns of a
 * table whose name holds a blank, dates that arrive as QDateTime, and a query through a data
 * source registered at run time. Every test opens its own connection, through openFixture or
 * Connection::open. init skips each test when nwind.mdb cannot be found, so the paths used
 * afterwards are never empty.
 */
#include <QTest>

#include "db/adotypes.h"
#include "db/connection.h"
#include "db/dsnregistrar.h"
#include "support/testenvironment.h"
#include "support/testregistry.h"

using namespace tabrix;

// The Access road: files read through mdbtools' driver under the Access driver's name.
class TestAccessFiles : public QObject {
    Q_OBJECT

    static std::unique_ptr<db::Connection> openFixture(const QString& fileName) {
        // An empty path means the fixture is absent; returning null then makes the caller's
        // QVERIFY fail, instead of opening a connection string with an empty DBQ.
        const QString path = test::accessFixture(fileName);
        if (path.isEmpty()) {
            return nullptr;
        }
        db::DbError error;
        auto connection = db::Connection::open(
            QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};DBQ=") + path, &error);
        if (!connection) {
            // The caller only sees a null pointer, so the driver's reason is printed here.
            qWarning("%s", qPrintable(error.message));
        }
        return connection;
    }

private slots:
    // Runs before each test, so a machine without the sample files skips every test instead of
    // failing it.
    void init() {
        if (test::accessFixture(QStringLiteral("nwind.mdb")).isEmpty()) {
            QSKIP("the Access sample files (../shared/fixtures) are absent");
        }
    }

    void listsTablesFromMSysObjects() {
        auto connection = openFixture(QStringLiteral("nwind.mdb"));
        QVERIFY(connection);
        // The test expects this filter to keep the user tables and leave out MSysObjects itself.
        const db::Result result = connection->execute(
            QStringLiteral("Select [Name],type From MSysObjects Where Flags >= 0 and Type = 1"));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QStringList names;
        for (qsizetype row = 0; row < result.rows->rowCount(); ++row) {
            names << result.rows->value(row, 0).toString();
        }
        QVERIFY(names.contains(QStringLiteral("Order Details")));
        // A name beyond ASCII, which checks that table names are decoded correctly.
        QVERIFY(names.contains(QStringLiteral("Umsätze")));
        QVERIFY(!names.contains(QStringLiteral("MSysObjects")));
    }

    void describesATableWithABlankInItsName() {
        auto connection = openFixture(QStringLiteral("nwind.mdb"));
        QVERIFY(connection);
        db::FetchOptions describeOnly;
        // Only the column description is asked for and no rows are fetched, so result.rows is read
        // here only for its columns.
        describeOnly.fetchRows = false;
        const db::Result result =
            connection->execute(QStringLiteral("Select * from [Order Details]"), describeOnly);
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QStringList names;
        for (const db::Column& column : result.rows->columns()) {
            names << column.name;
        }
        QCOMPARE(names, QStringList({"OrderID", "ProductID", "UnitPrice", "Quantity", "Discount"}));
        QCOMPARE(result.rows->columns().at(0).adoType, db::AdoType::Integer);
    }

    void readsDatesAndMemos() {
        auto connection = openFixture(QStringLiteral("DateTestDatabase.mdb"));
        QVERIFY(connection);
        const db::Result result = connection->execute(QStringLiteral("select * from DateTest"));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QVERIFY(result.rows->rowCount() > 0);
        bool sawDate = false;
        for (int column = 0; column < result.rows->columnCount(); ++column) {
            const QVariant value = result.rows->value(0, column);
            // Passes when at least one column of the first row arrives as a QDateTime rather than
            // as text.
            sawDate = sawDate || value.metaType().id() == QMetaType::QDateTime;
        }
        QVERIFY(sawDate);
    }

    void opensThroughARegisteredDataSource() {
        const QString path = test::accessFixture(QStringLiteral("nwind.mdb"));
        // Registers a data source whose DBQ entry points at the sample file, so the connection
        // below gets its driver and its file from the registration alone.
        QVERIFY(db::DsnRegistrar::RegisterDsn(
            QStringLiteral("TabrixAccess"), QStringLiteral("Microsoft Access Driver (*.mdb)"),
            QStringLiteral("TabrixAccess"), {{QStringLiteral("DBQ"), path}}));
        db::DbError error;
        auto connection = db::Connection::open(QStringLiteral("dsn=TabrixAccess"), &error);
        QVERIFY2(connection, qPrintable(error.message));
        const db::Result result =
            connection->execute(QStringLiteral("select count(*) from Orders"));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        // count(*) gives one row with one column.
        QVERIFY(result.rows->value(0, 0).toInt() > 0);
    }
};

TABRIX_TEST_CLASS(TestAccessFiles)
#include "tst_accessfiles.moc"
