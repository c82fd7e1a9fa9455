/*
 * Checks two things: db::driverLibrary, which finds the library a registered ODBC driver names
 * without loading it, and the explanation db::Connection::open puts above the driver manager's
 * text when a connection fails. Each test writes its own odbcinst.ini and odbc.ini through
 * test::ScriptedDrivers. filled replaces the placeholders in the data rows with that folder and
 * with the SQLite 3 driver's library. For the library lookup, each row's answer is then held
 * against the driver manager's own: opening the driver must fail with "Can't open lib" exactly
 * when the library was judged not installed.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include "db/connection.h"
#include "db/driverlibrary.h"
#include "db/dsnregistrar.h"
#include "support/testenvironment.h"
#include "support/testregistry.h"

using namespace tabrix;

// Where a driver's library is found, the driver manager's way and without loading it, and
// what a connection that the driver manager could not make says about it.
class TestDriverLibrary : public QObject {
    Q_OBJECT

    QString sqliteLibrary_;  // the SQLite 3 driver's library on this machine

    // The text with %TMP% (the scripted drivers' folder), %SQLITE% (the SQLite 3 driver's
    // library) and %SQLITENAME% (its file name) filled in.
    QString filled(QString text, const test::ScriptedDrivers& drivers) const {
        // Works on its own copy of text; %SQLITENAME% is only the file name, for rows that name
        // the library bare.
        return text.replace(QStringLiteral("%TMP%"), drivers.folder())
            .replace(QStringLiteral("%SQLITENAME%"), QFileInfo(sqliteLibrary_).fileName())
            .replace(QStringLiteral("%SQLITE%"), sqliteLibrary_);
    }

private slots:
    void initTestCase() {
        // Everything here needs the SQLite 3 driver's library, and skipping in initTestCase skips
        // the whole class on a machine without it.
        sqliteLibrary_ = db::driverLibrary(db::kSqliteDriver).path;
        if (sqliteLibrary_.isEmpty()) {
            QSKIP("the SQLite 3 ODBC driver (libsqliteodbc) is not installed");
        }
    }

    // Each row registers a driver with these entries; %TMP%/lib holds links to the SQLite 3
    // driver named libtabrix-ltdl.so, libtabrix-ld.so and libtabrix-unlisted.so, and one to
    // nothing, libdangling.so.
    void findsTheLibraryWhereTheDriverManagerDoes_data() {
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("pathVariable");  // set to %TMP%/lib for the row
        QTest::addColumn<QString>("library");       // the library the entries name
        QTest::addColumn<bool>("installed");
        // The library field keeps the entry as written, so a bare name is reported bare, with
        // installed telling whether it was found.
        QTest::newRow("bare name, in the driver folder") << "Driver=%SQLITENAME%"
                                                         << ""
                                                         << "%SQLITENAME%" << true;
        QTest::newRow("bare name, nowhere") << "Driver=libtabrix-absent-odbc.so"
                                            << ""
                                            << "libtabrix-absent-odbc.so" << false;
        QTest::newRow("path") << "Driver=%SQLITE%"
                              << ""
                              << "%SQLITE%" << true;
        QTest::newRow("path to nothing") << "Driver=%TMP%/gone/libtabrix.so"
                                         << ""
                                         << "%TMP%/gone/libtabrix.so" << false;
        // The link exists but its target does not, so it counts as not installed.
        QTest::newRow("link to nothing") << "Driver=%TMP%/lib/libdangling.so"
                                         << ""
                                         << "%TMP%/lib/libdangling.so" << false;
        QTest::newRow("bare name on LTDL_LIBRARY_PATH") << "Driver=libtabrix-ltdl.so"
                                                        << "LTDL_LIBRARY_PATH"
                                                        << "libtabrix-ltdl.so" << true;
        QTest::newRow("bare name on LD_LIBRARY_PATH") << "Driver=libtabrix-ld.so"
                                                      << "LD_LIBRARY_PATH"
                                                      << "libtabrix-ld.so" << true;
        // The link in %TMP%/lib is found only when that folder is on a path variable, and this row
        // sets none.
        QTest::newRow("bare name off every path") << "Driver=libtabrix-unlisted.so"
                                                  << ""
                                                  << "libtabrix-unlisted.so" << false;
        QTest::newRow("bare name in a system library folder") << "Driver=libsqlite3.so.0"
                                                              << ""
                                                              << "libsqlite3.so.0" << true;
        // Driver64 is read first even when it names a missing library, so the working Driver line
        // is ignored.
        QTest::newRow("Driver64 before Driver") << "Driver64=%TMP%/gone/lib64.so\nDriver=%SQLITE%"
                                                << ""
                                                << "%TMP%/gone/lib64.so" << false;
        // An empty Driver64 does not count, and Driver is used instead.
        QTest::newRow("empty Driver64") << "Driver64=\nDriver=%SQLITE%"
                                        << ""
                                        << "%SQLITE%" << true;
    }
    void findsTheLibraryWhereTheDriverManagerDoes() {
        QFETCH(QString, entries);
        QFETCH(QString, pathVariable);
        QFETCH(QString, library);
        QFETCH(bool, installed);
        const test::ScriptedDrivers drivers;
        // Named after the row: the driver manager keeps a driver's entries for a while.
        const QString name = QStringLiteral("Tested ") + QLatin1String(QTest::currentDataTag());
        // Writes odbcinst.ini with one section named for the row.
        QVERIFY(drivers.setDrivers(filled("[" + name + "]\n" + entries + "\n", drivers)));
        const QString libraries = drivers.folder() + QStringLiteral("/lib");
        QVERIFY(QDir().mkpath(libraries));
        // Each under a name of its own: the driver manager keeps a library it loaded by name.
        for (const char* copy : {"libtabrix-ltdl.so", "libtabrix-ld.so", "libtabrix-unlisted.so"}) {
            QVERIFY(
                QFile::link(sqliteLibrary_, libraries + QLatin1Char('/') + QLatin1String(copy)));
        }
        // nowhere.so is never written, so libdangling.so is a link to nothing.
        QVERIFY(QFile::link(drivers.folder() + QStringLiteral("/nowhere.so"),
                            libraries + QStringLiteral("/libdangling.so")));
        const QByteArray variable = pathVariable.toUtf8();
        const bool wasSet = !variable.isEmpty() && qEnvironmentVariableIsSet(variable.constData());
        // Keeps the variable's earlier value, or the fact that it was unset, so it can be put back
        // after the connection attempt.
        const QByteArray before = wasSet ? qgetenv(variable.constData()) : QByteArray();
        if (!variable.isEmpty()) {
            qputenv(variable.constData(), QFile::encodeName(libraries));
        }

        // Looked up with the variable already set, as the driver manager will see it below.
        const db::DriverLibrary found = db::driverLibrary(name);
        QVERIFY(found.registered);
        QCOMPARE(found.library, filled(library, drivers));
        QCOMPARE(found.installed(), installed);

        // The driver manager itself agrees.
        db::DbError error;
        // Opened while the path variable is still set, so the driver manager searches the same
        // folders.
        const auto connection =
            db::Connection::open(QStringLiteral("Driver={") + name + QStringLiteral("};Database=") +
                                     drivers.folder() + QStringLiteral("/t.db"),
                                 &error);
        // The environment is restored before the check below, so a failing row does not leave
        // %TMP%/lib on the path for later rows.
        if (wasSet) {
            qputenv(variable.constData(), before);
        } else if (!variable.isEmpty()) {
            qunsetenv(variable.constData());
        }
        // "Can't open lib" is the driver manager's wording when it cannot load a driver's library;
        // it must appear exactly for the rows judged not installed.
        QVERIFY2(error.message.contains(QLatin1String("Can't open lib")) == !installed,
                 qPrintable(error.message));
    }

    void knowsNoLibraryOfAnUnregisteredDriver() {
        // Only a driver named Other is registered, so No Such Driver is unknown and its library
        // field falls back to the name itself.
        const test::ScriptedDrivers drivers(
            QStringLiteral("[Other]\nDriver=%1\n").arg(sqliteLibrary_));
        const db::DriverLibrary library = db::driverLibrary(QStringLiteral("No Such Driver"));
        QVERIFY(!library.registered);
        QVERIFY(!library.installed());
        QCOMPARE(library.library, QStringLiteral("No Such Driver"));
    }

    // Each row: odbcinst.ini, a system odbc.ini, the connection string, and the sentence the
    // failure carries above the driver manager's text ("" when it needs none).
    void explainsWhatTheDriverManagerCouldNotReach_data() {
        QTest::addColumn<QString>("odbcinst");
        QTest::addColumn<QString>("odbc");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("explanation");
        // SQLite 2 names a library that exists nowhere, for the rows about a missing library.
        const QString sqlite2 = QStringLiteral("[SQLite 2]\nDriver=libtabrix-absent-odbc.so\n");
        const QString sqlite3 = QStringLiteral("[SQLite3]\nDriver=%SQLITE%\n");
        QTest::newRow("registered, its library missing")
            << sqlite2 + sqlite3 << ""
            << "Driver={SQLite 2};Database=%TMP%/x.db"
            << "The ODBC driver \"SQLite 2\" is registered, but its library "
               "libtabrix-absent-odbc.so is not installed.";
        // libbroken.so is written below as plain text, so it exists but cannot be loaded; the
        // explanation tells this case apart from a missing library.
        QTest::newRow("registered, its library not loading")
            << "[Broken]\nDriver=%TMP%/libbroken.so\n"
            << ""
            << "Driver={Broken}"
            << "The ODBC driver \"Broken\" is registered, but its library %TMP%/libbroken.so "
               "cannot be loaded.";
        QTest::newRow("not registered") << sqlite3 << ""
                                        << "Driver={No Such Driver}"
                                        << "No ODBC driver named \"No Such Driver\" is installed.";
        // A path given directly as Driver, rather than a registered name, is reported as a
        // library.
        QTest::newRow("a library named in place of a driver")
            << sqlite3 << ""
            << "Driver=%TMP%/gone/libx.so"
            << "The ODBC driver library %TMP%/gone/libx.so is not installed.";
        QTest::newRow("no such data source") << sqlite3 << ""
                                             << "DSN=Nowhere"
                                             << "No ODBC data source named \"Nowhere\" is defined.";
        // The data source's driver is found through odbc.ini, and the explanation names that
        // driver's missing library.
        QTest::newRow("a data source whose driver's library is missing")
            << sqlite2 << "[Orphan]\nDriver=SQLite 2\nDatabase=%TMP%/x.db\n"
            << "DSN=Orphan"
            << "The ODBC driver \"SQLite 2\" is registered, but its library "
               "libtabrix-absent-odbc.so is not installed.";
        // NoCreat=1 keeps the driver from creating the file, and the last check of the test
        // confirms that absent.db was not made.
        QTest::newRow("a SQLite file that is not there")
            << sqlite3 << ""
            << "Driver={SQLite3};Database=%TMP%/absent.db;NoCreat=1"
            << "The database file \"%TMP%/absent.db\" does not exist.";
        // Database names a folder, so the driver itself refuses; no explanation is added, and
        // text() is the message alone.
        QTest::newRow("the driver's own failure") << sqlite3 << ""
                                                  << "Driver={SQLite3};Database=%TMP%;NoCreat=1"
                                                  << "";
    }
    void explainsWhatTheDriverManagerCouldNotReach() {
        QFETCH(QString, odbcinst);
        QFETCH(QString, odbc);
        QFETCH(QString, connection);
        QFETCH(QString, explanation);
        const test::ScriptedDrivers drivers;
        QVERIFY(drivers.setDrivers(filled(odbcinst, drivers)));
        QVERIFY(drivers.setDataSources(filled(odbc, drivers)));
        // Written for the Broken row; the other rows ignore it.
        QVERIFY(drivers.writeFile(QStringLiteral("libbroken.so"), QStringLiteral("not a library")));

        db::DbError error;
        QVERIFY(!db::Connection::open(filled(connection, drivers), &error));
        // Placeholders in the expected explanation are filled the same way as in the inputs.
        QCOMPARE(error.explanation, filled(explanation, drivers));
        QVERIFY(!error.message.isEmpty());
        // text() gives the explanation, two CRLF pairs and then the driver manager's message; with
        // no explanation it is the message unchanged.
        QCOMPARE(error.text(),
                 explanation.isEmpty()
                     ? error.message
                     : error.explanation + QStringLiteral("\r\n\r\n") + error.message);
        QVERIFY(!QFile::exists(drivers.folder() + QStringLiteral("/absent.db")));
    }
};

TABRIX_TEST_CLASS(TestDriverLibrary)
#include "tst_driverlibrary.moc"
