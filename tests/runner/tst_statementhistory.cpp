/*
 * Checks the statement history: what StatementHistory keeps from each add, how it saves to and
 * loads from a JSON file in a temporary folder, and how the main window feeds it and offers it
 * back. Entries are trimmed and stripped of passwords by withoutPasswords. They are put newest
 * first with repeats merged, and capped by count and by total characters. The kept setting
 * outlives each StatementHistory object, so init deletes the file and turns keeping back on before
 * every test. The last two tests work through the window: runs add entries, and the history dialog
 * lists, filters, inserts, clears and turns keeping off.
 */
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "platform/textpane.h"
#include "runner/historydialog.h"
#include "runner/statementhistory.h"
#include "runner/statementrunner.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using runner::StatementHistory;
using Kind = test::ScriptedPrompts::Kind;

// The statements run from the output pane, kept newest first between runs, and chosen again.
class TestStatementHistory : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    // Every StatementHistory built here reads and writes this one file, so a test's saved state
    // shows up in the next object it creates.
    QString fileName() const { return folder_.filePath(QStringLiteral("history.json")); }

private slots:
    // A setKept(false) left by an earlier test would persist, so each test starts with the file
    // gone and keeping on.
    void init() {
        QFile::remove(fileName());
        StatementHistory(fileName()).setKept(true);
    }

    // Each row pairs a statement with what must be kept. Connection-string password pairs (PWD,
    // Pwd, Password, Jet OLEDB:Database Password) vanish with their separator, even inside quoted
    // text or a comment line. Password literals of SQL statements become '***'.
    void leavesPasswordsOut_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("kept");
        QTest::newRow("a connection string") << "Driver={SQLite3};Database=a.db;PWD=secret"
                                             << "Driver={SQLite3};Database=a.db";
        // The braced value holds a ";" and an escaped "}}", yet the whole pair goes, leaving
        // "DSN=shop;UID=me".
        QTest::newRow("a braced password holding a semicolon")
            << "DSN=shop;Password = {a;b}};c};UID=me"
            << "DSN=shop;UID=me";
        QTest::newRow("in a quoted text of a statement")
            << "select * from openrowset('SQLOLEDB', 'Server=s;UID=sa;PWD=x1;', 'select 1')"
            << "select * from openrowset('SQLOLEDB', 'Server=s;UID=sa;', 'select 1')";
        QTest::newRow("an Access database password")
            << "select * from T in '' [MS Access;Jet OLEDB:Database Password=pw;Database=a.mdb]"
            << "select * from T in '' [MS Access;Database=a.mdb]";
        QTest::newRow("on one line of several") << "select 1\r\n-- Server=s;Pwd=pw\r\nselect 2"
                                                << "select 1\r\n-- Server=s\r\nselect 2";
        QTest::newRow("PostgreSQL's role") << "CREATE ROLE demo LOGIN PASSWORD 'TopSecret123'"
                                           << "CREATE ROLE demo LOGIN PASSWORD '***'";
        QTest::newRow("a doubled quote, and a dollar-quoted password")
            << "alter user u with encrypted password 'it''s'; alter role v password $$x$$"
            << "alter user u with encrypted password '***'; alter role v password '***'";
        QTest::newRow("SQL Server's login, with the old password")
            << "ALTER LOGIN u WITH PASSWORD = 'x;y' OLD_PASSWORD = 'w'; UPDATE T SET pwd = 'z'"
            << "ALTER LOGIN u WITH PASSWORD = '***' OLD_PASSWORD = '***'; UPDATE T SET pwd = 'z'";
        QTest::newRow("MySQL's IDENTIFIED BY") << "ALTER USER 'me'@'%' IDENTIFIED BY 'TopSecret123'"
                                               << "ALTER USER 'me'@'%' IDENTIFIED BY '***'";
        QTest::newRow("MariaDB's plugins")
            << "create user a identified with mysql_native_password by 'p1';"
               " create user b identified via ed25519 using PASSWORD('p2')"
            << "create user a identified with mysql_native_password by '***';"
               " create user b identified via ed25519 using PASSWORD('***')";
        // With no quotes, the bare word after IDENTIFIED BY becomes *** unquoted.
        QTest::newRow("Oracle's bare word") << "alter user scott identified by tiger"
                                            << "alter user scott identified by ***";
        QTest::newRow("SET PASSWORD, for a user")
            << "SET PASSWORD FOR 'bob'@'localhost' = PASSWORD('s3cret');\r\nset password = 'x'"
            << "SET PASSWORD FOR 'bob'@'localhost' = PASSWORD('***');\r\nset password = '***'";
        QTest::newRow("a password compared") << "select * from users where password = 'abc'"
                                             << "select * from users where password = '***'";
        // The word password used as a column, or before null, is no secret and stays.
        QTest::newRow("a column named password stays")
            << "select password from users; create role r password null"
            << "select password from users; create role r password null";
        // The doubled quote does not end the first text, whose PWD=no stays; the second text,
        // which begins with the pair A=1, loses PWD=p.
        QTest::newRow("a doubled quote inside a quoted text")
            << "select 'it''s;PWD=no', 'A=1;PWD=p'"
            << "select 'it''s;PWD=no', 'A=1'";
    }
    void leavesPasswordsOut() {
        QFETCH(QString, statement);
        QFETCH(QString, kept);
        // The same result must come from the function alone and from what add stores.
        QCOMPARE(runner::withoutPasswords(statement), kept);
        StatementHistory history(fileName());
        history.add(statement);
        QCOMPARE(history.statements(), QStringList{kept});
    }

    // Only the user may read the file, and a file an older version left open to others, with
    // a password in it, is closed to them and written again without it.
    void keepsTheFileToItsOwner() {
        // On a file the test's own user owns, Qt reports the Owner and User flags together.
        constexpr QFileDevice::Permissions kOwner = QFileDevice::ReadOwner |
                                                    QFileDevice::WriteOwner |
                                                    QFileDevice::ReadUser | QFileDevice::WriteUser;
        {
            StatementHistory history(fileName());
            history.add(QStringLiteral("select 1"));
            // An empty string from save means it succeeded.
            QCOMPARE(history.save(), QString());
        }
        QCOMPARE(QFile::permissions(fileName()), kOwner);

        QFile::remove(fileName());
        // Plays the part of a file readable by group and others, holding a password in plain text.
        QFile old(fileName());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(
            "{\"statements\": [\"CREATE ROLE demo LOGIN PASSWORD 'TopSecret123'\","
            " \"select 2\"]}");
        old.close();
        QVERIFY(old.setPermissions(kOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        StatementHistory history(fileName());
        QCOMPARE(history.statements(),
                 (QStringList{"CREATE ROLE demo LOGIN PASSWORD '***'", "select 2"}));
        // Loading alone already strips the password from the entries and narrows the permissions,
        // before any save.
        QCOMPARE(QFile::permissions(fileName()), kOwner);
        QCOMPARE(history.save(), QString());
        QVERIFY(old.open(QIODevice::ReadOnly));
        const QByteArray written = old.readAll();
        // On failure the rewritten contents are printed.
        QVERIFY2(!written.contains("TopSecret123"), written.constData());
        QCOMPARE(QFile::permissions(fileName()), kOwner);
    }

    void keepsTheNewestFirstBetweenRuns() {
        {
            StatementHistory history(fileName());
            // Surrounding whitespace is trimmed and a blank add is dropped. Adding "select a"
            // again moves it to the front instead of keeping it twice, giving {select a, select
            // b}.
            history.add(QStringLiteral("\r\nselect a  \r\n"));
            history.add(QStringLiteral("select b"));
            history.add(QStringLiteral(" \r\n\t"));
            history.add(QStringLiteral("select a"));
            QCOMPARE(history.save(), QString());
        }
        StatementHistory again(fileName());
        QCOMPARE(again.statements(), (QStringList{"select a", "select b"}));
    }

    void keepsTheLastThousand() {
        StatementHistory history(fileName());
        // The five extra adds push out the five oldest: the newest left is select 1005 and the
        // oldest select 6, so kMaxEntries is 1000.
        for (int n = 1; n <= StatementHistory::kMaxEntries + 5; ++n) {
            history.add(QStringLiteral("select %1").arg(n));
        }
        QCOMPARE(history.entries().size(), StatementHistory::kMaxEntries);
        QCOMPARE(history.statements().first(), QStringLiteral("select 1005"));
        QCOMPARE(history.statements().last(), QStringLiteral("select 6"));

        // Together they stay within the limit of characters, however long each is.
        const QString big(StatementHistory::kMaxCharacters / 3, QLatin1Char('x'));
        // Each string is kMaxCharacters / 3 + 1 characters long, so three together exceed the
        // limit while two fit. After the third add only two entries remain, c first, and every
        // short entry before them is gone.
        for (const QChar letter : {QLatin1Char('a'), QLatin1Char('b'), QLatin1Char('c')}) {
            history.add(letter + big);
        }
        QCOMPARE(history.entries().size(), 2);
        QCOMPARE(history.statements().first(), QLatin1Char('c') + big);
    }

    void keepsNothingWhileTurnedOffAndForgetsOnClear() {
        StatementHistory history(fileName());
        history.add(QStringLiteral("select 1"));
        QCOMPARE(history.save(), QString());
        // Once keeping is off, later adds are ignored and a fresh object reads the setting back;
        // what is already in memory stays until clear.
        history.setKept(false);
        history.add(QStringLiteral("select 2"));
        QVERIFY(!StatementHistory(fileName()).isKept());
        QCOMPARE(history.statements(), QStringList{"select 1"});
        // clear empties the list and deletes the file, so a fresh object starts empty.
        history.clear();
        QVERIFY(history.entries().isEmpty());
        QVERIFY(!QFile::exists(fileName()));
        QVERIFY(StatementHistory(fileName()).entries().isEmpty());
    }

    void startsAfreshFromAnUnreadableFile() {
        QFile file(fileName());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // JSON cut off mid-array: the object starts empty instead of failing, and the next save
        // replaces the file.
        file.write("{\"statements\": [\"select 1\", 7");
        file.close();
        StatementHistory history(fileName());
        QVERIFY(history.entries().isEmpty());
        history.add(QStringLiteral("select 2"));
        QCOMPARE(history.save(), QString());
        QCOMPARE(StatementHistory(fileName()).statements(), QStringList{"select 2"});
    }

    void filtersByEveryWord_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        const QString cust = QStringLiteral("SELECT Name FROM Cust");
        const QString orders = QStringLiteral("select * from Orders\r\nwhere Cust = 1");
        // An empty filter shows every entry. Words match in any case and are split on any run of
        // spaces, and each word must occur. So "cust  WHERE" leaves only the Orders statement, the
        // one holding where.
        QTest::newRow("no filter") << "" << QStringList{cust, orders};
        QTest::newRow("any case") << "cust" << QStringList{cust, orders};
        QTest::newRow("every word") << "cust  WHERE" << QStringList{orders};
        QTest::newRow("none") << "drop" << QStringList{};
    }
    void filtersByEveryWord() {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        QStringList matching;
        for (const QString& entry : {QStringLiteral("SELECT Name FROM Cust"),
                                     QStringLiteral("select * from Orders\r\nwhere Cust = 1")}) {
            if (runner::matchesFilter(entry, filter)) {
                matching << entry;
            }
        }
        QCOMPARE(matching, shown);
    }

    // Run from the window: F5 and Ctrl+Enter keep what they run, Ctrl+Shift+H lists it, and
    // the chosen statement goes into the pane at its caret.
    void choosesAStatementRunBefore() {
        test::SqliteFixture fixture(QStringLiteral("create table Log (n integer);"));
        auto harness = test::WindowHarness::loadedOn(fixture.connectionString());
        runner::StatementHistory& history = harness->window.statementRunner().history();
        // The window's own history is cleared so that only this test's runs get listed.
        history.clear();
        platform::TextPane pane(harness->ui().txOut);
        pane.setText(QStringLiteral("insert into Log values (1)**\r\nselect n from Log"));
        // The execute button runs both statements split at "**". Each is added as it runs, so the
        // later select comes first.
        harness->ui().cdExecQry->click();
        QCOMPARE(history.statements(),
                 (QStringList{"select n from Log", "insert into Log values (1)"}));
        // Each with when it ran, where, and how it ended.
        pane.setText(QStringLiteral("select nothing from Log"));
        harness->ui().cdExecQry->click();
        // The failed statement is kept too, with its outcome, the database path and the time of
        // the run.
        const runner::HistoryEntry failed = history.entries().first();
        QCOMPARE(failed.statement, QStringLiteral("select nothing from Log"));
        QVERIFY(!failed.succeeded);
        QCOMPARE(failed.database, fixture.path());
        QVERIFY(qAbs(failed.time.secsTo(QDateTime::currentDateTime())) < 60);
        QVERIFY(history.entries().at(1).succeeded);
        QCOMPARE(history.save(), QString());
        const runner::HistoryEntry read = StatementHistory(history.fileName()).entries().first();
        QCOMPARE(read.database, failed.database);
        QVERIFY(!read.succeeded);
        // The saved file carries database, outcome and time back, compared to the second.
        QCOMPARE(read.time.toSecsSinceEpoch(), failed.time.toSecsSinceEpoch());

        pane.setText(QStringLiteral("-- kept\r\n"));
        pane.setSelStart(0);
        QStringList listed;
        // The scripted answer reads every row, whose columns hold the time, the outcome, the
        // database and the statement. It then filters on INSERT, which leaves one row, and presses
        // Return in the filter to choose it.
        harness->prompts.answerDialog([&](QDialog& dialog) {
            auto* filter = dialog.findChild<QLineEdit*>(QStringLiteral("txHistoryFilter"));
            auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("lsHistory"));
            for (int row = 0; row < list->topLevelItemCount(); ++row) {
                const QTreeWidgetItem* item = list->topLevelItem(row);
                listed << item->text(1) + QLatin1Char(' ') + item->text(2) + QLatin1Char(' ') +
                              item->text(3);
                QVERIFY(!item->text(0).isEmpty());
            }
            QTest::keyClicks(filter, QStringLiteral("INSERT"));
            QCOMPARE(list->topLevelItemCount(), 1);
            QTest::keyClick(filter, Qt::Key_Return);
        });
        // Ctrl+Shift+H opens the history dialog, which the scripted answer above handles.
        QTest::keyClick(harness->ui().txOut, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        const QString where = QLatin1Char(' ') + fixture.path() + QLatin1Char(' ');
        QCOMPARE(listed, (QStringList{"Failed" + where + "select nothing from Log",
                                      "OK" + where + "select n from Log",
                                      "OK" + where + "insert into Log values (1)"}));
        // The choice goes in at caret 0, before the existing text, and the caret ends after its 26
        // characters.
        QCOMPARE(pane.text(), QStringLiteral("insert into Log values (1)-- kept\r\n"));
        QCOMPARE(pane.selStart(), 26);
        QVERIFY(harness->prompts.allAnswered());
    }

    void clearsAndTurnsOffFromTheList() {
        test::SqliteFixture fixture(QStringLiteral("create table Log (n integer);"));
        auto harness = test::WindowHarness::loadedOn(fixture.connectionString());
        runner::StatementHistory& history = harness->window.statementRunner().history();
        history.add(QStringLiteral("select 1"));
        harness->prompts.answerDialog([](QDialog& dialog) {
            // Clear empties the list at once, and unchecking the box turns keeping off.
            dialog.findChild<QPushButton*>(QStringLiteral("cdClearHistory"))->click();
            QCOMPARE(
                dialog.findChild<QTreeWidget*>(QStringLiteral("lsHistory"))->topLevelItemCount(),
                0);
            dialog.findChild<QCheckBox*>(QStringLiteral("chKeepHistory"))->setChecked(false);
        });
        // The one message box raised while the dialog works is answered Yes.
        harness->prompts.answerMessage(platform::MessageAnswer::Yes);
        harness->ui().cdHistory->click();
        QVERIFY(history.entries().isEmpty());
        QVERIFY(!history.isKept());
        QCOMPARE(harness->prompts.callsOf(Kind::Message).size(), 1);

        platform::TextPane(harness->ui().txOut)
            .setText(QStringLiteral("insert into Log values (2)"));
        // With keeping off, a run from the window adds nothing.
        harness->ui().cdExecQry->click();
        QVERIFY(history.entries().isEmpty());
        // Keeping is turned back on, since the setting outlives this test.
        history.setKept(true);
    }
};

TABRIX_TEST_CLASS(TestStatementHistory)
#include "tst_statementhistory.moc"
