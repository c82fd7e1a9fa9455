#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/testregistry.h"
#include "transfer/delimitedfile.h"

using namespace tabrix;
using transfer::TextEncoding;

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

    static QStringList readAll(const QString& path, TextEncoding encoding, qsizetype chunk) {
        transfer::DelimitedFileReader reader(path, encoding, chunk);
        if (!reader.open()) {
            return {QStringLiteral("cannot open: ") + reader.error()};
        }
        QStringList lines;
        QString line;
        while (reader.readLine(line)) {
            lines << line;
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
            QCOMPARE(readAll(path, TextEncoding::Utf8, chunk), lines);
            QCOMPARE(transfer::CountLines(path, chunk).lines, lines.size());
        }
    }

    void readsUtf8ElseWindows1252_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("ASCII") << QByteArray("a,b\r\n") << int(TextEncoding::Utf8)
                               << QStringList{"a,b"};
        QTest::newRow("UTF-8") << QByteArray("Z\xC3\xBC\x72ich,\xE2\x82\xAC 5,\xF0\x9F\x98\x80\n")
                               << int(TextEncoding::Utf8)
                               << QStringList{QStringLiteral("Zürich,€ 5,😀")};
        QTest::newRow("UTF-8 with a byte-order mark")
            << QByteArray("\xEF\xBB\xBFM\xC3\xBCller,1\r\nx\r\n") << int(TextEncoding::Utf8)
            << QStringList{QStringLiteral("Müller,1"), "x"};
        QTest::newRow("Latin-1") << QByteArray("M\xFCller,Caf\xE9\r\n\xC0 la,x\r\n")
                                 << int(TextEncoding::Windows1252)
                                 << QStringList{QStringLiteral("Müller,Café"),
                                                QStringLiteral("À la,x")};
        QTest::newRow("Windows-1252 signs")
            << QByteArray("\x80 5,\x93quoted\x94,\x85,\x81") << int(TextEncoding::Windows1252)
            << QStringList{QStringLiteral("€ 5,“quoted”,…,\u0081")};
        QTest::newRow("UTF-8 cut off at the end")
            << QByteArray("ok\r\nZ\xC3") << int(TextEncoding::Windows1252)
            << QStringList{"ok", QStringLiteral("ZÃ")};
        QTest::newRow("overlong UTF-8") << QByteArray("\xC0\xAF") << int(TextEncoding::Windows1252)
                                        << QStringList{QStringLiteral("À¯")};
    }
    void readsUtf8ElseWindows1252() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(QStringList, lines);
        const QString path = fileOf(bytes);
        for (const qsizetype chunk : {qsizetype{1}, qsizetype{2}, qsizetype{5}, qsizetype{4096}}) {
            const transfer::LineCount count = transfer::CountLines(path, chunk);
            QVERIFY(count.ok());
            QCOMPARE(int(count.encoding), encoding);
            QCOMPARE(readAll(path, count.encoding, chunk), lines);
        }
    }

    void keepsNulCharacters() {
        const QString path = fileOf(QByteArray("a\0b,c\r\nd", 8));
        QCOMPARE(transfer::CountLines(path).lines, 2);
        QCOMPARE(readAll(path, TextEncoding::Utf8, 4096),
                 (QStringList{QString::fromUtf8("a\0b,c", 5), "d"}));
    }

    void namesAFileThatCannotBeRead() {
        const QString path = folder_.filePath(QStringLiteral("missing.csv"));
        const transfer::LineCount count = transfer::CountLines(path);
        QVERIFY(!count.ok());
        transfer::DelimitedFileReader reader(path, TextEncoding::Utf8);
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
