#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/testregistry.h"
#include "transfer/delimitedfile.h"

using namespace tabrix;

// Reading an import file: where its lines end, how its text is written, and files that are
// not there.
class TestDelimitedFile : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    QString fileOf(const QByteArray& bytes) {
        const QString path = folder_.filePath(QStringLiteral("import.csv"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) < 0) {
            qFatal("cannot write the test file");
        }
        return path;
    }

    // The lines of the file; those read as Windows-1252 are marked "1252:".
    static QStringList readAll(const QString& path, qsizetype chunk) {
        transfer::DelimitedFileReader reader(path, chunk);
        if (!reader.open()) {
            return {QStringLiteral("cannot open: ") + reader.error()};
        }
        QStringList lines;
        QString line;
        while (reader.readLine(line)) {
            lines << (reader.lastLineWasWindows1252() ? QStringLiteral("1252:") : QString()) + line;
        }
        return lines;
    }

private slots:
    void endsLinesAtCrLfCrOrLf_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("CR LF") << QByteArray("a,1\r\nb,2\r\n") << QStringList{"a,1", "b,2"};
        QTest::newRow("LF alone") << QByteArray("a,1\nb,2\n") << QStringList{"a,1", "b,2"};
        QTest::newRow("CR alone") << QByteArray("a,1\rb,2\r") << QStringList{"a,1", "b,2"};
        QTest::newRow("mixed ends")
            << QByteArray("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("last line without an end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("empty lines") << QByteArray("\r\n\r\n\n\r") << QStringList{"", "", "", ""};
        QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("one blank") << QByteArray(" ") << QStringList{" "};
    }
    void endsLinesAtCrLfCrOrLf() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QString path = fileOf(bytes);
        QCOMPARE(transfer::CountLines(path).lines, lines.size());
        // Pieces of one, two and three bytes split every CR LF somewhere.
        for (const qsizetype chunk : {qsizetype{1}, qsizetype{2}, qsizetype{3}, qsizetype{4096}}) {
            QCOMPARE(readAll(path, chunk), lines);
            QCOMPARE(transfer::CountLines(path, chunk).lines, lines.size());
        }
    }

    // Each line is UTF-8 when it is valid UTF-8, else Windows-1252: one bad byte does not
    // garble the rest of the file.
    void readsEachLineAsUtf8ElseWindows1252_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("ASCII") << QByteArray("a,b\r\n") << QStringList{"a,b"};
        QTest::newRow("UTF-8") << QByteArray("Z\xC3\xBC\x72ich,\xE2\x82\xAC 5,\xF0\x9F\x98\x80\n")
                               << QStringList{QStringLiteral("Zürich,€ 5,😀")};
        QTest::newRow("UTF-8 with a byte-order mark")
            << QByteArray("\xEF\xBB\xBFM\xC3\xBCller,1\r\nx\r\n")
            << QStringList{QStringLiteral("Müller,1"), "x"};
        QTest::newRow("Latin-1") << QByteArray("M\xFCller,Caf\xE9\r\n\xC0 la,x\r\n")
                                 << QStringList{QStringLiteral("1252:Müller,Café"),
                                                QStringLiteral("1252:À la,x")};
        QTest::newRow("Windows-1252 signs")
            << QByteArray("\x80 5,\x93quoted\x94,\x85,\x81")
            << QStringList{QStringLiteral("1252:€ 5,“quoted”,…,\u0081")};
        QTest::newRow("one bad line among UTF-8 lines")
            << QByteArray("Caf\xC3\xA9,\xE2\x82\xAC\r\nCaf\xE9\r\n\xC3\xA9t\xC3\xA9\r\n")
            << QStringList{QStringLiteral("Café,€"), QStringLiteral("1252:Café"),
                           QStringLiteral("été")};
        QTest::newRow("UTF-8 cut off at the end")
            << QByteArray("ok\r\nZ\xC3") << QStringList{"ok", QStringLiteral("1252:ZÃ")};
        QTest::newRow("overlong UTF-8")
            << QByteArray("\xC0\xAF") << QStringList{QStringLiteral("1252:À¯")};
    }
    void readsEachLineAsUtf8ElseWindows1252() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QString path = fileOf(bytes);
        for (const qsizetype chunk : {qsizetype{1}, qsizetype{2}, qsizetype{5}, qsizetype{4096}}) {
            QCOMPARE(readAll(path, chunk), lines);
        }
    }

    void keepsNulCharacters() {
        const QString path = fileOf(QByteArray("a\0b,c\r\nd", 8));
        QCOMPARE(transfer::CountLines(path).lines, 2);
        QCOMPARE(readAll(path, 4096), (QStringList{QString::fromUtf8("a\0b,c", 5), "d"}));
    }

    void namesAFileThatCannotBeRead() {
        const QString path = folder_.filePath(QStringLiteral("missing.csv"));
        const transfer::LineCount count = transfer::CountLines(path);
        QVERIFY(!count.ok());
        transfer::DelimitedFileReader reader(path);
        QVERIFY(!reader.open());
        QVERIFY(!reader.error().isEmpty());
        const QString message = transfer::unreadableFileMessage(path, count.error);
        QVERIFY2(message.startsWith(QStringLiteral("The file \"") + path +
                                    QStringLiteral("\" cannot be read: ")),
                 qPrintable(message));
    }
};

TABRIX_TEST_CLASS(TestDelimitedFile)
#include "tst_delimitedfile.moc"
