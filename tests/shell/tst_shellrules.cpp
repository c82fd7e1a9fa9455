/*
 * Tests the shell's window-free rules as plain function calls. These cover the connection kind and
 * statement separator chosen from provider and database names, removing or replacing password
 * items in connection strings, the password prompt, remembering a connection in the settings, the
 * logon start entry, the random window colour, the command line, the help texts and the caption.
 * Most tests are data-driven, each row giving inputs and the exact expected output. Tests that
 * change XDG_CONFIG_HOME or the working folder put them back before their checks, so a failed
 * check cannot leave them changed for later tests.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "shell/autostart.h"
#include "shell/connectionrules.h"
#include "shell/formcolor.h"
#include "shell/recentconnection.h"
#include "shell/startoptions.h"
#include "support/scriptedprompts.h"
#include "support/testregistry.h"

using namespace tabrix;

// The rules of the shell that need no window: kinds, password items, settings, logon start,
// colours and the command line.
class TestShellRules : public QObject {
    Q_OBJECT

private slots:
    void decidesTheKind_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("dbms");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("separator");
        // Both kind 0 and kind 1 use "**" as separator, while kind 2 uses "GO". With no provider,
        // the database name decides between kind 1 and kind 0. In the three kind-2 rows the
        // provider decides even when the database name says SQLite or is empty, and a provider
        // with a version suffix still matches.
        QTest::newRow("SQLite") << ""
                                << "SQLite" << 1 << "**";
        QTest::newRow("Access through mdbtools") << ""
                                                 << "MDBTOOLS" << 0 << "**";
        QTest::newRow("SQLOLEDB") << "SQLOLEDB"
                                  << "SQLite" << 2 << "GO";
        QTest::newRow("SQLOLEDB versioned") << "SQLOLEDB.1"
                                            << "" << 2 << "GO";
        QTest::newRow("SQL Server through FreeTDS") << "FreeTDS"
                                                    << "Microsoft SQL Server" << 2 << "GO";
        QTest::newRow("PostgreSQL") << "PostgreSQL Unicode"
                                    << "PostgreSQL" << 1 << "**";
    }
    void decidesTheKind() {
        QFETCH(QString, provider);
        QFETCH(QString, dbms);
        QFETCH(int, kind);
        QFETCH(QString, separator);
        QCOMPARE(shell::connectionKind(provider, dbms), kind);
        QCOMPARE(shell::statementSeparator(kind), separator);
    }

    void dropsPasswordItems_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kept");
        // A key is matched whole, in any letter case and with blanks around it ignored, and the
        // item goes together with its separator. A braced value runs to its closing brace, a
        // doubled }} standing for one }, so ; and = inside it do not end the item. A password key
        // inside another item's braces is left alone. An unclosed brace removes the rest of the
        // string, and a trailing ; after the last item stays.
        QTest::newRow("typed password") << "dsn=KorvaneTabrix;Password = secret"
                                        << "dsn=KorvaneTabrix";
        QTest::newRow("any case, blanks around the key") << "Driver=x; pwd =a;UID=me; PASSWORD=b"
                                                         << "Driver=x;UID=me";
        QTest::newRow("no password") << "Driver=x;Database=y"
                                     << "Driver=x;Database=y";
        QTest::newRow("a key that only begins so") << "Pwdx=1;a=b"
                                                   << "Pwdx=1;a=b";
        QTest::newRow("braced password holding ;") << "Driver=x;PWD={Leak;TailSecret42};UID=me"
                                                   << "Driver=x;UID=me";
        QTest::newRow("braced password holding }} and =")
            << "Driver=x; Password = {a}};b=c;d};UID=me"
            << "Driver=x;UID=me";
        QTest::newRow("a password key inside another braced value")
            << "Database={/d/x;Pwd=y.db};UID=me"
            << "Database={/d/x;Pwd=y.db};UID=me";
        QTest::newRow("unclosed brace") << "UID=me;PWD={Leak;Tail"
                                        << "UID=me";
        QTest::newRow("trailing ;") << "Driver=x;PWD={a;b};"
                                    << "Driver=x;";
    }
    void dropsPasswordItems() {
        QFETCH(QString, given);
        QFETCH(QString, kept);
        QCOMPARE(shell::withoutPasswordItems(given), kept);
    }

    void replacesAnEarlierPasswordAnswer() {
        // Any existing password item is replaced by one spelled "Password = ". An answer holding ;
        // or } is braced with each } doubled, so "a;b}" becomes "{a;b}}}", while a plain answer
        // such as "c" stays unbraced.
        const QString once =
            shell::withPasswordAnswer(QStringLiteral("Driver=x;PWD=typo"), QStringLiteral("first"));
        QCOMPARE(once, QStringLiteral("Driver=x;Password = first"));
        const QString twice = shell::withPasswordAnswer(once, QStringLiteral("a;b}"));
        QCOMPARE(twice, QStringLiteral("Driver=x;Password = {a;b}}}"));
        QCOMPARE(shell::withPasswordAnswer(twice, QStringLiteral("c")),
                 QStringLiteral("Driver=x;Password = c"));
    }

    // The prompt names the login it asks for, and says when the password was refused.
    void namesTheLoginInThePasswordPrompt_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("prompt");
        const QString full = QStringLiteral(
            "Driver={PostgreSQL Unicode};Server=127.0.0.1;"
            "Port=5432;Database=shop;UID=me");
        // The double space after "Enter" is part of the expected prompt.
        QTest::newRow("first") << full << false
                               << "Enter  Password for user me on 127.0.0.1, database shop";
        QTest::newRow("refused") << full << true
                                 << "The server refused the password for user me on 127.0.0.1: "
                                    "try again";
        // The spellings Host, User ID and Initial Catalog are read as well. Values are trimmed of
        // blanks, and a braced value is given without its braces.
        QTest::newRow("other keys")
            << "Host=db.example; User ID = ann ;Initial Catalog={a;b}" << false
            << "Enter  Password for user ann on db.example, database a;b";
        QTest::newRow("database only") << "Driver=SQLite3;Database=/tmp/x.db" << false
                                       << "Enter  Password for database /tmp/x.db";
        QTest::newRow("nothing known") << "Driver=x" << false << "Enter  Password";
        QTest::newRow("nothing known, refused")
            << "Driver=x" << true << "The server refused the password: try again";
    }
    void namesTheLoginInThePasswordPrompt() {
        QFETCH(QString, connection);
        QFETCH(bool, refused);
        QFETCH(QString, prompt);
        QCOMPARE(shell::passwordPrompt(db::loginTargetOf(connection), refused), prompt);
    }

    // Whatever the password holds, none of it reaches the settings file.
    void remembersTheConnectionWithoutPassword_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("remembered");
        QTest::newRow("typed password") << "dsn=KorvaneTabrix;Password = TailSecret42"
                                        << "dsn=KorvaneTabrix";
        QTest::newRow("dialog password holding ;")
            << "Driver={PostgreSQL Unicode};UID=me;PWD={Leak;TailSecret42};Port=5432"
            << "Driver={PostgreSQL Unicode};UID=me;Port=5432";
        QTest::newRow("dialog password holding }") << "Driver=x;PWD={Leak}};TailSecret42}"
                                                   << "Driver=x";
    }
    void remembersTheConnectionWithoutPassword() {
        QFETCH(QString, given);
        QFETCH(QString, remembered);
        // The raw settings file is read after the shell writes to it, so a password would be
        // caught even if readRecentConnection dropped it on reading.
        shell::rememberConnection(given);
        QCOMPARE(shell::readRecentConnection(), remembered);
        QFile file(QSettings(QStringLiteral("Tabrix"), QStringLiteral("Tabrix")).fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY(content.contains("ConnStr="));
        QVERIFY2(!content.contains("TailSecret42"), content.constData());
    }

    void writesAndRemovesTheLogonEntry() {
        test::ScriptedPrompts prompts;
        // The test expects no entry to exist before it writes one.
        QVERIFY(!shell::IsRunAtStart(QStringLiteral("tabrix")));
        shell::SetRunAtStart(prompts, QStringLiteral("tabrix"), QStringLiteral("/opt/my tools"),
                             true, QStringLiteral("st=Win"));
        QVERIFY(shell::IsRunAtStart(QStringLiteral("tabrix")));
        QFile entry(shell::autostartFilePath(QStringLiteral("tabrix")));
        QVERIFY(entry.fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // A folder holding a blank is quoted in the Exec line; two spaces and the argument follow.
        QVERIFY(entry.readAll().contains("\nExec=\"/opt/my tools/tabrix\"  st=Win\n"));
        entry.close();
        shell::SetRunAtStart(prompts, QStringLiteral("tabrix"), QStringLiteral("/opt/my tools"),
                             false, QStringLiteral("st=Win"));
        QVERIFY(!shell::IsRunAtStart(QStringLiteral("tabrix")));
        // Neither writing nor removing the entry is expected to show any message when both
        // succeed.
        QVERIFY(prompts.calls().isEmpty());
    }

    void writesTheExecLineAsBuilt() {
        // The folder and the name are joined with a slash even when the folder is the root, so "/"
        // gives "//tabrix", left unquoted.
        QVERIFY(shell::autostartEntry(QStringLiteral("tabrix"), QStringLiteral("/"),
                                      QStringLiteral("st=Win"))
                    .contains(QStringLiteral("\nExec=//tabrix  st=Win\n")));
    }

    void reportsALogonEntryThatCannotBeWritten() {
        QTemporaryDir folder;
        QFile notAFolder(folder.filePath(QStringLiteral("file")));
        QVERIFY(notAFolder.open(QIODevice::WriteOnly));
        notAFolder.close();
        const QByteArray home = qgetenv("XDG_CONFIG_HOME");
        // Points XDG_CONFIG_HOME at a plain file, so no autostart folder can be created beneath
        // it.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(notAFolder.fileName()));
        test::ScriptedPrompts prompts;
        shell::SetRunAtStart(prompts, QStringLiteral("tabrix"), QStringLiteral("/opt"), true,
                             QStringLiteral("st=Win"));
        // Restored before the checks, since a failing QCOMPARE returns at once and would leave the
        // variable changed.
        qputenv("XDG_CONFIG_HOME", home);
        // The failure is expected as exactly one message, titled Tabrix.
        QCOMPARE(prompts.calls().size(), 1);
        QCOMPARE(prompts.calls().first().text, QStringLiteral("Error 20 opening key\r\n"));
        QCOMPARE(prompts.calls().first().title, QStringLiteral("Tabrix"));
    }

    void roundsColoursHalfToEven_data() {
        QTest::addColumn<double>("scaled");
        QTest::addColumn<int>("component");
        // Halves round to even, so 0.5 gives 0, while 1.5 and 2.5 give 2. Just over a half, 250.6
        // rounds up to 251.
        QTest::newRow("0.5 to 0") << 0.5 << 0;
        QTest::newRow("1.5 to 2") << 1.5 << 2;
        QTest::newRow("2.5 to 2") << 2.5 << 2;
        QTest::newRow("250.5 to 250") << 250.5 << 250;
        QTest::newRow("250.6 to 251") << 250.6 << 251;
        QTest::newRow("0 stays 0") << 0.0 << 0;
    }
    void roundsColoursHalfToEven() {
        QFETCH(double, scaled);
        QFETCH(int, component);
        // Dividing by 251 turns the row's scaled value into the draw that component takes.
        QCOMPARE(shell::FormColor::component(scaled / 251.0), component);
    }

    void drawsThreeComponentsInOrder() {
        QWidget window;
        shell::FormColor color(&window, {});
        // Three draws are taken in the order red, green, blue. 0 gives 0; 0.5/251 scales back to
        // 0.5 and rounds to even 0; 0.9999999 scales to about 250.99997 and rounds to 251.
        QList<double> draws = {0.0, 0.5 / 251.0, 0.9999999};
        // Replaces the random source, so the colour is known in advance.
        color.setRandomSource([&draws] { return draws.takeFirst(); });
        color.ChangeFormColor();
        QCOMPARE(color.current(), QColor(0, 0, 251));
        QCOMPARE(window.palette().color(QPalette::Window), QColor(0, 0, 251));
    }

    void readsTheCommandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<QString>("connectionString");
        // "st=Win" in any letter case asks for a tray start. An argument holding = is taken as the
        // connection string, and a first argument beginning with - is reported as unknown.
        QTest::newRow("nothing") << QStringList() << false << "";
        QTest::newRow("tray, any case") << QStringList{"ST=WIN"} << true << "";
        QTest::newRow("connection string")
            << QStringList{"st=Win", "Driver=SQLite3;Database=/tmp/x.db"} << true
            << "Driver=SQLite3;Database=/tmp/x.db";
        QTest::newRow("unknown options, the first one told")
            << QStringList{"--verbose", "--level=3"} << false << "";
    }
    void readsTheCommandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, tray);
        QFETCH(QString, connectionString);
        const shell::StartOptions options = shell::parseCommandLine(arguments);
        QCOMPARE(options.startInTray, tray);
        QCOMPARE(options.connectionString, connectionString);
        // None of these arguments names an existing file, so databaseFile stays empty.
        QVERIFY(options.databaseFile.isEmpty());
        // Only the first argument is reported, and only when it begins with -. In the last row the
        // = in the second argument, "--level=3", does not make it a connection string.
        QCOMPARE(options.unknownOption,
                 arguments.value(0).startsWith(QLatin1Char('-')) ? arguments.value(0) : QString());
    }

    // A file named "-old.db" exists in the current folder, so the argument is taken as that file,
    // made absolute, and not as an unknown option.
    void takesAFileNamedLikeAnOption() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("-old.db"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString before = QDir::currentPath();
        QDir::setCurrent(folder.path());
        const shell::StartOptions options = shell::parseCommandLine({QStringLiteral("-old.db")});
        // The working folder is restored before comparing, for the same reason as the environment
        // variable above.
        QDir::setCurrent(before);
        QCOMPARE(options.databaseFile, path);
        QVERIFY(options.unknownOption.isEmpty());
    }

    void answersHelpAndVersionFirst_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("request");
        using shell::InfoRequest;
        // Help or version is found in any position, and the first of them wins. Only the exact
        // forms -h, --help and --version count, so "--helpme" and "-v" give None.
        QTest::newRow("nothing") << QStringList() << int(InfoRequest::None);
        QTest::newRow("a file") << QStringList{"shop.db"} << int(InfoRequest::None);
        QTest::newRow("--help after a file")
            << QStringList{"shop.db", "--help"} << int(InfoRequest::Help);
        QTest::newRow("-h") << QStringList{"-h"} << int(InfoRequest::Help);
        QTest::newRow("--version") << QStringList{"--version"} << int(InfoRequest::Version);
        QTest::newRow("the first one counts")
            << QStringList{"--version", "--help"} << int(InfoRequest::Version);
        QTest::newRow("not a prefix") << QStringList{"--helpme", "-v"} << int(InfoRequest::None);
    }
    void answersHelpAndVersionFirst() {
        QFETCH(QStringList, arguments);
        QFETCH(int, request);
        QCOMPARE(int(shell::infoRequest(arguments)), request);
    }

    void writesTheHelp() {
        // The help text is compared whole, so any change to its wording or line breaks must be
        // made here as well.
        QCOMPARE(
            shell::helpText(QStringLiteral("tabrix")),
            QStringLiteral(
                "Usage: tabrix [st=Win] [FILE | CONNECTION-STRING]\n"
                "Tabrix opens one database through ODBC: a workbench for developers of database\n"
                "applications.\n"
                "\n"
                "  FILE               a SQLite or Access database file, opened through the user\n"
                "                     data source KorvaneTabrix\n"
                "  CONNECTION-STRING  an ODBC connection string (an argument holding \"=\"), e.g.\n"
                "                     \"Driver={PostgreSQL Unicode};Database=shop;UID=me\"\n"
                "  st=Win             start in the notification area (any letter case)\n"
                "  -h, --help         show this help and exit\n"
                "  --version          show the version and exit\n"
                "\n"
                "Without either, Tabrix reopens the last connection string, or shows the\n"
                "connection dialog at the first start.\n"));
        QCOMPARE(shell::versionText(QStringLiteral("1.0.0")), QStringLiteral("Tabrix 1.0.0\n"));
        // The unknown-option text names the program in both of its lines.
        QCOMPARE(shell::unknownOptionText(QStringLiteral("tabrix"), QStringLiteral("--verbose")),
                 QStringLiteral("tabrix: unknown option \"--verbose\"\n"
                                "Try \"tabrix --help\" for the command-line forms.\n"));
    }

    void takesAFileFromTheCommandLine() {
        // A bare file name is resolved against the current folder to an absolute path.
        const shell::StartOptions options = shell::parseCommandLine({QStringLiteral("sample.db")});
        QCOMPARE(options.databaseFile,
                 QDir::current().absoluteFilePath(QStringLiteral("sample.db")));
    }

    void buildsTheCaption() {
        // Without a target, the caption ends at the version. With a target and not connected, "
        // (not connected)" follows the target.
        QCOMPARE(shell::windowCaption(QStringLiteral("Tabrix"), QStringLiteral("1.4.9")),
                 QStringLiteral("Korvane Tabrix - 1.4.9"));
        QCOMPARE(shell::windowCaption(QStringLiteral("Tabrix"), QStringLiteral("1.4.9"),
                                      QStringLiteral("shop on 127.0.0.1"), false),
                 QStringLiteral("Korvane Tabrix - 1.4.9 - shop on 127.0.0.1 (not connected)"));
    }
};

TABRIX_TEST_CLASS(TestShellRules)
#include "tst_shellrules.moc"
