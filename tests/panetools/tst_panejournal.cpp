/*
 * Checks that PaneJournal keeps an editor's text in a file under a folder, writes it to disk
 * shortly after each change, deletes it on a normal end, and offers it to the next start after a
 * crash. To leave a journal behind as a crash would, a helper program is started and then killed
 * with SIGKILL. Later PaneJournal objects built on the same folder report the left text through
 * recovered() until forgetRecovered() is called and that journal is destroyed. The last test goes
 * through the main window, where a RecoveryBar above the output pane restores or discards a
 * journal left in defaultFolder().
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "panetools/outputpane.h"
#include "panetools/panejournal.h"
#include "panetools/recoverybar.h"
#include "platform/codeeditor.h"
#include "platform/textpane.h"
#include "support/testenvironment.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using panetools::PaneJournal;
using platform::TextPane;

namespace {

// What the helper program puts into its pane: a quoted name, non-ASCII letters, CR LF endings and
// a connection string that ends in a password entry.
const QString kWritten = QStringLiteral(
    "select * from \"Order Lines\" where note = 'ünï **';\r\n"
    "-- Driver={PostgreSQL Unicode};Server=db;UID=me;PWD=TopSecret\r\n");
const QString kTyped = QStringLiteral("select 42");
// The text the next start must recover: kWritten with the connection string's password entry gone,
// followed directly by kTyped with no separator between them.
const QString kKept = QStringLiteral(
    "select * from \"Order Lines\" where note = 'ünï **';\r\n"
    "-- Driver={PostgreSQL Unicode};Server=db;UID=me\r\nselect 42");

// Returns an empty string for a missing or unreadable file, so a deleted journal and an empty one
// compare the same.
QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

// The output pane's text kept in a journal, and offered again after an abnormal end.
class TestPaneJournal : public QObject {
    Q_OBJECT

private slots:
    void keepsTheTextOfAProgramKilledWithSigkill() {
        QTemporaryDir folder;
        QProcess child;
        child.start(test::journalWriterProgram(), {folder.path(), kWritten, kTyped});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        QByteArray said;
        // Collects the child's output until it reports "written", or until ten seconds pass with
        // no new output and waitForReadyRead returns false.
        while (!said.contains("written") && child.waitForReadyRead(10000)) {
            said += child.readAllStandardOutput();
        }
        QVERIFY2(said.contains("written"), child.readAllStandardError().constData());
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        // SIGKILL cannot be caught, so no destructor runs in the child and its journal stays on
        // disk; CrashExit confirms the child did not end normally.
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QString journal = folder.filePath(QStringLiteral("pane-journal-0.txt"));
        // The journal may hold what the program wrote, so only its owner may read or write it.
        QCOMPARE(QFile::permissions(journal), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadUser | QFileDevice::WriteUser);
        {
            // This PaneJournal is destroyed at the end of the block without forgetRecovered(), so
            // the next one below must still find the same text.
            platform::CodeEditor editor;
            PaneJournal next(editor, folder.path());
            QCOMPARE(next.recovered(), kKept);
            // Still offered by a start that ends before it is restored or discarded.
        }
        platform::CodeEditor editor;
        auto again = std::make_unique<PaneJournal>(editor, folder.path());
        QCOMPARE(again->recovered(), kKept);
        // forgetRecovered() followed by destroying the journal removes the left file, so a third
        // PaneJournal on the folder recovers nothing.
        again->forgetRecovered();
        again.reset();
        PaneJournal after(editor, folder.path());
        QCOMPARE(after.recovered(), QString());
    }

    // Typing and what the program writes both reach the journal within a second; a normal
    // end deletes it.
    void writesEachChangeSoon() {
        QTemporaryDir folder;
        platform::CodeEditor editor;
        auto journal = std::make_unique<PaneJournal>(editor, folder.path());
        // written is emitted after each write to disk; the spy lets the test wait for the delayed
        // write instead of sleeping a fixed time.
        QSignalSpy written(journal.get(), &PaneJournal::written);
        TextPane pane(&editor);
        // keyClicks is a person typing; append and setText below are the program writing, and both
        // paths must reach the file.
        QTest::keyClicks(&editor, QStringLiteral("select"));
        QVERIFY(written.wait(1500));
        QCOMPARE(fileText(journal->journalFile()), QStringLiteral("select"));
        pane.append(QStringLiteral(" 1"));
        QVERIFY(written.wait(1500));
        QCOMPARE(fileText(journal->journalFile()), QStringLiteral("select 1"));
        pane.setText(QStringLiteral("new"));
        QVERIFY(written.wait(1500));
        QCOMPARE(fileText(journal->journalFile()), QStringLiteral("new"));
        editor.undo();
        QVERIFY(!written.wait(PaneJournal::kWriteDelayMsecs * 2));

        const QString file = journal->journalFile();
        // Destroying the journal is the normal end: its file must be gone, and a new journal on
        // the same folder recovers nothing.
        journal.reset();
        QVERIFY(!QFile::exists(file));
        PaneJournal next(editor, folder.path());
        QCOMPARE(next.recovered(), QString());
    }

    // A second program at once keeps its own journal and does not offer the first one's.
    void keepsAJournalForEachRunningProgram() {
        QTemporaryDir folder;
        platform::CodeEditor first;
        // Both journals live at once, so the second must pick its own file rather than take the
        // first one's file for a crashed program's.
        PaneJournal firstJournal(first, folder.path());
        TextPane(&first).setText(QStringLiteral("first"));
        // flush() writes at once, so the first journal's file exists before the second journal
        // looks at the folder.
        firstJournal.flush();
        platform::CodeEditor second;
        PaneJournal secondJournal(second, folder.path());
        QCOMPARE(secondJournal.recovered(), QString());
        QVERIFY(secondJournal.journalFile() != firstJournal.journalFile());
        QCOMPARE(fileText(firstJournal.journalFile()), QStringLiteral("first"));
    }

    void offersTheRecoveredTextAboveThePane_data() {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pane");
        // Restoring into an empty pane gives kKept alone; restoring after typed text gives that
        // text, CR LF, then kKept; discarding leaves only the typed text.
        QTest::newRow("restored into an empty pane") << true << "" << kKept;
        QTest::newRow("restored after what was typed") << true << "x"
                                                       << "x\r\n" + kKept;
        QTest::newRow("discarded") << false << "x"
                                   << "x";
    }
    void offersTheRecoveredTextAboveThePane() {
        QFETCH(bool, restore);
        QFETCH(QString, typed);
        QFETCH(QString, pane);
        // As a program that was killed leaves it.
        QDir().mkpath(PaneJournal::defaultFolder());
        // The index 0 file name matches what the killed helper leaves in the first test.
        QFile left(PaneJournal::defaultFolder() + QStringLiteral("/pane-journal-0.txt"));
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write(kKept.toUtf8());
        left.close();

        auto harness = std::make_unique<test::WindowHarness>();
        panetools::RecoveryBar* bar = harness->window.outputPane().recoveryBar();
        QVERIFY(bar);
        // Building the window finds the left file and shows the bar at once, while the pane itself
        // stays empty until a button is pressed.
        QVERIFY(!bar->isHidden());
        TextPane txOut(harness->ui().txOut);
        QCOMPARE(txOut.text(), QString());
        txOut.setText(typed);
        (restore ? bar->restoreButton() : bar->discardButton())->click();
        QCOMPARE(txOut.text(), pane);
        // Either button removes the bar, so recoveryBar() returns null afterwards.
        QVERIFY(!harness->window.outputPane().recoveryBar());

        // A second window built after the first is gone offers no bar, so restoring or discarding
        // also removed the left file.
        harness.reset();
        test::WindowHarness next;
        QVERIFY(!next.window.outputPane().recoveryBar());
    }
};

TABRIX_TEST_CLASS(TestPaneJournal)
#include "tst_panejournal.moc"
