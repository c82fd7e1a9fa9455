/*
 * Drives the connection dialog and its free helpers through Qt Test. connectionEntries orders and
 * greys the driver and data-source entries, and entryToOffer and entryOfConnection pick which
 * entry to show. ConnectionDialog is built with ScriptedPrompts, so file choosers and messages are
 * answered from a script and recorded instead of shown. Tests that need a real ODBC setup write
 * their driver list through ScriptedDrivers and skip when initTestCase found no SQLite 3 driver
 * library or when the server variables are unset. init clears the dialog's QSettings before each
 * test, so a test that checks what is remembered opens a second dialog within itself.
 */
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include "db/connection.h"
#include "db/dsnregistrar.h"
#include "platform/connectiondialog.h"
#include "platform/connectionform.h"
#include "support/scriptedprompts.h"
#include "support/sqlitefixture.h"
#include "support/testenvironment.h"
#include "support/testregistry.h"

using namespace tabrix;
using namespace tabrix::platform;
using Kind = test::ScriptedPrompts::Kind;

// The connection dialog: what it offers first, what it remembers, what it asks before it
// connects, and how it lays out.
class TestConnectionDialog : public QObject {
    Q_OBJECT

    QString sqliteLibrary_;  // the SQLite 3 driver's library on this machine

    // Collects each entry's label in list order, so one QCOMPARE checks both the order and the
    // wording of a whole list.
    static QStringList labelsOf(const QList<ConnectionEntry>& entries) {
        QStringList labels;
        for (const ConnectionEntry& entry : entries) {
            labels << entry.label;
        }
        return labels;
    }

    // Returns the first combo item whose text begins with start, or -1. Matching on a prefix lets
    // "PostgreSQL" find whichever PostgreSQL driver label is listed, and lets a label with a
    // suffix such as " (not installed)" be found.
    static int indexOf(const QComboBox* list, const QString& start) {
        for (int index = 0; index < list->count(); ++index) {
            if (list->itemText(index).startsWith(start)) {
                return index;
            }
        }
        return -1;
    }

    // A registered driver whose library is there, or missing.
    static db::DriverLibrary driver(const QString& name, const QString& missingLibrary = {}) {
        // With no missingLibrary the driver gets a fixed library name and a full path. Given one,
        // it keeps that name but an empty path, which connectionEntries reports as not installed.
        db::DriverLibrary library;
        library.name = name;
        library.registered = true;
        library.library = missingLibrary.isEmpty() ? QStringLiteral("lib.so") : missingLibrary;
        library.path = missingLibrary.isEmpty() ? QStringLiteral("/usr/lib/lib.so") : QString();
        return library;
    }

    // Copies the driver's name and its whole library record into the source, so a source on a
    // driver without its library is itself unusable, as "Old" shows below.
    static db::DataSourceInfo dataSource(const QString& name, const db::DriverLibrary& library) {
        db::DataSourceInfo source;
        source.name = name;
        source.driver = library.name;
        source.library = library;
        return source;
    }

    template <typename T>
    static T* child(const QDialog& dialog, const char* name) {
        // Finds a child widget by object name and fails the current test with that name as the
        // message when there is none.
        T* found = dialog.findChild<T*>(QLatin1String(name));
        if (found == nullptr) {
            QTest::qFail(name, __FILE__, __LINE__);
        }
        return found;
    }

    // SQLite 3's driver, and the old SQLite one as Debian registers it, whose library is gone.
    std::unique_ptr<test::ScriptedDrivers> sqliteDrivers() const {
        // Lists two drivers: "SQLite", whose library name is not expected to exist on disk, and
        // "SQLite3", pointing at the real library found in initTestCase. Callers skip before this
        // when that path is empty.
        return std::make_unique<test::ScriptedDrivers>(
            QStringLiteral("[SQLite]\nDriver=libtabrix-absent-odbc.so\n[SQLite3]\nDriver=") +
            sqliteLibrary_ + QLatin1Char('\n'));
    }

private slots:
    // Looks the SQLite 3 driver's library up once per run. An empty path is what the file-driver
    // tests below treat as not installed and skip on.
    void initTestCase() { sqliteLibrary_ = db::driverLibrary(db::kSqliteDriver).path; }

    // Runs before every test and wipes the stored settings, so the entry and file a dialog
    // remembers on accept never carry over from another test.
    void init() { QSettings(QStringLiteral("Tabrix"), QStringLiteral("Tabrix")).clear(); }

    void offersDatabaseFilesFirst() {
        const QList<ConnectionEntry> entries = connectionEntries(
            {driver(QStringLiteral("FreeTDS")), driver(QStringLiteral("PostgreSQL Unicode")),
             driver(QStringLiteral("Microsoft Access Driver (*.mdb)")),
             driver(QStringLiteral("SQLite3"))},
            {dataSource(QStringLiteral("Sales"), driver(QStringLiteral("PostgreSQL Unicode")))});
        // The expected order shows the rules. File drivers come first, SQLite3 and then the .mdb
        // driver. A "SQL Server (SQLOLEDB.1, through FreeTDS)" entry is added just ahead of
        // FreeTDS, the other drivers follow, and data sources come last with their driver in
        // brackets.
        QCOMPARE(labelsOf(entries),
                 QStringList({"SQLite3", "Microsoft Access Driver (*.mdb)",
                              "SQL Server (SQLOLEDB.1, through FreeTDS)", "FreeTDS",
                              "PostgreSQL Unicode", "Data source Sales (PostgreSQL Unicode)"}));
        // With nothing remembered, index 0 is offered. A remembered label is matched by name, so
        // FreeTDS gives 3. A name no longer listed falls back to 0, and an empty list gives -1.
        QCOMPARE(entryToOffer(entries, QString()), 0);
        QCOMPARE(entryToOffer(entries, QStringLiteral("FreeTDS")), 3);
        QCOMPARE(entryToOffer(entries, QStringLiteral("a driver since removed")), 0);
        QCOMPARE(entryToOffer({}, QStringLiteral("FreeTDS")), -1);

        // SQLite3 is put ahead of SQLite even when it is given second.
        QCOMPARE(labelsOf(connectionEntries(
                     {driver(QStringLiteral("SQLite")), driver(QStringLiteral("SQLite3"))}, {})),
                 QStringList({"SQLite3", "SQLite"}));
    }

    // Debian registers the old "SQLite" driver without its library: it is listed last, greyed,
    // saying why, and never offered, not even as the entry chosen in an earlier run.
    void greysDriversWhoseLibraryIsMissing() {
        const db::DriverLibrary sqlite2 =
            driver(QStringLiteral("SQLite"), QStringLiteral("libsqliteodbc.so"));
        const QList<ConnectionEntry> entries = connectionEntries(
            {driver(QStringLiteral("FreeTDS"), QStringLiteral("libtdsodbc.so")),
             driver(QStringLiteral("MariaDB Unicode")),
             driver(QStringLiteral("Microsoft Access Driver (*.mdb)")), sqlite2,
             driver(QStringLiteral("SQLite3"))},
            {dataSource(QStringLiteral("Sales"), driver(QStringLiteral("MariaDB Unicode"))),
             dataSource(QStringLiteral("Old"), sqlite2)});
        // Usable entries keep the usual order. The ones whose library is missing drop to the end
        // in the same relative order and gain " (not installed)". The derived SQL Server entry
        // inherits FreeTDS's missing library.
        QCOMPARE(
            labelsOf(entries),
            QStringList({"SQLite3", "Microsoft Access Driver (*.mdb)", "MariaDB Unicode",
                         "Data source Sales (MariaDB Unicode)", "SQLite (not installed)",
                         "SQL Server (SQLOLEDB.1, through FreeTDS) (not installed)",
                         "FreeTDS (not installed)", "Data source Old (SQLite) (not installed)"}));
        // Entry 4 is the SQLite driver. Its reason names the driver and the library file it asked
        // for.
        QCOMPARE(entries.at(4).unusable,
                 QStringLiteral("The ODBC driver \"SQLite\" is registered, but its library "
                                "libsqliteodbc.so is not installed."));
        // Entry 3, the data source on an installed driver, stays usable.
        QVERIFY(entries.at(3).usable());
        // Remembering the greyed driver, by its plain name or by its suffixed label, still offers
        // entry 0. A usable remembered entry is honoured, so MariaDB Unicode gives 2.
        QCOMPARE(entryToOffer(entries, QStringLiteral("SQLite")), 0);
        QCOMPARE(entryToOffer(entries, QStringLiteral("SQLite (not installed)")), 0);
        QCOMPARE(entryToOffer(entries, QStringLiteral("MariaDB Unicode")), 2);
        // From index 4 on only unusable entries remain, so nothing can be offered.
        QCOMPARE(entryToOffer(entries.mid(4), QString()), -1);
    }

    // The same through the driver manager, with the libraries it would load checked.
    void checksEachDriversLibraryWhenItOpens() {
        if (sqliteLibrary_.isEmpty()) {
            QSKIP("the SQLite 3 ODBC driver is not installed");
        }
        const auto drivers = sqliteDrivers();
        // Adds a third driver whose library the support code can tell was loaded, alongside the
        // missing SQLite and the real SQLite3.
        QVERIFY(drivers->setDrivers(QStringLiteral("[SQLite]\nDriver=libtabrix-absent-odbc.so\n"
                                                   "[SQLite3]\nDriver=%1\n[Canary]\nDriver=%2\n")
                                        .arg(sqliteLibrary_, test::canaryLibrary())));
        // Remembers the unusable entry, to show that a remembered greyed entry is passed over when
        // the dialog opens.
        QSettings(QStringLiteral("Tabrix"), QStringLiteral("Tabrix"))
            .setValue(QStringLiteral("ConnectionDialog/Entry"), QStringLiteral("SQLite"));
        test::ScriptedPrompts prompts;
        ConnectionDialog dialog(nullptr, &prompts);
        auto* list = dialog.findChild<QComboBox*>();
        // The dialog falls back to SQLite3 and fills the connection string from it.
        QCOMPARE(list->currentText(), QStringLiteral("SQLite3"));
        QCOMPARE(child<QPlainTextEdit>(dialog, "connectionString")->toPlainText(),
                 QStringLiteral("Driver={SQLite3}"));
        auto* model = qobject_cast<QStandardItemModel*>(list->model());
        const int missing = indexOf(list, QStringLiteral("SQLite (not installed)"));
        QVERIFY(missing > 0);
        // The greyed item is disabled in the combo's QStandardItemModel and carries its reason as
        // a tooltip. Only the start and end of the reason are fixed, because the library name in
        // between comes from the driver list.
        QVERIFY(!model->item(missing)->isEnabled());
        const QString why = list->itemData(missing, Qt::ToolTipRole).toString();
        QVERIFY2(why.startsWith(QStringLiteral(
                     "The ODBC driver \"SQLite\" is registered, but its library ")) &&
                     why.endsWith(QStringLiteral(" is not installed.")),
                 qPrintable(why));
        // The canary entry is enabled, yet listing it did not load its library, so checking a
        // driver's library here does not load it.
        QVERIFY(model->item(indexOf(list, QStringLiteral("Canary")))->isEnabled());
        QVERIFY(!test::canaryLoaded());

        // Chosen all the same, it is not tried.
        list->setCurrentIndex(missing);
        // Accepting the greyed entry leaves the dialog rejected and shows its tooltip reason as
        // the first message.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(prompts.callsOf(Kind::Message).value(0).text, why);
    }

    // OK with a file driver and no file asks for one instead of connecting.
    void asksForTheDatabaseFileOnOk() {
        if (sqliteLibrary_.isEmpty()) {
            QSKIP("the SQLite 3 ODBC driver is not installed");
        }
        const auto drivers = sqliteDrivers();
        // The fixture makes a real SQLite database holding one table, so the chosen file can be
        // opened at the end.
        const test::SqliteFixture fixture(QStringLiteral("create table Cust (ID integer);"));
        test::ScriptedPrompts prompts;
        {
            ConnectionDialog dialog(nullptr, &prompts);
            // The first scripted answer cancels the chooser. With SQLite3 preselected and no file,
            // accept asks for a file. A cancel keeps the dialog unaccepted and shows no message.
            prompts.answerOpenFile(std::nullopt);
            dialog.accept();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            const auto asked = prompts.callsOf(Kind::OpenFile);
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked.first().file.title, QStringLiteral("Choose a database file"));
            QVERIFY(prompts.callsOf(Kind::Message).isEmpty());

            prompts.answerOpenFile(fixture.path());
            // Clicks the button box's OK, rather than calling accept, so that path is covered too.
            // The second answer supplies the fixture's path.
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            const ConnectionChoice choice = dialog.choice();
            // The file becomes the Database key, followed by NoCreat=1, after the driver name in
            // braces.
            QCOMPARE(choice.connectionString, QStringLiteral("Driver={SQLite3};Database=") +
                                                  fixture.path() + QStringLiteral(";NoCreat=1"));
            QCOMPARE(choice.providerName, QStringLiteral("SQLite3"));
            db::DbError error;
            // Opening the string for real shows that the dialog's result connects.
            const auto connection = db::Connection::open(choice.connectionString, &error);
            QVERIFY2(connection, qPrintable(error.text()));
        }
        // The entry and its file are offered again.
        ConnectionDialog again(nullptr, &prompts);
        // A new dialog restores the file field from what the accept stored, and allAnswered
        // confirms that both scripted answers were used.
        QCOMPARE(child<QLineEdit>(again, "file")->text(), fixture.path());
        QVERIFY(prompts.allAnswered());
    }

    // A file that is not there is named in a message, and neither OK nor Test makes it.
    void namesADatabaseFileThatIsNotThere_data() {
        QTest::addColumn<bool>("typedIntoTheString");
        // One row types the path into the file field and the other types it into the connection
        // string, so the check applies whichever the path came from.
        QTest::newRow("typed into the file field") << false;
        QTest::newRow("typed into the connection string") << true;
    }
    void namesADatabaseFileThatIsNotThere() {
        QFETCH(bool, typedIntoTheString);
        if (sqliteLibrary_.isEmpty()) {
            QSKIP("the SQLite 3 ODBC driver is not installed");
        }
        const auto drivers = sqliteDrivers();
        // A path in the ScriptedDrivers folder that nothing creates.
        const QString absent = drivers->folder() + QStringLiteral("/absent.db");
        test::ScriptedPrompts prompts;
        ConnectionDialog dialog(nullptr, &prompts);
        if (typedIntoTheString) {
            child<QPlainTextEdit>(dialog, "connectionString")
                ->setPlainText(QStringLiteral("Driver={SQLite3};Database=") + absent);
        } else {
            // keyClicks sends real keystrokes, so the field's edit handling runs as it would for a
            // user.
            QTest::keyClicks(child<QLineEdit>(dialog, "file"), absent);
        }
        // Both OK and Test are tried, hence two messages below, one for each.
        dialog.accept();
        child<QPushButton>(dialog, "test")->click();

        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        const auto messages = prompts.callsOf(Kind::Message);
        QCOMPARE(messages.size(), 2);
        QVERIFY2(messages.first().text.startsWith(QStringLiteral("The database file \"") + absent +
                                                  QStringLiteral("\" does not exist.")),
                 qPrintable(messages.first().text));
        QCOMPARE(messages.first().title, QStringLiteral("Connect to a database"));
        // The failure goes to a message, and the test-result label stays empty. Neither step
        // creates the file or opens a chooser, since a file was already named.
        QVERIFY(child<QLabel>(dialog, "testResult")->text().isEmpty());
        QVERIFY(!QFile::exists(absent));
        QVERIFY(prompts.callsOf(Kind::OpenFile).isEmpty());
    }

    // New... names a file that OK then makes, as an empty database.
    void makesANewDatabaseOnlyWhenAsked() {
        if (sqliteLibrary_.isEmpty()) {
            QSKIP("the SQLite 3 ODBC driver is not installed");
        }
        const auto drivers = sqliteDrivers();
        const QString fresh = drivers->folder() + QStringLiteral("/fresh.db");
        test::ScriptedPrompts prompts;
        ConnectionDialog dialog(nullptr, &prompts);
        // The answer is scripted before the click, because New... asks at once.
        prompts.answerOpenFile(fresh);
        child<QPushButton>(dialog, "newFile")->click();
        // New... asks with mayBeNew set, and choosing the name does not yet create the file.
        QVERIFY(prompts.callsOf(Kind::OpenFile).first().file.mayBeNew);
        QVERIFY(!QFile::exists(fresh));

        // Only accept creates it, as a zero-byte file.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(QFile::exists(fresh));
        QCOMPARE(QFileInfo(fresh).size(), 0);
        db::DbError error;
        const auto connection = db::Connection::open(dialog.choice().connectionString, &error);
        QVERIFY2(connection, qPrintable(error.text()));
        // An empty sqlState shows that the zero-byte file works as a database, since a table can
        // be made in it.
        QVERIFY(connection->execute(QStringLiteral("create table T (a)")).error.sqlState.isEmpty());
        QVERIFY(prompts.callsOf(Kind::Message).isEmpty());
    }

    // A driver whose library is there but does not load: Test tells so, above the driver
    // manager's own words.
    void testTellsWhyTheDriverDidNotLoad() {
        // Starts with an empty driver list, then writes plain text under a library name, so the
        // file exists but cannot load.
        const test::ScriptedDrivers drivers;
        QVERIFY(drivers.writeFile(QStringLiteral("libbroken.so"), QStringLiteral("not a library")));
        QVERIFY(drivers.setDrivers(
            QStringLiteral("[Broken]\nDriver=%1/libbroken.so\n").arg(drivers.folder())));
        test::ScriptedPrompts prompts;
        ConnectionDialog dialog(nullptr, &prompts);
        // The only driver listed is offered.
        QCOMPARE(dialog.findChild<QComboBox*>()->currentText(), QStringLiteral("Broken"));
        child<QPushButton>(dialog, "test")->click();
        const QString result = child<QLabel>(dialog, "testResult")->text();
        // The dialog's own sentence comes first, then a blank CR LF line, then the driver
        // manager's message.
        QVERIFY2(result.startsWith(QStringLiteral("The ODBC driver \"Broken\" is registered, but "
                                                  "its library ") +
                                   drivers.folder() +
                                   QStringLiteral("/libbroken.so cannot be loaded.\r\n\r\n")),
                 qPrintable(result));
        QVERIFY(result.contains(QStringLiteral("[unixODBC][Driver Manager]Can't open lib")));
    }

    // Against a real server, when the environment names one: Test shows the server's own
    // reason for a refused login, then that it connected.
    void testShowsTheServersAnswer_data() {
        // Each row gives the driver label, the environment variable prefix, text from the server's
        // refusal, the database to type (left blank for MariaDB), and the name expected after
        // "Connected to ".
        QTest::addColumn<QString>("driverName");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("dbms");
        QTest::newRow("MariaDB") << "MariaDB Unicode"
                                 << "TABRIX_MARIADB_"
                                 << "Access denied for user"
                                 << ""
                                 << "MariaDB";
        QTest::newRow("PostgreSQL") << "PostgreSQL Unicode"
                                    << "TABRIX_PG_"
                                    << "password authentication failed"
                                    << "postgres"
                                    << "PostgreSQL";
    }
    void testShowsTheServersAnswer() {
        QFETCH(QString, driverName);
        QFETCH(QString, prefix);
        QFETCH(QString, refusal);
        QFETCH(QString, database);
        QFETCH(QString, dbms);
        QStringList settings;
        // Reads prefix plus HOST, PORT, USER and PASSWORD, for example TABRIX_PG_HOST, in that
        // order, which the settings.at indexes below rely on.
        for (const char* name : {"HOST", "PORT", "USER", "PASSWORD"}) {
            settings << qEnvironmentVariable(qPrintable(prefix + QLatin1String(name)));
        }
        // An unset variable reads as an empty string, so any one missing skips the row.
        if (settings.contains(QString())) {
            QSKIP(qPrintable(QStringLiteral("no server: ") + prefix +
                             QStringLiteral("HOST, PORT, USER and PASSWORD are not all set")));
        }
        test::ScriptedPrompts prompts;
        ConnectionDialog dialog(nullptr, &prompts);
        auto* list = dialog.findChild<QComboBox*>();
        // Here findText needs the driver's exact label.
        const int entry = list->findText(driverName);
        if (entry < 0) {
            QSKIP(qPrintable(QStringLiteral("the ODBC driver ") + driverName +
                             QStringLiteral(" is not installed")));
        }
        list->setCurrentIndex(entry);
        QTest::keyClicks(child<QLineEdit>(dialog, "server"), settings.at(0));
        QTest::keyClicks(child<QLineEdit>(dialog, "port"), settings.at(1));
        QTest::keyClicks(child<QLineEdit>(dialog, "database"), database);
        QTest::keyClicks(child<QLineEdit>(dialog, "user"), settings.at(2));
        auto* password = child<QLineEdit>(dialog, "password");
        auto* test = child<QPushButton>(dialog, "test");
        auto* result = child<QLabel>(dialog, "testResult");

        // Appending "-wrong" makes the password wrong while everything else stays right, so the
        // refusal comes from the login.
        QTest::keyClicks(password, settings.at(3) + QStringLiteral("-wrong"));
        test->click();
        QVERIFY2(result->text().contains(refusal), qPrintable(result->text()));

        // setText replaces the wrong password outright before the second Test.
        password->setText(settings.at(3));
        test->click();
        QVERIFY2(result->text().startsWith(QStringLiteral("Connected to ") + dbms),
                 qPrintable(result->text()));
        // Both results went to the label, and no prompt was raised.
        QVERIFY(prompts.calls().isEmpty());
    }

    void remembersTheEntryButNeverThePassword() {
        {
            // Built without scripted prompts. Nothing here should raise one, since accept on a
            // server entry is expected to close without asking.
            ConnectionDialog dialog;
            auto* list = dialog.findChild<QComboBox*>();
            const int postgres = indexOf(list, QStringLiteral("PostgreSQL"));
            if (postgres < 0) {
                QSKIP("the PostgreSQL ODBC driver is not installed");
            }
            list->setCurrentIndex(postgres);
            // Fills every field that echoes as a password, without relying on its object name.
            for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
                if (field->echoMode() == QLineEdit::Password) {
                    field->setText(QStringLiteral("s3cret-word"));
                }
            }
            dialog.accept();
        }
        // The second dialog restores the remembered PostgreSQL entry.
        ConnectionDialog again;
        QVERIFY(
            again.findChild<QComboBox*>()->currentText().startsWith(QStringLiteral("PostgreSQL")));
        QSettings settings(QStringLiteral("Tabrix"), QStringLiteral("Tabrix"));
        // sync writes the settings out before the raw file is read, so the check sees everything
        // stored.
        settings.sync();
        QFile stored(settings.fileName());
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QVERIFY(!stored.readAll().contains("s3cret-word"));
    }

    // Opened again after a refused login, the dialog starts from the connection it gave: its
    // entry and fields, or the string itself where the form cannot hold all it says.
    void startsFromTheConnectionOffered() {
        const QList<ConnectionEntry> entries = connectionEntries(
            {driver(QStringLiteral("FreeTDS")), driver(QStringLiteral("SQLite3"))},
            {dataSource(QStringLiteral("Sales"), driver(QStringLiteral("FreeTDS")))});
        // The list here is SQLite3 (0), the derived SQL Server entry (1), FreeTDS (2) and the
        // Sales data source (3). The SQLOLEDB.1 provider picks the derived entry even though the
        // string names FreeTDS.
        QCOMPARE(entryOfConnection(entries, QStringLiteral("Driver={FreeTDS};Server=s"),
                                   QStringLiteral("SQLOLEDB.1")),
                 1);
        // Lower-case keys and driver name still match FreeTDS, so matching ignores case. The
        // FreeTDS provider picks the plain entry.
        QCOMPARE(entryOfConnection(entries, QStringLiteral("driver={freetds};Server=s"),
                                   QStringLiteral("FreeTDS")),
                 2);
        // A DSN key picks the data source of that name, and an unknown driver gives -1.
        QCOMPARE(entryOfConnection(entries, QStringLiteral("DSN=Sales;UID=me"), QString()), 3);
        QCOMPARE(entryOfConnection(entries, QStringLiteral("Driver={Other}"), QString()), -1);

        ConnectionDialog dialog;
        if (indexOf(dialog.findChild<QComboBox*>(), QStringLiteral("PostgreSQL")) < 0) {
            QSKIP("the PostgreSQL ODBC driver is not installed");
        }
        const QString server = QStringLiteral(
            "Driver={PostgreSQL Unicode};Server=db.example;Port=5433;Database=shop;UID=me");
        // Offering a string fills the entry and splits the string into the form's fields.
        dialog.offer({server, QStringLiteral("PostgreSQL Unicode")});
        QVERIFY(
            dialog.findChild<QComboBox*>()->currentText().startsWith(QStringLiteral("PostgreSQL")));
        QCOMPARE(child<QLineEdit>(dialog, "server")->text(), QStringLiteral("db.example"));
        QCOMPARE(child<QLineEdit>(dialog, "port")->text(), QStringLiteral("5433"));
        QCOMPARE(child<QLineEdit>(dialog, "database")->text(), QStringLiteral("shop"));
        QCOMPARE(child<QLineEdit>(dialog, "user")->text(), QStringLiteral("me"));
        // With no password typed, the rebuilt string equals the one offered. A password is
        // appended as PWD at the end.
        QCOMPARE(dialog.choice().connectionString, server);
        child<QLineEdit>(dialog, "password")->setText(QStringLiteral("pw"));
        QCOMPARE(dialog.choice().connectionString, server + QStringLiteral(";PWD=pw"));

        const QString more = server + QStringLiteral(";sslmode=require");
        // sslmode has no field in the form, so the string is kept as offered rather than rebuilt
        // from the fields.
        dialog.offer({more, QStringLiteral("PostgreSQL Unicode")});
        child<QLineEdit>(dialog, "password")->clear();
        QCOMPARE(dialog.choice().connectionString, more);
    }

    // The file row keeps its label beside its field when the server rows come and go.
    void keepsTheFileLabelBesideItsField() {
        QSettings(QStringLiteral("Tabrix"), QStringLiteral("Tabrix")).clear();
        ConnectionDialog dialog;
        auto* list = dialog.findChild<QComboBox*>();
        const int server = indexOf(list, QStringLiteral("PostgreSQL"));
        // Needs PostgreSQL and at least one other entry. With settings cleared, the entry offered
        // first is taken as the file entry.
        if (server < 0 || list->count() < 2) {
            QSKIP("needs a file driver and the PostgreSQL ODBC driver");
        }
        // The dialog is shown and its window waited for, so that layout gives real geometry.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const int fileEntry = list->currentIndex();
        const int height = dialog.height();
        // Switching to a server entry and back hides and then shows the server rows. processEvents
        // lets the layout settle before measuring.
        list->setCurrentIndex(server);
        list->setCurrentIndex(fileEntry);
        QCoreApplication::processEvents();
        auto* fileRow = dialog.findChild<QWidget*>(QStringLiteral("fileRow"));
        QLabel* label = nullptr;
        // Finds the label by its text, ampersand mnemonic included.
        for (QLabel* candidate : dialog.findChildren<QLabel*>()) {
            if (candidate->text() == QStringLiteral("Database &file")) {
                label = candidate;
            }
        }
        QVERIFY(fileRow && label);
        // The label's vertical centre must fall within the file row, and the dialog must return to
        // its first height.
        const int middle = label->geometry().center().y();
        QVERIFY2(middle >= fileRow->geometry().top() && middle <= fileRow->geometry().bottom(),
                 qPrintable(QStringLiteral("label at %1, field from %2 to %3")
                                .arg(middle)
                                .arg(fileRow->geometry().top())
                                .arg(fileRow->geometry().bottom())));
        QCOMPARE(dialog.height(), height);
    }
};

TABRIX_TEST_CLASS(TestConnectionDialog)
#include "tst_connectiondialog.moc"
