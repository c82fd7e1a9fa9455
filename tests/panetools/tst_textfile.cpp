/*
 * Tests WriteTextFile, which writes a QString to a path anew (ForWriting) or at its end
 * (ForAppending) and returns an error text or nothing, and toggledPaneLayout, which maps a pane
 * layout tag to the next one. The bytes written must be the text's UTF-8 exactly, with no
 * byte-order mark and line endings left as given. Failures are staged with two scoped helpers:
 * FileSizeLimit lowers RLIMIT_FSIZE to act as a full disk, and ClosedFolder stops a folder from
 * taking new entries. After every write, successful or not, the folder must hold only the target
 * file, so nothing written beside it may remain.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "panetools/panelayout.h"
#include "panetools/textfile.h"
#include "support/testregistry.h"

using namespace tabrix;
using panetools::TextFileMode;

namespace {

// One call to WriteTextFile in a data row; a row's writes run in list order on the same file.
struct Write {
    TextFileMode mode;
    QString text;
};

// Files of this process may not grow beyond the limit while it lives, as on a full disk.
class FileSizeLimit {
public:
    // Saves the limit and the SIGXFSZ handler before changing either; with SIGXFSZ ignored, a
    // write past the limit fails with EFBIG instead of ending the process. Only rlim_cur is
    // lowered, so rlim_max stays and the destructor can raise the limit again.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the saved limit and handler; the tests reset their pointer right after the write,
    // so the checks and later rows run under the old limit.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// Returns "<missing>" when the file cannot be opened, the same word the data rows use for a file
// that does not exist.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed QVERIFY returns only from this helper; the calling test goes on and fails later on the
// content check.
void putContent(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Keeps a folder from taking new files (or renames) while it lives: immutable for the superuser,
// who writes anywhere, read-only for anyone else.
class ClosedFolder {
public:
    // The superuser ignores permissions, so chattr +i makes the folder immutable and closed_
    // reports whether that command succeeded; anyone else gets owner read and execute without
    // write, which blocks new entries and renames. immutable_ records the way taken so the
    // destructor undoes that one.
    explicit ClosedFolder(QString path) : path_(std::move(path)) {
        if (geteuid() == 0) {
            closed_ = QProcess::execute(QStringLiteral("chattr"), {"+i", path_}) == 0;
            immutable_ = closed_;
        } else {
            closed_ = QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
    }
    ~ClosedFolder() {
        if (immutable_) {
            QProcess::execute(QStringLiteral("chattr"), {"-i", path_});
        } else {
            // Gives back owner write so QTemporaryDir can remove the folder's files when it is
            // destroyed.
            QFile::setPermissions(
                path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }
    ClosedFolder(const ClosedFolder&) = delete;
    ClosedFolder& operator=(const ClosedFolder&) = delete;
    bool isClosed() const { return closed_; }

private:
    QString path_;
    bool closed_ = false;
    bool immutable_ = false;
};

}  // namespace

Q_DECLARE_METATYPE(QList<Write>)

// Writing a text file anew or at its end, and the layouts of the output pane.
class TestTextFile : public QObject {
    Q_OBJECT

private slots:
    void togglesThePaneLayout_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("newTag");
        QTest::addColumn<bool>("enlarged");
        QTest::addColumn<QString>("caption");
        // An empty tag acts like "N": both become "E", enlarged, caption "-"; "E" and "Y" both
        // become "N", not enlarged, caption "+".
        QTest::newRow("as designed") << ""
                                     << "E" << true << "-";
        QTest::newRow("normal") << "N"
                                << "E" << true << "-";
        QTest::newRow("enlarged") << "E"
                                  << "N" << false << "+";
        QTest::newRow("focus lost") << "Y"
                                    << "N" << false << "+";
    }
    void togglesThePaneLayout() {
        QFETCH(QString, tag);
        QFETCH(QString, newTag);
        QFETCH(bool, enlarged);
        QFETCH(QString, caption);
        const panetools::PaneLayout layout = panetools::toggledPaneLayout(tag);
        QCOMPARE(layout.tag, newTag);
        QCOMPARE(layout.enlarged, enlarged);
        QCOMPARE(layout.caption, caption);
    }

    void writesTheTextUnchanged_data() {
        QTest::addColumn<QByteArray>("before");  // "<missing>" for no file
        QTest::addColumn<QList<Write>>("writes");
        QTest::addColumn<QByteArray>("after");
        using panetools::ForAppending;
        using panetools::ForWriting;
        QTest::newRow("empty text makes an empty file")
            << QByteArray("<missing>") << QList<Write>{{ForWriting, ""}} << QByteArray("");
        QTest::newRow("empty text empties a file")
            << QByteArray("old") << QList<Write>{{ForWriting, ""}} << QByteArray("");
        QTest::newRow("CR LF and accents as UTF-8, no byte-order mark")
            << QByteArray("<missing>")
            << QList<Write>{{ForWriting, QStringLiteral("Select 'Müller'\r\nfrom T\r\n")}}
            << QByteArray("Select 'M\xc3\xbcller'\r\nfrom T\r\n");
        // A bare LF is not turned into CR LF; the text is written as given.
        QTest::newRow("a lone LF stays")
            << QByteArray("<missing>") << QList<Write>{{ForWriting, "a\nb"}} << QByteArray("a\nb");
        QTest::newRow("a shorter text replaces a longer file")
            << QByteArray("0123456789") << QList<Write>{{ForWriting, "ab"}} << QByteArray("ab");
        QTest::newRow("appending creates a missing file")
            << QByteArray("<missing>") << QList<Write>{{ForAppending, "\r\nA"}}
            << QByteArray("\r\nA");
        QTest::newRow("two appends")
            << QByteArray("<missing>")
            << QList<Write>{{ForAppending, "\r\nA"}, {ForAppending, "\r\nB"}}
            << QByteArray("\r\nA\r\nB");
        // Writing anew replaces "old" with "X", and the append then adds to that new content.
        QTest::newRow("write, then append")
            << QByteArray("old") << QList<Write>{{ForWriting, "X"}, {ForAppending, "\r\nY"}}
            << QByteArray("X\r\nY");
    }
    void writesTheTextUnchanged() {
        QFETCH(QByteArray, before);
        QFETCH(QList<Write>, writes);
        QFETCH(QByteArray, after);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("out.Txt"));
        // Rows marked "<missing>" get no file, so the first write must create it.
        if (before != "<missing>") {
            putContent(path, before);
        }
        for (const Write& write : writes) {
            // An empty optional means success; otherwise the returned message becomes the failure
            // text.
            const auto failure = panetools::WriteTextFile(path, write.text, write.mode);
            QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        }
        QCOMPARE(contentOf(path), after);
        // Only out.Txt may remain, so any file used during the write must be gone afterwards.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"out.Txt"});
    }

    // Whatever stops the write, the file keeps what it held and nothing is left beside it.
    void leavesTheFileAsItWasWhenWritingFails_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<int>("mode");
        // Each cause is tried with both modes, giving six rows.
        for (const char* cause : {"missing folder", "full disk", "read-only file"}) {
            QTest::addRow("%s, write", cause) << cause << int(panetools::ForWriting);
            QTest::addRow("%s, append", cause) << cause << int(panetools::ForAppending);
        }
    }
    void leavesTheFileAsItWasWhenWritingFails() {
        QFETCH(QString, cause);
        QFETCH(int, mode);
        QTemporaryDir folder;
        QString path = folder.filePath(QStringLiteral("kept.txt"));
        const QByteArray old("old content");
        putContent(path, old);
        std::unique_ptr<FileSizeLimit> limit;
        if (cause == QLatin1String("missing folder")) {
            path = folder.filePath(QStringLiteral("no such folder/kept.txt"));
        } else if (cause == QLatin1String("full disk")) {
            // The limit is the old content's 11 bytes plus 4, so 15 bytes: the text below, 36
            // characters repeated 50 times, is 1800 bytes and cannot fit.
            limit = std::make_unique<FileSizeLimit>(old.size() + 4);
        } else {
            if (geteuid() == 0) {
                QSKIP("the superuser writes read-only files");
            }
            // Owner read only, so a process that is not the superuser cannot open the file for
            // writing.
            QFile::setPermissions(path, QFileDevice::ReadOwner);
        }
        const QString text = QStringLiteral("a text longer than the file may grow").repeated(50);
        const auto failure = panetools::WriteTextFile(path, text, static_cast<TextFileMode>(mode));
        // The limit is lifted before checking, so nothing after the write runs under it.
        limit.reset();
        QVERIFY(failure.has_value());
        if (cause == QLatin1String("missing folder")) {
            // A missing folder must be reported with the system text for ENOENT and a full disk
            // with that for EFBIG; the read-only case only needs some message.
            QCOMPARE(*failure, QString::fromLocal8Bit(std::strerror(ENOENT)));
        } else if (cause == QLatin1String("full disk")) {
            QCOMPARE(*failure, QString::fromLocal8Bit(std::strerror(EFBIG)));
        } else {
            QVERIFY(!failure->isEmpty());
        }
        // Reads the original path, since the missing-folder row pointed path elsewhere.
        QCOMPARE(contentOf(folder.filePath(QStringLiteral("kept.txt"))), old);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"kept.txt"});
    }

    // Save works wherever Append does: a writable file in a folder that takes no new file is
    // written in place, and keeps its old content when that fails.
    void writesAFileInAFolderThatTakesNoNewFile_data() {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("written") << false;
        QTest::newRow("full disk") << true;
    }
    void writesAFileInAFolderThatTakesNoNewFile() {
        QFETCH(bool, fullDisk);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("kept.txt"));
        // The old content is longer than "new\r\n", so a successful write must also shorten the
        // file rather than only overwrite its start.
        const QByteArray old("old content, longer than the new one");
        putContent(path, old);
        const ClosedFolder closed(folder.path());
        if (!closed.isClosed()) {
            QSKIP("the folder cannot be closed to new files here (no chattr +i)");
        }
        const QString text =
            fullDisk ? QStringLiteral("a longer text").repeated(50) : QStringLiteral("new\r\n");
        std::unique_ptr<FileSizeLimit> limit;
        if (fullDisk) {
            // 36 bytes of old content plus 4 makes a 40-byte limit, below the 650 bytes of the
            // longer text.
            limit = std::make_unique<FileSizeLimit>(old.size() + 4);
        }
        const auto failure = panetools::WriteTextFile(path, text, panetools::ForWriting);
        limit.reset();
        QCOMPARE(failure.has_value(), fullDisk);
        // On a full disk the old content survives whole; otherwise the file holds exactly the new
        // bytes.
        QCOMPARE(contentOf(path), fullDisk ? old : QByteArray("new\r\n"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"kept.txt"});
    }
};

TABRIX_TEST_CLASS(TestTextFile)
#include "tst_textfile.moc"
