/*
 * Tests registering ODBC user data sources: each test writes an entry with
 * DsnRegistrar::RegisterDsn, then opens it by a "dsn=" connection string through db::Connection or
 * reads the ini file named by ODBCINI. The countOf helper turns either a row count or an error
 * message into text, so every check is one string comparison. Every test registers before it
 * opens. Refusal tests take the ini file's bytes before a refused call and compare them
 * afterwards. The last test writes the same name again for each row, switching between the SQLite
 * and Access drivers.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "db/connection.h"
#include "db/dsnregistrar.h"
#include "support/sqlitefixture.h"
#include "support/testenvironment.h"
#include "support/testregistry.h"

using namespace tabrix;

class TestDsnRegistrar : public QObject {
    Q_OBJECT

    static QString countOf(const QString& connectionString, const QString& table) {
        // Returns the count as text, or the open or query error message, so a comparison against
        // "1" fails by showing the reason instead of a bare mismatch.
        db::DbError error;
        auto connection = db::Connection::open(connectionString, &error);
        if (!connection) {
            return error.message;
        }
        const db::Result result =
            connection->execute(QStringLiteral("select count(*) from ") + table);
        // count(*) yields a single row and a single column, so cell (0, 0) is the whole answer.
        return result.ok() ? result.rows->value(0, 0).toString() : result.error.message;
    }

private slots:
    // The description argument is given here, and the error text is printed if registration fails.
    void writesAUserDataSourceThatOpens() {
        test::SqliteFixture first(QStringLiteral("create table A(x); insert into A values (1);"));
        QString error;
        QVERIFY2(
            db::DsnRegistrar::RegisterDsn(QStringLiteral("TabrixTest"), QStringLiteral("SQLite3"),
                                          QStringLiteral("TabrixTest"),
                                          {{QStringLiteral("Database"), first.path()}}, &error),
            qPrintable(error));
        // The fixture inserted one row into A, so "1" shows the DSN resolves to that file.
        QCOMPARE(countOf(QStringLiteral("dsn=TabrixTest"), QStringLiteral("A")),
                 QStringLiteral("1"));

        // The registrar's output is read back from the file named by ODBCINI in the test
        // environment.
        const QString ini = QString::fromLocal8Bit(qgetenv("ODBCINI"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A "[TabrixTest]" section header shows the name was written as an ini section.
        QVERIFY(file.readAll().contains("[TabrixTest]"));
    }

    // Rewritten at once, in the same run: the driver manager still holds the first entry.
    void pointsTheSameNameAtAnotherFile() {
        // Table A is empty and B has two rows, so the two counts tell the files apart.
        test::SqliteFixture first(QStringLiteral("create table A(x);"));
        test::SqliteFixture second(
            QStringLiteral("create table B(x); insert into B values (1), (2);"));
        QVERIFY(db::DsnRegistrar::RegisterDsn(QStringLiteral("TabrixMoved"),
                                              QStringLiteral("SQLite3"), {},
                                              {{QStringLiteral("Database"), first.path()}}));
        // "0" shows the first registration points at the first file.
        QCOMPARE(countOf(QStringLiteral("dsn=TabrixMoved"), QStringLiteral("A")),
                 QStringLiteral("0"));
        // Same name, empty description, new Database path; the entry must be replaced, not
        // duplicated.
        QVERIFY(db::DsnRegistrar::RegisterDsn(QStringLiteral("TabrixMoved"),
                                              QStringLiteral("SQLite3"), {},
                                              {{QStringLiteral("Database"), second.path()}}));
        // "2" can only come from table B, so the rewrite took effect within the same run.
        QCOMPARE(countOf(QStringLiteral("dsn=TabrixMoved"), QStringLiteral("B")),
                 QStringLiteral("2"));
    }

    // Only the data source the string names is replaced; a "DSN=" inside a braced value is
    // part of that value.
    void resolvesOnlyTheDataSourceNamed_data() {
        // keptItems is what must follow the driver items when resolution happens.
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("resolved");
        QTest::addColumn<QString>("keptItems");
        // The lowercase "dsn" key still matches, and the braced value with its doubled "}}" stays
        // one item, copied unchanged.
        QTest::newRow("the name, with a braced password")
            << "dsn=TabrixResolve;PWD={a;b}}c}" << true << "PWD={a;b}}c}";
        // This "DSN=" sits inside a braced password, so nothing names a data source and the string
        // comes back as given.
        QTest::newRow("the name inside a braced password")
            << "Driver=SQLite3;PWD={x;DSN=TabrixResolve;y}" << false << "";
        // The first DSN item names Other, so the later TabrixResolve item does not cause a
        // replacement.
        QTest::newRow("another name first") << "DSN=Other;DSN=TabrixResolve" << false << "";
    }
    void resolvesOnlyTheDataSourceNamed() {
        QFETCH(QString, given);
        QFETCH(bool, resolved);
        QFETCH(QString, keptItems);
        test::SqliteFixture file(QStringLiteral("create table A(x);"));
        QVERIFY(db::DsnRegistrar::RegisterDsn(QStringLiteral("TabrixResolve"),
                                              QStringLiteral("SQLite3"), {},
                                              {{QStringLiteral("Database"), file.path()}}));
        // For the first row the expected string is "DRIVER={SQLite3};Database=<fixture
        // path>;PWD={a;b}}c}".
        const QString driverItems = QStringLiteral("DRIVER={SQLite3};Database=") + file.path();
        // An unresolved string must come back exactly as given.
        QCOMPARE(db::DsnRegistrar::resolveRegistered(given),
                 resolved ? driverItems + QLatin1Char(';') + keptItems : given);
    }

    // A refused data source is not written: the entry there before stays as it was.
    void refusesWhatWouldLoadAnotherLibraryOrNotBeKept_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        const QString sqlite = QStringLiteral("SQLite3");
        // Rows that name a library use the canary path, so any load of it is seen by canaryLoaded
        // at the end.
        const QString library = test::canaryLibrary();
        // A driver given as a library path, not a driver name, is refused.
        QTest::newRow("a driver library's path")
            << "TabrixRefused"
            << "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so"
            << "Database"
            << "/d/a.db"
            << "only for the drivers";
        // A driver name outside the ones the registrar accepts is refused the same way.
        QTest::newRow("a driver Tabrix does not register for") << "TabrixRefused"
                                                               << "PostgreSQL Unicode"
                                                               << "Database"
                                                               << "/d/a.db"
                                                               << "only for the drivers";
        // Driver, Setup and Driver64 keys would pick a library; the "SETUP" and "driver64" rows
        // show the match ignores case.
        QTest::newRow("Driver key")
            << "TabrixRefused" << sqlite << "Driver" << library << "would choose the library";
        QTest::newRow("Setup key, any case")
            << "TabrixRefused" << sqlite << "SETUP" << library << "would choose the library";
        QTest::newRow("Driver64 key")
            << "TabrixRefused" << sqlite << "driver64" << library << "would choose the library";
        // A key containing '=' could not be read back as the same key.
        QTest::newRow("key holding =") << "TabrixRefused" << sqlite << "Data=base"
                                       << "x"
                                       << "cannot be written";
        // A line feed would start a new ini line, here a Driver line naming the canary library.
        QTest::newRow("line feed in a value") << "TabrixRefused" << sqlite << "Database"
                                              << "/d/a\nDriver=" + library << "line break";
        QTest::newRow("carriage return in a value") << "TabrixRefused" << sqlite << "Database"
                                                    << "/d/a\rb.db"
                                                    << "line break";
        // A trailing blank in a value is refused; the error must mention "blank".
        QTest::newRow("blank at a value's end") << "TabrixRefused" << sqlite << "Database"
                                                << "/d/a.db "
                                                << "blank";
        // A ']' in the name would close the section header early.
        QTest::newRow("bracket in the name") << "TabrixRefused]" << sqlite << "Database"
                                             << "/d/a.db"
                                             << "not a valid";
        QTest::newRow("line break in the name") << "TabrixRefused\n[x" << sqlite << "Database"
                                                << "/d/a.db"
                                                << "line break";
    }
    void refusesWhatWouldLoadAnotherLibraryOrNotBeKept() {
        QFETCH(QString, name);
        QFETCH(QString, driver);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        test::SqliteFixture kept(QStringLiteral("create table A(x); insert into A values (1);"));
        // A valid TabrixRefused entry is written first, so there is an entry the refused call must
        // leave alone.
        QVERIFY(db::DsnRegistrar::RegisterDsn(QStringLiteral("TabrixRefused"),
                                              QStringLiteral("SQLite3"), {},
                                              {{QStringLiteral("Database"), kept.path()}}));
        QFile ini(qEnvironmentVariable("ODBCINI"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray before = ini.readAll();
        // Closed so the reopen at the check reads from the start again.
        ini.close();

        QString error;
        QVERIFY(!db::DsnRegistrar::RegisterDsn(name, driver, {}, {{key, value}}, &error));
        // Each row's reason must appear in the error text; the full text is printed when it does
        // not.
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // Byte-identical content shows nothing was partly written.
        QCOMPARE(ini.readAll(), before);
        // The earlier entry still opens the kept file with its one row.
        QCOMPARE(countOf(QStringLiteral("dsn=TabrixRefused"), QStringLiteral("A")),
                 QStringLiteral("1"));
        // Besides a refused write, no row may cause the canary library to load.
        QVERIFY(!test::canaryLoaded());
    }

    // Paths that a connection string could hold only in braces, which neither driver reads.
    // The same name is written again for each row, for one driver and then the other, as the
    // window does when another file is chosen.
    void opensTheFileWhateverItsFolderIsCalled_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("access");
        // Rows alternate drivers on one name, so each registration replaces an entry written for
        // the other driver.
        QTest::newRow("plain, SQLite") << "plain" << false;
        QTest::newRow("semicolon, Access") << "semi;colon" << true;
        QTest::newRow("semicolon, SQLite") << "semi;colon" << false;
        QTest::newRow("closing brace, Access") << "brace}" << true;
        QTest::newRow("braces and semicolons, SQLite") << "{a};b}}" << false;
        QTest::newRow("blanks at the folder's ends, Access") << " blank ; " << true;
        QTest::newRow("= and #, SQLite") << "a=b#c;d" << false;
        QTest::newRow("plain, Access") << "plain" << true;
    }
    void opensTheFileWhateverItsFolderIsCalled() {
        QFETCH(QString, folder);
        QFETCH(bool, access);
        // An empty path means the Access samples are missing; then only the Access rows are
        // skipped.
        const QString nwind = test::accessFixture(QStringLiteral("nwind.mdb"));
        if (access && nwind.isEmpty()) {
            QSKIP("the Access sample files (../shared/fixtures) are absent");
        }
        QTemporaryDir root;
        // mkpath must create folders whose names hold ';', braces, '=', '#' and outer blanks.
        QVERIFY(QDir(root.path()).mkpath(folder));
        // For example, the "semi;colon" Access row gives <root>/semi;colon/n.mdb.
        const QString path = root.filePath(folder) + (access ? "/n.mdb" : "/t.db");
        test::SqliteFixture sqlite(QStringLiteral("create table R(x); insert into R values (1);"));
        QVERIFY(QFile::copy(access ? nwind : sqlite.path(), path));

        // The driver is chosen by name constant, which the Driver entry must later equal.
        const QString driver = access ? db::kAccessDriver : db::kSqliteDriver;
        // Access takes the path as DBQ and SQLite as Database.
        const db::DsnAttributes attributes = {{access ? "DBQ" : "Database", path}};
        QString error;
        QVERIFY2(db::DsnRegistrar::RegisterDsn(QStringLiteral("TabrixFiles"), driver, {},
                                               attributes, &error),
                 qPrintable(error));
        // Even when the path was given as DBQ, the written section is expected to hold it under
        // Database, unchanged.
        const auto entries = test::dataSourceEntries(QStringLiteral("TabrixFiles"));
        QCOMPARE(entries.value(QStringLiteral("Driver")), driver);
        QCOMPARE(entries.value(QStringLiteral("Database")), path);

        db::DbError failure;
        auto connection = db::Connection::open(QStringLiteral("dsn=TabrixFiles"), &failure);
        QVERIFY2(connection, qPrintable(failure.message));
        // The DBMS name or driver name shows which driver the rewritten DSN actually loaded.
        if (access) {
            QCOMPARE(connection->dbmsName(), QStringLiteral("MDBTOOLS"));
        } else {
            QVERIFY(connection->driverName().contains(QStringLiteral("sqlite3odbc")));
        }
        const db::Result result =
            connection->execute(access ? QStringLiteral("select count(*) from Orders")
                                       : QStringLiteral("select count(*) from R"));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        // Orders in the Access sample has 830 rows, and R has the one row inserted above.
        QCOMPARE(result.rows->value(0, 0).toString(),
                 access ? QStringLiteral("830") : QStringLiteral("1"));
    }
};

TABRIX_TEST_CLASS(TestDsnRegistrar)
#include "tst_dsnregistrar.moc"
