/*
 * Drives the window's connection handling end to end. It covers Form_Load's start-up open, the
 * File Path and connection-string choices behind Browse, the data-source box, Connect and Dis
 * Connect, password retries, and the remembered connection. Each WindowHarness has scripted
 * prompts that answer dialogs from a queue and record every call, so assertions read the messages,
 * password prompts and file dialogs next to the window state. A chosen file is opened through a
 * data source written to the ini file that ODBCINI names. setOpener replaces how a string is
 * opened so tests can fake refusals, and init clears the remembered connection.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "db/connection.h"
#include "platform/textpane.h"
#include "runner/resultview.h"
#include "runner/rowsetmodel.h"
#include "shell/connectioncontroller.h"
#include "shell/connectionrules.h"
#include "shell/recentconnection.h"
#include "shell/statuspanels.h"
#include "support/postgresfixture.h"
#include "support/sqlitefixture.h"
#include "support/testenvironment.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using Kind = test::ScriptedPrompts::Kind;

// Opening, failing, refusing and reopening connections through the window.
class TestConnection : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SqliteFixture> fixture_;

    // Chooses "File Path", then the file in the dialog that Browse opens.
    static void browseToFile(test::WindowHarness& harness, const QString& path) {
        // Selects the File Path option before Browse, so Browse opens a file dialog and the queued
        // path is its answer.
        harness.ui().opFilePath->click();
        harness.prompts.answerOpenFile(path);
        harness.ui().cdBrowse->click();
    }

    // Returns the text of the ini file that ODBCINI names, or an empty string when it cannot be
    // read, so contains() checks then fail.
    static QString odbcIni() {
        QFile file(qEnvironmentVariable("ODBCINI"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    // Each test gets a SQLite file with one table, Cust, and a view, Leeds. The table list shows
    // only Cust, so views are left out by default.
    void init() {
        fixture_ = std::make_unique<test::SqliteFixture>(
            QStringLiteral("create table Cust (ID integer, Name varchar(20), City varchar(20));"
                           "create view Leeds as select * from Cust where City = 'Leeds';"));
        // Clearing the remembered connection makes Form_Load fall back to the connection dialog
        // unless a test remembers a string itself.
        shell::rememberConnection(QString());
    }

    // With nothing remembered and the dialog cancelled, the start reports one "Unable to connect"
    // message and leaves the table list empty.
    void cancellingTheDialogAtStartLeavesNoConnection() {
        test::WindowHarness harness;
        harness.prompts.answerConnection(std::nullopt);
        harness.window.Form_Load();
        const auto messages = harness.prompts.callsOf(Kind::Message);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().text.startsWith(QStringLiteral("Unable to connect.\r\n")));
        QCOMPARE(messages.first().title, QStringLiteral("Tabrix"));
        QCOMPARE(harness.ui().lsTable->count(), 0);
        QCOMPARE(harness.state().gsConnstring, QString());
        QVERIFY(!harness.state().bConnected);

        // A later Connect click asks again and fails again, which makes two dialogs and two
        // messages in total.
        harness.prompts.answerConnection(std::nullopt);
        harness.ui().CdDisConnect->click();
        QCOMPARE(harness.prompts.callsOf(Kind::Connection).size(), 2);
        QCOMPARE(harness.prompts.callsOf(Kind::Message).size(), 2);
    }

    void opensAFileThroughItsDataSourceAndReopensIt() {
        test::WindowHarness harness;
        harness.prompts.answerConnection(std::nullopt);
        harness.window.Form_Load();
        browseToFile(harness, fixture_->path());

        const auto dialogs = harness.prompts.callsOf(Kind::OpenFile);
        QCOMPARE(dialogs.size(), 1);
        // The dialog defaults to the .mdb extension, yet its first filter must list the SQLite
        // extensions and the Access ones.
        QCOMPARE(dialogs.first().file.defaultExtension, QStringLiteral("*.mdb"));
        // The filter it opens with shows every kind of database file Tabrix opens.
        for (const char* pattern : {"*.db", "*.sqlite", "*.sqlite3", "*.mdb", "*.accdb"}) {
            QVERIFY(dialogs.first().file.filters.first().contains(QLatin1String(pattern)));
        }
        // A file chosen by path is opened through a fixed data-source name, not a Driver string.
        // The ini file gains that section, with the path as its Database entry.
        QCOMPARE(harness.state().gsConnstring, QStringLiteral("dsn=KorvaneTabrix"));
        QVERIFY(odbcIni().contains(QStringLiteral("[KorvaneTabrix]")));
        QVERIFY(odbcIni().contains(QStringLiteral("Database=") + fixture_->path()));
        QCOMPARE(harness.ui().txDataSource->text(), fixture_->path());
        QCOMPARE(harness.window.windowTitle(),
                 QStringLiteral("Korvane Tabrix - " TABRIX_VERSION " - ") + fixture_->path());
        QCOMPARE(harness.tableNames(), QStringList{"Cust"});
        // A SQLite file gives kind 1 with ** as separator; an Access file gives 0, and a SQL
        // Server provider gives 2 with GO.
        QCOMPARE(harness.state().giDbKind, 1);
        QCOMPARE(harness.state().sStmtSep, QStringLiteral("**"));
        QCOMPARE(harness.ui().CdDisConnect->text(), QStringLiteral("Dis Connect"));

        harness.ui().CdDisConnect->click();
        QVERIFY(!harness.state().bConnected);
        QCOMPARE(harness.ui().lsTable->count(), 0);
        QCOMPARE(harness.ui().CdDisConnect->text(), QStringLiteral("Connect"));
        QCOMPARE(harness.ui().mnuDbConnection->text(), QStringLiteral("Connect DB"));

        // Reconnecting reuses the string already held, so the connection dialog count stays at
        // Form_Load's one.
        harness.ui().CdDisConnect->click();
        QVERIFY(harness.state().bConnected);
        QCOMPARE(harness.tableNames(), QStringList{"Cust"});
        QCOMPARE(harness.ui().CdDisConnect->text(), QStringLiteral("Dis Connect"));
        QCOMPARE(harness.prompts.callsOf(Kind::Connection).size(), 1);

        // Disconnects, removes the file, then tries to connect again.
        harness.ui().CdDisConnect->click();
        QVERIFY(QFile::remove(fixture_->path()));
        harness.ui().CdDisConnect->click();
        QVERIFY(!harness.state().bConnected);
        QCOMPARE(harness.ui().CdDisConnect->text(), QStringLiteral("Connect"));
        // The reopen fails with a Critical message and asks no password. The driver must not
        // create a new empty file in its place either.
        const auto failure = harness.prompts.callsOf(Kind::Message).last();
        QCOMPARE(failure.icon, platform::MessageIcon::Critical);
        QVERIFY(harness.prompts.callsOf(Kind::Password).isEmpty());
        QVERIFY(!QFile::exists(fixture_->path()));
    }

    // The connection box says what Connect opens: a path or a connection string typed there
    // is opened by Enter or Connect, and an emptied box names nothing.
    void connectsToWhatTheBoxNames() {
        const test::SqliteFixture other(QStringLiteral("create table Other (a);"));
        test::WindowHarness harness;
        harness.prompts.answerConnection(std::nullopt);
        harness.window.Form_Load();
        browseToFile(harness, fixture_->path());
        QCOMPARE(harness.tableNames(), QStringList{"Cust"});

        // A path typed in the box and confirmed with Enter opens as a file and switches the option
        // to File Path.
        harness.ui().txDataSource->setText(other.path());
        QTest::keyClick(harness.ui().txDataSource, Qt::Key_Return);
        QCOMPARE(harness.tableNames(), QStringList{"Other"});
        QVERIFY(harness.ui().opFilePath->isChecked());
        QVERIFY(harness.window.windowTitle().endsWith(QStringLiteral(" - ") + other.path()));

        // Once disconnected, the title keeps the path and adds "(not connected)".
        harness.ui().CdDisConnect->click();
        QVERIFY(harness.window.windowTitle().endsWith(other.path() +
                                                      QStringLiteral(" (not connected)")));
        // A connection string typed in the box opens on Connect, selects the connection-string
        // option and becomes gsConnstring unchanged.
        harness.ui().txDataSource->setText(fixture_->connectionString());
        harness.ui().CdDisConnect->click();
        QCOMPARE(harness.tableNames(), QStringList{"Cust"});
        QVERIFY(harness.ui().opConnString->isChecked());
        QCOMPARE(harness.state().gsConnstring, fixture_->connectionString());
        QCOMPARE(harness.ui().txDataSource->text(), fixture_->connectionString());

        // Empty, it names nothing: Connect asks which database, in the dialog.
        harness.ui().CdDisConnect->click();
        // With the box empty, Connect opens the dialog (the second one, after Form_Load's);
        // cancelling it connects nothing and resets the title.
        harness.ui().txDataSource->clear();
        harness.prompts.answerConnection(std::nullopt);
        harness.ui().CdDisConnect->click();
        QCOMPARE(harness.prompts.callsOf(Kind::Connection).size(), 2);
        QVERIFY(harness.prompts.callsOf(Kind::Password).isEmpty());
        QVERIFY(!harness.state().bConnected);
        QVERIFY(harness.tableNames().isEmpty());
        QCOMPARE(harness.window.windowTitle(), QStringLiteral("Korvane Tabrix - " TABRIX_VERSION));
    }

    // A password prompt left empty leaves the connection named: the box shows it, Connect
    // asks for its password again, and the connection dialog starts from it.
    void keepsTheConnectionWhosePasswordWasNotGiven() {
        test::WindowHarness harness;
        harness.prompts.answerConnection(std::nullopt);
        harness.window.Form_Load();
        browseToFile(harness, fixture_->path());
        const QString server = QStringLiteral(
            "Driver={PostgreSQL Unicode};Server=db.example;Port=5433;"
            "Database=shop;UID=me");
        // The opener refuses any PostgreSQL string with state 28P01, a failed login, so the window
        // asks for a password. Every other string opens as usual, which lets the earlier file stay
        // connected.
        harness.window.connection().setOpener(
            [](const QString& text, db::DbError* error) -> std::unique_ptr<db::Connection> {
                if (text.contains(QLatin1String("PostgreSQL"))) {
                    *error = db::DbError::make(QStringLiteral("28P01"), QStringLiteral("refused"));
                    return nullptr;
                }
                return db::Connection::open(text, error);
            });
        harness.ui().opConnString->click();
        // The dialog returns the server string with a wrong PWD, and the password prompt is
        // cancelled. The box then shows the string without its PWD part, and the tables are
        // cleared.
        harness.prompts.answerConnection(
            platform::ConnectionChoice{server + QStringLiteral(";PWD=typo"), QStringLiteral("x")});
        harness.prompts.answerPassword(std::nullopt);
        harness.ui().cdBrowse->click();
        QCOMPARE(harness.ui().txDataSource->text(), server);
        QVERIFY(harness.tableNames().isEmpty());
        // The title names the database and server:port taken from the string's Database, Server
        // and Port entries.
        QCOMPARE(harness.window.windowTitle(), QStringLiteral("Korvane Tabrix - " TABRIX_VERSION
                                                              " - shop on db.example:5433 (not "
                                                              "connected)"));

        // Connect retries the kept string and asks for its password again, which makes two
        // password prompts.
        harness.prompts.answerPassword(std::nullopt);
        harness.ui().CdDisConnect->click();
        QCOMPARE(harness.prompts.callsOf(Kind::Password).size(), 2);

        // The connection dialog starts from the kept string, still without the PWD.
        harness.prompts.answerConnection(std::nullopt);
        harness.ui().cdBrowse->click();
        QCOMPARE(harness.prompts.callsOf(Kind::Connection).last().defaultText, server);
    }

    // Another database's tables, fields, table name, chosen columns and rows go when the
    // window opens another one: nothing it shows belongs to the last one.
    void forgetsWhatTheLastDatabaseShowed() {
        const test::SqliteFixture other(QStringLiteral("create table Other (a);"));
        auto harness = test::WindowHarness::loadedOn(fixture_->connectionString());
        // Connects, picks Cust and two of its fields, and views the data, so a grid exists before
        // the switch to Other.
        harness->ui().CdDisConnect->click();
        harness->clickTable(QStringLiteral("Cust"));
        harness->selectFields({"ID", "Name"});
        harness->ui().cdDataview->click();
        QVERIFY(harness->state().rsGrid);

        // Opening Other must clear the table choice, the fields, the chosen columns, the grid with
        // its rows, and the last list text.
        harness->ui().txDataSource->setText(other.connectionString());
        QTest::keyClick(harness->ui().txDataSource, Qt::Key_Return);
        QCOMPARE(harness->tableNames(), QStringList{"Other"});
        QCOMPARE(harness->ui().lsTable->currentRow(), -1);
        QVERIFY(harness->fieldNames().isEmpty());
        QCOMPARE(harness->ui().txSelTable->text(), QString());
        QVERIFY(harness->chosenColumns().isEmpty());
        QVERIFY(!harness->state().rsGrid);
        QCOMPARE(harness->window.resultView().model().rowCount(), 0);
        QCOMPARE(harness->state().sLastList, QString());

        // Ctrl+F2 has no table to select from, and runs nothing.
        platform::TextPane(harness->ui().txOut).setText(QStringLiteral("select * from Cust"));
        // Ctrl+F2 on the list has no chosen table after the switch. It reports this only in the
        // status, without a message.
        QTest::keyClick(harness->ui().lsTable, Qt::Key_F2, Qt::ControlModifier);
        QVERIFY(harness->prompts.callsOf(Kind::Message).isEmpty());
        QVERIFY(harness->window.statusMessage().startsWith(QStringLiteral("No table is chosen")));
    }

    void reportsAMissingFileWithoutAskingForAPassword() {
        test::WindowHarness harness;
        harness.prompts.answerConnection(std::nullopt);
        harness.window.Form_Load();
        // The file does not exist, so the open fails before any login is attempted.
        browseToFile(harness, fixture_->folder() + QStringLiteral("/absent.mdb"));
        const auto failure = harness.prompts.callsOf(Kind::Message).last();
        QCOMPARE(failure.icon, platform::MessageIcon::Critical);
        QVERIFY(failure.text.contains(QStringLiteral("absent.mdb\" does not exist")));
        // The title joins an error number to the application's name with two spaces between them.
        QCOMPARE(failure.title, QStringLiteral("-2147467259  Tabrix"));
        QVERIFY(harness.prompts.callsOf(Kind::Password).isEmpty());
        QCOMPARE(harness.ui().CdDisConnect->text(), QStringLiteral("Connect"));
    }

    // A driver registered without its library: the box says so in words, above the driver
    // manager's own text, under the numbered title of a failed open.
    void explainsADriverWhoseLibraryIsMissing() {
        // Registers a driver section whose library file is absent, so the driver manager cannot
        // load it.
        const test::ScriptedDrivers drivers(
            QStringLiteral("[SQLite 2]\nDriver=libtabrix-absent-odbc.so\n"));
        test::WindowHarness harness;
        harness.state().gsConnstring =
            QStringLiteral("Driver={SQLite 2};Database=") + fixture_->path();
        QVERIFY(!harness.window.openDBConnection());
        const auto messages = harness.prompts.callsOf(Kind::Message);
        QCOMPARE(messages.size(), 1);
        // The plain explanation naming the driver and its library comes first, followed by a blank
        // line and the driver manager's own text.
        QCOMPARE(messages.first().text,
                 QStringLiteral("The ODBC driver \"SQLite 2\" is registered, but its library "
                                "libtabrix-absent-odbc.so is not installed.\r\n\r\n"
                                "[unixODBC][Driver Manager]Can't open lib "
                                "'libtabrix-absent-odbc.so' : file not found"));
        // The title names the driver manager as the source of the error, in place of the
        // application.
        QCOMPARE(messages.first().title, QStringLiteral("-2147467259  unixODBC Driver Manager"));
        QCOMPARE(messages.first().icon, platform::MessageIcon::Critical);
        QVERIFY(harness.prompts.callsOf(Kind::Password).isEmpty());
        QCOMPARE(harness.ui().CdDisConnect->text(), QStringLiteral("Connect"));
    }

    void takesTheSqlServerKindFromTheProvider() {
        test::WindowHarness harness;
        // The dialog's second value is the provider. It alone sets kind 2 and the GO separator,
        // although the string opens a SQLite file.
        harness.prompts.answerConnection(
            platform::ConnectionChoice{fixture_->connectionString(), QStringLiteral("SQLOLEDB.1")});
        harness.window.Form_Load();
        QCOMPARE(harness.state().giDbKind, 2);
        QCOMPARE(harness.state().sStmtSep, QStringLiteral("GO"));
        // sysobjects is SQL Server's catalogue: SQLite refuses it.
        const auto refusal = harness.prompts.callsOf(Kind::Message).last();
        QCOMPARE(refusal.icon, platform::MessageIcon::Exclamation);
        QVERIFY(refusal.text.contains(QStringLiteral("sysobjects")));
        QCOMPARE(refusal.title, QStringLiteral("1"));
    }

    void reopensARememberedStringWithItsKind() {
        // A remembered string opens at start without any prompt, and its kind is found again: 1
        // for this SQLite string.
        shell::rememberConnection(fixture_->connectionString());
        test::WindowHarness harness;
        harness.window.Form_Load();
        QVERIFY(harness.prompts.calls().isEmpty());
        QCOMPARE(harness.state().gsConnstring, fixture_->connectionString());
        QCOMPARE(harness.state().giDbKind, 1);
        harness.ui().CdDisConnect->click();
        QCOMPARE(harness.tableNames(), QStringList{"Cust"});
    }

    void readsAnAccessFileAsKindZero() {
        const QString nwind = test::accessFixture(QStringLiteral("nwind.mdb"));
        if (nwind.isEmpty()) {
            QSKIP("the Access sample files (../shared/fixtures) are absent");
        }
        test::WindowHarness harness;
        harness.prompts.answerConnection(std::nullopt);
        harness.window.Form_Load();
        browseToFile(harness, nwind);
        // An Access file gives kind 0 with the ** separator, opened through the Access driver
        // registered in the data source.
        QCOMPARE(harness.state().giDbKind, 0);
        QCOMPARE(harness.state().sStmtSep, QStringLiteral("**"));
        QVERIFY(odbcIni().contains(QStringLiteral("Driver=Microsoft Access Driver (*.mdb)")));
        QVERIFY(harness.tableNames().contains(QStringLiteral("Order Details")));
        // Its system tables stay out of the list, whatever flags they carry.
        harness.listTablesAndViews();
        QVERIFY(harness.tableNames().contains(QStringLiteral("Sales by Year")));
        for (const QString& name : harness.tableNames()) {
            QVERIFY2(!name.startsWith(QLatin1String("MSys")), qPrintable(name));
        }
    }

    // An empty file named as a SQLite file is an empty SQLite database, not an Access file.
    void opensAnEmptyDbFileAsSqlite() {
        // Creates a zero-byte file with the .db extension.
        const QString path = fixture_->folder() + QStringLiteral("/empty.db");
        QFile empty(path);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        test::WindowHarness harness;
        harness.prompts.answerConnection(std::nullopt);
        harness.window.Form_Load();
        harness.prompts.clearCalls();
        browseToFile(harness, path);
        QVERIFY(harness.prompts.callsOf(Kind::Message).isEmpty());
        // The empty file connects without any message, as kind 1, through the SQLite3 driver, with
        // no tables.
        QVERIFY(harness.state().bConnected);
        QCOMPARE(harness.state().giDbKind, 1);
        QVERIFY(odbcIni().contains(QStringLiteral("Driver=SQLite3")));
        QVERIFY(harness.tableNames().isEmpty());
    }

    // A file whose header is SQLite's but whose catalogue is damaged says so, instead of
    // showing an empty database.
    void reportsADamagedSqliteFile() {
        // Writes 600 bytes from offset 100, right after SQLite's 100-byte header. The header still
        // reads as SQLite while the schema behind it is damaged.
        QFile file(fixture_->path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(100));
        file.write(QByteArray(600, '\xde'));
        file.close();
        test::WindowHarness harness;
        harness.prompts.answerConnection(std::nullopt);
        harness.window.Form_Load();
        harness.prompts.clearCalls();
        browseToFile(harness, fixture_->path());
        // Exactly one Exclamation message says malformed, and no tables are listed.
        const auto messages = harness.prompts.callsOf(Kind::Message);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().text.contains(QStringLiteral("malformed")),
                 qPrintable(messages.first().text));
        QCOMPARE(messages.first().icon, platform::MessageIcon::Exclamation);
        QVERIFY(harness.tableNames().isEmpty());
    }

    // The user's file path goes into the data source as one value: a folder name holding ";"
    // neither opens the file before it nor adds entries, such as a Driver naming a library.
    // A decoy database lies where the path's text before its first ";" leads.
    void opensTheChosenFileWhateverItsFolderIsCalled_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("access");
        // The folder's name contains a Driver entry naming a library that records whether it was
        // loaded; canaryLoaded must stay false.
        QTest::newRow("a Driver entry in the folder name")
            << "d;Driver=" + test::canaryLibrary() + ";x" << false;
        QTest::newRow("semicolon, SQLite") << "wrong.db;x" << false;
        QTest::newRow("semicolon and braces, Access") << "n.mdb;{x}} y" << true;
    }
    void opensTheChosenFileWhateverItsFolderIsCalled() {
        QFETCH(QString, folder);
        QFETCH(bool, access);
        const QString nwind = test::accessFixture(QStringLiteral("nwind.mdb"));
        const QString dates = test::accessFixture(QStringLiteral("DateTestDatabase.mdb"));
        if (access && (nwind.isEmpty() || dates.isEmpty())) {
            QSKIP("the Access sample files (../shared/fixtures) are absent");
        }
        // mkpath creates the folder under its full name, including the parts after each ";".
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(folder));
        const QString path = root.filePath(folder) + (access ? "/n.mdb" : "/t.db");
        QVERIFY(QFile::copy(access ? nwind : fixture_->path(), path));
        // A decoy database is placed at the path's text before its first ";". A data source that
        // cut the path there would open the decoy: a Decoy table, or for Access the dates sample
        // without Order Details.
        const test::SqliteFixture decoy(QStringLiteral("create table Decoy(x);"));
        QVERIFY(QFile::copy(access ? dates : decoy.path(),
                            root.filePath(folder.section(QLatin1Char(';'), 0, 0))));

        test::WindowHarness harness;
        harness.prompts.answerConnection(std::nullopt);
        harness.window.Form_Load();
        browseToFile(harness, path);

        // Checks the data source's entries directly, not only that the file opened.
        const auto entries = test::dataSourceEntries(shell::kDataSourceName);
        // The keys must be exactly these four, with DBQ for Access and NoCreat for SQLite. Sorting
        // matches the order in which the entries are returned.
        QStringList keys = {"Driver", "Description", "Database", access ? "DBQ" : "NoCreat"};
        keys.sort();
        QCOMPARE(entries.keys(), keys);
        QCOMPARE(entries.value(QStringLiteral("Driver")),
                 access ? db::kAccessDriver : db::kSqliteDriver);
        QCOMPARE(entries.value(QStringLiteral("Database")), path);
        QVERIFY(!test::canaryLoaded());
        // The one message is Form_Load's failed start; opening the chosen file adds none.
        QCOMPARE(harness.prompts.callsOf(Kind::Message).size(), 1);  // Form_Load's
        QVERIFY(harness.state().bConnected);
        if (access) {
            // The driver's reported names show which driver served the file: the Access driver
            // reports MDBTOOLS, and the SQLite one names sqlite3odbc.
            QCOMPARE(harness.state().cnMain->dbmsName(), QStringLiteral("MDBTOOLS"));
            QVERIFY(harness.tableNames().contains(QStringLiteral("Order Details")));
        } else {
            QVERIFY(harness.state().cnMain->driverName().contains(QStringLiteral("sqlite3odbc")));
            QCOMPARE(harness.tableNames(), QStringList{"Cust"});
        }
        QCOMPARE(harness.ui().txDataSource->text(), path);
    }

    // odbc.ini keeps one entry a line and drops blanks at the ends of values, so such a path
    // would name another file there: it is refused, and the data source written before stays.
    void refusesAPathADataSourceCannotHold_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("reason");
        // A line feed would start a new ini line, here one holding a Driver entry that points at
        // the canary library.
        QTest::newRow("line feed") << "a\nDriver=" + test::canaryLibrary() + "\nb"
                                   << "t.db"
                                   << "line break";
        QTest::newRow("carriage return") << "a\rb"
                                         << "t.db"
                                         << "line break";
        // A blank at the end of the file name would be dropped from the ini value, leaving a name
        // that points at another file.
        QTest::newRow("blank at the end of the file name") << "plain"
                                                           << "t.db "
                                                           << "blank";
    }
    void refusesAPathADataSourceCannotHold() {
        QFETCH(QString, folder);
        QFETCH(QString, fileName);
        QFETCH(QString, reason);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(folder));
        const QString path = root.filePath(folder) + QLatin1Char('/') + fileName;
        QVERIFY(QFile::copy(fixture_->path(), path));

        test::WindowHarness harness;
        harness.prompts.answerConnection(std::nullopt);
        harness.window.Form_Load();
        // A valid file is opened first, so a data source already exists and its text can be
        // compared after the refusal.
        browseToFile(harness, fixture_->path());
        QVERIFY(harness.state().bConnected);
        const QString before = odbcIni();

        harness.ui().CdDisConnect->click();
        harness.prompts.answerOpenFile(path);
        harness.ui().cdBrowse->click();
        // The refusal is Critical, names the reason and the path, asks no password, leaves the
        // window disconnected, and leaves the ini file byte for byte as before.
        const auto failure = harness.prompts.callsOf(Kind::Message).last();
        QCOMPARE(failure.icon, platform::MessageIcon::Critical);
        QVERIFY2(failure.text.startsWith(
                     QStringLiteral("The data source for the file could not be registered: ")),
                 qPrintable(failure.text));
        QVERIFY2(failure.text.contains(reason), qPrintable(failure.text));
        QVERIFY(failure.text.contains(path));
        QVERIFY(!harness.state().bConnected);
        QVERIFY(harness.prompts.callsOf(Kind::Password).isEmpty());
        QCOMPARE(odbcIni(), before);
        QVERIFY(!test::canaryLoaded());
    }

    // A database that refuses the login: every try fails with that state and text until the
    // string carries the right password.
    void asksForThePasswordUntilTheLoginIsAccepted_data() {
        QTest::addColumn<bool>("filePath");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("tried");
        // A string that carried a password was refused it, so that password is replaced rather
        // than kept. PWD=typo gives way to "Password = wrong" and then "Password = right", each
        // added after ";".
        const QStringList throughString = {"Driver=SQLite3;PWD=typo",
                                           "Driver=SQLite3;Password = wrong",
                                           "Driver=SQLite3;Password = right"};
        QTest::newRow("connection string") << false << "28000"
                                           << "password authentication failed" << throughString;
        // The data-source string has no password at first, so the password is added to it each
        // time.
        QTest::newRow("file path")
            << true << "28000"
            << "password authentication failed"
            << QStringList{"dsn=KorvaneTabrix", "dsn=KorvaneTabrix;Password = wrong",
                           "dsn=KorvaneTabrix;Password = right"};
        // Here the state is 08001, not a login state. The window must still ask, as the refusal
        // text reports a failed password.
        QTest::newRow("PostgreSQL's refusal")
            << false << "08001"
            << "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password "
               "authentication failed for user \"me\""
            << throughString;
    }
    void asksForThePasswordUntilTheLoginIsAccepted() {
        QFETCH(bool, filePath);
        QFETCH(QString, state);
        QFETCH(QString, refusal);
        QFETCH(QStringList, tried);
        test::WindowHarness harness;
        QStringList received;
        const QString database = fixture_->path();
        harness.window.connection().setOpener(
            [&received, database, state, refusal](const QString& text, db::DbError* error) {
                received << text;
                if (!text.endsWith(QLatin1String("Password = right"))) {
                    *error = db::DbError::make(state, refusal);
                    return std::unique_ptr<db::Connection>();
                }
                return db::Connection::open(QStringLiteral("Driver=SQLite3;Database=") + database,
                                            error);
            });
        if (filePath) {
            harness.ui().opFilePath->setChecked(true);
            harness.state().gsConnstring = QStringLiteral("dsn=KorvaneTabrix");
        } else {
            harness.state().gsConnstring = QStringLiteral("Driver=SQLite3;PWD=typo");
        }
        // Two answers are queued, and each prompt consumes the next: the wrong one, then the right
        // one.
        harness.prompts.answerPassword(QStringLiteral("wrong"));
        harness.prompts.answerPassword(QStringLiteral("right"));
        QVERIFY(harness.window.openDBConnection());
        QCOMPARE(received, tried);
        // The accepted string, with its password, becomes gsConnstring.
        QCOMPARE(harness.state().gsConnstring, tried.last());
        const auto asked = harness.prompts.callsOf(Kind::Password);
        QCOMPARE(asked.size(), 2);
        // A string that came with a password was refused it already.
        QVERIFY2(asked.first().text.startsWith(filePath ? QStringLiteral("Enter  Password")
                                                        : QStringLiteral("The server refused")),
                 qPrintable(asked.first().text));
        QCOMPARE(asked.last().text, QStringLiteral("The server refused the password: try again"));
        QVERIFY(harness.prompts.callsOf(Kind::Message).isEmpty());

        // Closing the window stores the recent connection. Only the part before the first ";" is
        // stored, so neither password is remembered.
        harness.window.close();
        QCOMPARE(shell::readRecentConnection(), tried.first().section(QLatin1Char(';'), 0, 0));
    }

    // A real server, when the environment names one: psqlODBC reports the missing and the
    // wrong password as 08001, MariaDB's driver as 28000, and the window must ask either way.
    void asksAServerForThePasswordItRefused_data() {
        QTest::addColumn<QString>("prefix");  // of the environment's settings
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("dbms");
        QTest::newRow("PostgreSQL") << "TABRIX_PG_"
                                    << "PostgreSQL Unicode"
                                    << "postgres"
                                    << "PostgreSQL";
        QTest::newRow("MariaDB") << "TABRIX_MARIADB_"
                                 << "MariaDB Unicode"
                                 << "mysql"
                                 << "MariaDB";
        QTest::newRow("MariaDB, no database") << "TABRIX_MARIADB_"
                                              << "MariaDB Unicode"
                                              << ""
                                              << "MariaDB";
    }
    void asksAServerForThePasswordItRefused() {
        QFETCH(QString, prefix);
        QFETCH(QString, driver);
        QFETCH(QString, database);
        QFETCH(QString, dbms);
        QStringList settings;
        // Reads HOST, PORT, USER and PASSWORD under the row's prefix, and skips when any is unset.
        for (const char* name : {"HOST", "PORT", "USER", "PASSWORD"}) {
            settings << qEnvironmentVariable(qPrintable(prefix + QLatin1String(name)));
            if (settings.last().isEmpty()) {
                QSKIP(qPrintable(QStringLiteral("no %1 server: %2%3 is not set")
                                     .arg(dbms, prefix, QLatin1String(name))));
            }
        }
        // Builds a Driver string without a password. The Database entry is left out when the row
        // gives none.
        const QString connection =
            QStringLiteral("Driver={%1};Server=%2;Port=%3;").arg(driver, settings[0], settings[1]) +
            (database.isEmpty() ? QString() : QStringLiteral("Database=%1;").arg(database)) +
            QStringLiteral("UID=") + settings[2];
        const QString password = settings[3];
        test::WindowHarness harness;
        harness.state().gsConnstring = connection;
        // A wrong password is queued first, then the right one, so the server refuses once before
        // it accepts.
        harness.prompts.answerPassword(password + QStringLiteral("-wrong"));
        harness.prompts.answerPassword(password);
        QVERIFY(harness.window.openDBConnection());

        const auto messages = harness.prompts.callsOf(Kind::Message);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.value(0).text));
        const auto asked = harness.prompts.callsOf(Kind::Password);
        QCOMPARE(asked.size(), 2);
        // The prompts name the login, and say when the password was refused.
        const QString who =
            QStringLiteral(" for user ") + settings[2] + QStringLiteral(" on ") + settings[0];
        // The first prompt has two blanks after "Enter" and names the user and the host, plus the
        // database when the string names one.
        QCOMPARE(asked.first().text,
                 QStringLiteral("Enter  Password") + who +
                     (database.isEmpty() ? QString() : QStringLiteral(", database ") + database));
        QCOMPARE(asked.last().text, QStringLiteral("The server refused the password") + who +
                                        QStringLiteral(": try again"));
        QVERIFY(harness.state().bConnected);
        QCOMPARE(harness.state().cnMain->dbmsName(), dbms);
        harness.window.close();
        // The remembered string is the built one, which has the UID but no password.
        QCOMPARE(shell::readRecentConnection(), connection);
    }

    // A start that could not connect asks once, then leaves the user alone while the window
    // is shown, resized, minimised and restored.
    void reportsAFailedStartOnce_data() {
        // A row whose value is "damaged" is replaced in the test by the string of a SQLite file
        // whose schema has been overwritten.
        QTest::addColumn<QString>("remembered");  // "damaged": a damaged SQLite file's string
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<QString>("status");
        const QString none = QStringLiteral("No database is connected");
        QTest::newRow("cancelled dialog") << QString() << 1 << none;
        QTest::newRow("bad remembered string")
            << QStringLiteral("Driver={No Such Driver};Database=x") << 0
            << "No ODBC driver named \"No Such Driver\" is installed.";
        // The damaged file connects, but listing its tables fails, and the status starts with
        // SQLite's error text.
        QTest::newRow("damaged file") << QStringLiteral("damaged") << 0
                                      << "[SQLite]database disk "
                                         "image is malformed";
    }
    void reportsAFailedStartOnce() {
        QFETCH(QString, remembered);
        QFETCH(int, dialogs);
        QFETCH(QString, status);
        test::SqliteFixture damaged(QStringLiteral("create table t (a);"));
        if (remembered == QLatin1String("damaged")) {
            QFile file(damaged.path());
            // Overwrites the bytes after the 100-byte header, just as reportsADamagedSqliteFile
            // does.
            QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(100));
            file.write(QByteArray(600, '\xde'));
            file.close();
            remembered = damaged.connectionString();
        }
        shell::rememberConnection(remembered);
        test::WindowHarness harness;
        // A dialog answer is queued only for the row with no remembered string, where Form_Load
        // falls back to the dialog.
        if (dialogs > 0) {
            harness.prompts.answerConnection(std::nullopt);
        }
        harness.window.Form_Load();
        // Resizes, shows, minimises and restores the window, and processes events between steps.
        // None of this may bring up another message.
        harness.window.resize(1000, 700);
        harness.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&harness.window));
        harness.window.resize(900, 600);
        QCoreApplication::processEvents();
        harness.window.showMinimized();
        harness.window.showNormal();
        QCoreApplication::processEvents();
        if (dialogs == 0) {
            // A click in the object-type list tells it again only in the status bar.
            harness.ui().lstObjType->click();
        }
        QCOMPARE(harness.prompts.callsOf(Kind::Connection).size(), dialogs);
        QCOMPARE(harness.prompts.callsOf(Kind::Message).size(), 1);
        // The status panel still carries the failure's text after all these events.
        QVERIFY2(harness.window.statusPanels().panelText(3).startsWith(status),
                 qPrintable(harness.window.statusPanels().panelText(3)));
        if (!harness.state().bConnected) {
            QCOMPARE(harness.ui().CdDisConnect->text(), QStringLiteral("Connect"));
        }

        // Until the user connects.
        harness.prompts.answerConnection(
            platform::ConnectionChoice{fixture_->connectionString(), QStringLiteral("SQLite3")});
        harness.ui().cdBrowse->click();
        QCOMPARE(harness.tableNames(), QStringList{"Cust"});
        QCOMPARE(harness.prompts.callsOf(Kind::Message).size(), 1);
        // Emptying the list and resizing must list the tables again from the open connection; QTRY
        // waits until it has.
        harness.ui().lsTable->clear();
        harness.window.resize(1000, 700);
        QTRY_COMPARE(harness.tableNames(), QStringList{"Cust"});
    }

    void rebuildsTheTableListWhenRestored() {
        shell::StartOptions options;
        options.connectionString = fixture_->connectionString();
        test::WindowHarness harness(options);
        int opens = 0;
        // Counts every open so the test can see whether restoring connects.
        harness.window.connection().setOpener([&opens](const QString& text, db::DbError* error) {
            ++opens;
            return db::Connection::open(text, error);
        });
        harness.window.Form_Load();
        harness.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&harness.window));
        QTRY_COMPARE(harness.tableNames(), QStringList{"Cust"});
        harness.window.showMinimized();
        QCoreApplication::processEvents();
        const int beforeRestore = opens;
        // Restoring from minimised lists the tables again, which opens the connection once more,
        // and it prompts nothing.
        harness.window.showNormal();
        QTRY_COMPARE(opens, beforeRestore + 1);
        QVERIFY(harness.prompts.calls().isEmpty());
    }

    void remembersOnlyAStringThatOpened() {
        shell::rememberConnection(fixture_->connectionString());
        {
            test::WindowHarness harness;
            harness.window.Form_Load();
            // A string that fails is kept in gsConnstring, but on close the remembered connection
            // stays the earlier one that opened.
            harness.prompts.answerConnection(platform::ConnectionChoice{
                QStringLiteral("Driver={No Such Driver}"), QStringLiteral("x")});
            harness.ui().cdBrowse->click();
            QCOMPARE(harness.state().gsConnstring, QStringLiteral("Driver={No Such Driver}"));
            harness.window.close();
        }
        QCOMPARE(shell::readRecentConnection(), fixture_->connectionString());

        test::SqliteFixture other(QStringLiteral("create table Other (a);"));
        {
            test::WindowHarness harness;
            harness.window.Form_Load();
            // A string that opens replaces the remembered one when the window closes.
            harness.prompts.answerConnection(
                platform::ConnectionChoice{other.connectionString(), QStringLiteral("SQLite3")});
            harness.ui().cdBrowse->click();
            harness.window.close();
        }
        QCOMPARE(shell::readRecentConnection(), other.connectionString());
    }

    // The open connection serves every command while its string stays: a temporary table
    // lasts from one run of the pane to the next, and a click opens nothing.
    void keepsTheOpenConnectionForTheSameString() {
        auto harness = test::WindowHarness::loadedOn(fixture_->connectionString());
        QVERIFY(harness->window.openDBConnection());
        // Holds the connection's address, to check later that no new one was opened.
        const db::Connection* first = harness->state().cnMain.get();
        // A temporary table lasts only on the connection that made it. It is read again after a
        // table click, so both runs and the click must use the same connection.
        platform::TextPane(harness->ui().txOut)
            .setText(QStringLiteral("create temp table Scratch (x integer)**"
                                    "insert into Scratch values (7)"));
        harness->ui().cdExecQry->click();
        harness->clickTable(harness->tableNames().value(0));
        platform::TextPane(harness->ui().txOut).setText(QStringLiteral("select x from Scratch"));
        harness->ui().cdExecQry->click();
        QCOMPARE(harness->state().cnMain.get(), first);
        QCOMPARE(harness->gridRow(0), QStringList{"7"});
        // Dis Connect closes it; the next command opens another.
        harness->ui().CdDisConnect->click();
        QVERIFY(!harness->state().cnMain);
        QVERIFY(harness->window.openDBConnection());
    }

    // A link the server has cut is noticed at the statement it fails, and the next command
    // connects afresh.
    void connectsAgainWhenTheLinkIsGone() {
        test::PostgresFixture postgres(QStringLiteral("create table t (x integer);"));
        if (!postgres.isAvailable()) {
            QSKIP(qPrintable(postgres.unavailableReason()));
        }
        auto harness = test::WindowHarness::loadedOn(postgres.connectionString());
        QVERIFY(harness->window.openDBConnection());
        // Ends every other session on this database from the fixture's own session, which cuts the
        // window's link.
        postgres.run(
            QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity"
                           " where datname = current_database()"
                           " and pid <> pg_backend_pid();"));
        // The failed statement marks the connection as no longer alive, so openDBConnection opens
        // a new one, and select 1 works again.
        QVERIFY(!harness->state().cnMain->execute(QStringLiteral("select 1")).ok());
        QVERIFY(!harness->state().cnMain->isAlive());
        QVERIFY(harness->window.openDBConnection());
        QVERIFY(harness->state().cnMain->execute(QStringLiteral("select 1")).ok());
    }

    void releasesTheOldConnectionWhenAReopenFails() {
        test::WindowHarness harness;
        harness.state().gsConnstring = fixture_->connectionString();
        QVERIFY(harness.window.openDBConnection());
        QVERIFY(harness.state().cnMain);
        // From here every open fails with state HY000.
        harness.window.connection().setOpener([](const QString&, db::DbError* error) {
            *error = db::DbError::make(QStringLiteral("HY000"), QStringLiteral("gone"));
            return std::unique_ptr<db::Connection>();
        });
        // The same string keeps its open connection; another one is opened afresh.
        QVERIFY(harness.window.openDBConnection());
        // A changed string has to be opened. Its failure releases the old connection, leaving
        // cnMain empty and nothing connected.
        harness.state().gsConnstring += QStringLiteral(";Timeout=1000");
        QVERIFY(!harness.window.openDBConnection());
        QVERIFY(!harness.state().cnMain);
        QVERIFY(!harness.state().bConnected);
    }

    void endsSilentlyOnAnEmptyPassword() {
        test::WindowHarness harness;
        // Every open is refused with the failed-login state, so the window asks for a password.
        harness.window.connection().setOpener([](const QString&, db::DbError* error) {
            *error = db::DbError::make(QStringLiteral("28P01"), QStringLiteral("refused"));
            return std::unique_ptr<db::Connection>();
        });
        harness.state().gsConnstring = QStringLiteral("Driver=x");
        // The queued empty answer ends the attempt without any message.
        harness.prompts.answerPassword(QString());
        QVERIFY(!harness.window.openDBConnection());
        QVERIFY(harness.prompts.callsOf(Kind::Message).isEmpty());
        // Nothing is connected, and the toggle says so.
        QVERIFY(!harness.state().bConnected);
        QCOMPARE(harness.ui().CdDisConnect->text(), QStringLiteral("Connect"));
        QCOMPARE(harness.ui().mnuDbConnection->text(), QStringLiteral("Connect DB"));
    }
};

TABRIX_TEST_CLASS(TestConnection)
#include "tst_connection.moc"
