/*
 * Tests the import-file readers. DelimitedFileReader splits a file into lines and picks an
 * encoding for each line, CountLines counts the same lines, RecordReader builds records from a
 * line reader, and looksQuoted guesses whether a file uses quotes. Each case writes its bytes to
 * one file in a temporary folder with fileOf, then reads the file back through readAll or
 * readRecords. Those helpers flatten the results into string lists, so one QCOMPARE checks a whole
 * case. Most cases repeat the read with several chunk sizes, so the results must not depend on
 * where the reader's buffer boundaries fall.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/testregistry.h"
#include "transfer/delimitedfile.h"
#include "transfer/importrecords.h"

using namespace tabrix;
using transfer::FieldFormat;

// Reading an import file: where its lines end, how its text is written, files that are not
// there, and its records: CSV's quoted fields and the lines they join, and the delimited
// format, which knows no quotes.
class TestDelimitedFile : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    // Every call rewrites the same file name with truncation, so a case sees only its own bytes. A
    // failed open or write stops the whole run rather than letting a case pass on stale data.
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
            // A failed open becomes a one-item list, so the comparison fails and shows the
            // reader's error. An empty list here could wrongly match the empty file's expected
            // result.
            return {QStringLiteral("cannot open: ") + reader.error()};
        }
        QStringList lines;
        QString line;
        while (reader.readLine(line)) {
            // The marker is read after each readLine call, so it describes the line just returned.
            lines << (reader.lastLineWasWindows1252() ? QStringLiteral("1252:") : QString()) + line;
        }
        return lines;
    }

    // Each record as "<first line>: [field][field]", a null field as NULL, and " !reason"
    // when it is malformed; then the count of lines read.
    static QStringList readRecords(const QString& path, FieldFormat format, qsizetype chunk) {
        transfer::DelimitedFileReader lines(path, chunk);
        if (!lines.open()) {
            return {QStringLiteral("cannot open: ") + lines.error()};
        }
        // The record reader pulls its lines from the line reader opened just above.
        transfer::RecordReader reader(lines, format);
        transfer::Record record;
        QStringList records;
        while (reader.next(record)) {
            QStringList fields;
            for (const QStringView field : record.fields) {
                // A null view is kept apart from an empty one, so an unquoted empty field prints
                // as NULL and a quoted empty field prints as [].
                fields << (field.isNull() ? QStringLiteral("NULL")
                                          : QLatin1Char('[') + field.toString() + QLatin1Char(']'));
            }
            records << QString::number(record.firstLine) + QStringLiteral(": ") +
                           fields.join(QString()) +
                           (record.malformed.isEmpty() ? QString()
                                                       : QStringLiteral(" !") + record.malformed);
        }
        // linesRead counts physical lines, not records: four records spread over seven lines
        // report 7.
        records << QStringLiteral("lines: ") + QString::number(reader.linesRead());
        return records;
    }

private slots:
    void endsLinesAtCrLfCrOrLf_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // An empty file has no lines at all, not one empty line.
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("CR LF") << QByteArray("a,1\r\nb,2\r\n") << QStringList{"a,1", "b,2"};
        QTest::newRow("LF alone") << QByteArray("a,1\nb,2\n") << QStringList{"a,1", "b,2"};
        QTest::newRow("CR alone") << QByteArray("a,1\rb,2\r") << QStringList{"a,1", "b,2"};
        QTest::newRow("mixed ends")
            << QByteArray("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("last line without an end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("empty lines") << QByteArray("\r\n\r\n\n\r") << QStringList{"", "", "", ""};
        // Only CR followed by LF forms a single end, so LF then CR is two ends with an empty line
        // between a and b.
        QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("one blank") << QByteArray(" ") << QStringList{" "};
    }
    void endsLinesAtCrLfCrOrLf() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QString path = fileOf(bytes);
        // CountLines with its default chunk must agree with the number of lines the reader
        // returns.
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
        // The byte-order mark is dropped from the first line instead of becoming part of its text.
        QTest::newRow("UTF-8 with a byte-order mark")
            << QByteArray("\xEF\xBB\xBFM\xC3\xBCller,1\r\nx\r\n")
            << QStringList{QStringLiteral("Müller,1"), "x"};
        QTest::newRow("Latin-1") << QByteArray("M\xFCller,Caf\xE9\r\n\xC0 la,x\r\n")
                                 << QStringList{QStringLiteral("1252:Müller,Café"),
                                                QStringLiteral("1252:À la,x")};
        QTest::newRow("Windows-1252 signs")
            << QByteArray("\x80 5,\x93quoted\x94,\x85,\x81")
            << QStringList{QStringLiteral("1252:€ 5,“quoted”,…,\u0081")};
        // The encoding is chosen per line: only the middle line falls back, and the lines around
        // it stay UTF-8.
        QTest::newRow("one bad line among UTF-8 lines")
            << QByteArray("Caf\xC3\xA9,\xE2\x82\xAC\r\nCaf\xE9\r\n\xC3\xA9t\xC3\xA9\r\n")
            << QStringList{QStringLiteral("Café,€"), QStringLiteral("1252:Café"),
                           QStringLiteral("été")};
        // A multi-byte sequence cut off by the end of the file is not valid UTF-8, so that last
        // line falls back to Windows-1252.
        QTest::newRow("UTF-8 cut off at the end")
            << QByteArray("ok\r\nZ\xC3") << QStringList{"ok", QStringLiteral("1252:ZÃ")};
        QTest::newRow("overlong UTF-8")
            << QByteArray("\xC0\xAF") << QStringList{QStringLiteral("1252:À¯")};
    }
    void readsEachLineAsUtf8ElseWindows1252() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QString path = fileOf(bytes);
        // A chunk of 5 also splits multi-byte sequences across reads.
        for (const qsizetype chunk : {qsizetype{1}, qsizetype{2}, qsizetype{5}, qsizetype{4096}}) {
            QCOMPARE(readAll(path, chunk), lines);
        }
    }

    void keepsNulCharacters() {
        // The length 8 is passed explicitly because the literal holds a NUL, which would otherwise
        // end the byte array after the first byte.
        const QString path = fileOf(QByteArray("a\0b,c\r\nd", 8));
        QCOMPARE(transfer::CountLines(path).lines, 2);
        // The NUL stays inside the line's text and neither ends nor splits the line.
        QCOMPARE(readAll(path, 4096), (QStringList{QString::fromUtf8("a\0b,c", 5), "d"}));
    }

    void namesAFileThatCannotBeRead() {
        const QString path = folder_.filePath(QStringLiteral("missing.csv"));
        const transfer::LineCount count = transfer::CountLines(path);
        QVERIFY(!count.ok());
        transfer::DelimitedFileReader reader(path);
        QVERIFY(!reader.open());
        QVERIFY(!reader.error().isEmpty());
        // The error from CountLines feeds the message; only the message's fixed opening is
        // checked.
        const QString message = transfer::unreadableFileMessage(path, count.error);
        QVERIFY2(message.startsWith(QStringLiteral("The file \"") + path +
                                    QStringLiteral("\" cannot be read: ")),
                 qPrintable(message));
    }

    void readsCsvRecords_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("records");
        QTest::newRow("quoted delimiter") << QByteArray("\"Smith, John\",50\r\n")
                                          << QStringList{"1: [Smith, John][50]", "lines: 1"};
        QTest::newRow("doubled quotes") << QByteArray("\"say \"\"hi\"\"\",\"\"\"\"\r\n")
                                        << QStringList{"1: [say \"hi\"][\"]", "lines: 1"};
        QTest::newRow("a quote inside an unquoted field is itself")
            << QByteArray("12\" pipe,a\"b\n") << QStringList{"1: [12\" pipe][a\"b]", "lines: 1"};
        // Quoted line breaks keep their own bytes, whether CR LF, LF or CR. Each record is
        // numbered by its first line, so the next record's number jumps by two.
        QTest::newRow("line breaks inside quotes keep their bytes")
            << QByteArray("1,\"two\r\nlines\"\r\n2,\"lf\nonly\"\n3,\"cr\ronly\"\r4,x")
            << QStringList{"1: [1][two\r\nlines]", "3: [2][lf\nonly]", "5: [3][cr\ronly]",
                           "7: [4][x]", "lines: 7"};
        QTest::newRow("a record over many lines, an empty line inside")
            << QByteArray("a,\"1\r\n\r\n,3\",b\r\nnext\r\n")
            << QStringList{"1: [a][1\r\n\r\n,3][b]", "4: [next]", "lines: 4"};
        // A trailing comma yields one more field, and since that field is unquoted and empty, it
        // is NULL.
        QTest::newRow("unquoted empty is NULL, quoted empty is empty text")
            << QByteArray(",\"\",x,\r\n") << QStringList{"1: NULL[][x]NULL", "lines: 1"};
        QTest::newRow("blanks stay")
            << QByteArray(" a , \"b\" \r\n") << QStringList{"1: [ a ][ \"b\" ]", "lines: 1"};
        // The text after the closing quote is still joined onto the field, and the record is still
        // returned with the reason attached.
        QTest::newRow("text after the closing quote")
            << QByteArray("1,\"abc\"def,2\r\nok\r\n")
            << QStringList{"1: [1][abcdef][2] !Field 2 has text after its closing quote.",
                           "2: [ok]", "lines: 2"};
        // An unclosed quote runs to the end of the file and pulls the following lines into the
        // field.
        QTest::newRow("no closing quote before the end of the file")
            << QByteArray("1,x\r\n2,\"open\r\n3,y\r\n")
            << QStringList{"1: [1][x]",
                           "2: [2][open\r\n3,y] !The closing quote of field 2 is missing.",
                           "lines: 3"};
        // An empty line gives a record with no fields, while a line of two quotes gives one empty
        // field.
        QTest::newRow("empty line")
            << QByteArray("\r\n\"\"\r\n") << QStringList{"1: ", "2: []", "lines: 2"};
    }
    void readsCsvRecords() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, records);
        const QString path = fileOf(bytes);
        // Pieces of a few bytes split the line ends and the quotes everywhere.
        for (const qsizetype chunk : {qsizetype{1}, qsizetype{2}, qsizetype{3}, qsizetype{4096}}) {
            QCOMPARE(readRecords(path, FieldFormat::Csv, chunk), records);
        }
    }

    // The delimited format splits at every comma, quotes or not, one record a line.
    void readsPlainLinesAsTheyAre() {
        // In the plain format quotes are ordinary characters. The quoted line break ends the
        // record, the quotes stay inside the fields, and a lone comma gives two empty fields
        // rather than NULLs.
        const QString path = fileOf("\"Smith, John\",50\r\n\"a\r\nb\"\r\n,\r\n");
        QCOMPARE(readRecords(path, FieldFormat::Plain, 4096),
                 (QStringList{"1: [\"Smith][ John\"][50]", "2: [\"a]", "3: [b\"]", "4: [][]",
                              "lines: 4"}));
    }

    void tellsQuotedFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("quoted");
        QTest::newRow("plain") << QByteArray("a,b\r\n1,2\r\n") << false;
        // A quote that does not open a field does not mark the file as quoted.
        QTest::newRow("a quote inside a field") << QByteArray("a,12\" pipe\r\n") << false;
        QTest::newRow("quoted header") << QByteArray("\"id\",\"name\"\r\n1,x\r\n") << true;
        QTest::newRow("quoted field on line 3") << QByteArray("a\r\nb\r\nc,\"d\"\r\n") << true;
        QTest::newRow("quoted only after line 20")
            << QByteArray("x\r\n").repeated(20) + "\"late\"\r\n"
            << false;
        // An empty file has no quote to find, so it counts as unquoted.
        QTest::newRow("empty file") << QByteArray() << false;
    }
    void tellsQuotedFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, quoted);
        // Only the path is given, so looksQuoted opens and reads the file by itself.
        QCOMPARE(transfer::looksQuoted(fileOf(bytes)), quoted);
    }
};

TABRIX_TEST_CLASS(TestDelimitedFile)
#include "tst_delimitedfile.moc"
