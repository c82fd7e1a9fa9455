/*
 * Tests RecordReader, which turns the lines of a DelimitedFileReader into records under the CSV or
 * Plain field format, and looksQuoted, which judges from the lines near the start of a file
 * whether it uses CSV quotes. readAll renders every record as one string: its first line number,
 * its fields in brackets or as NULL, and any malformed reason. It ends with the count of lines
 * read, so each data row compares one whole list. The CSV rows are read at several chunk sizes, so
 * the results cannot depend on where reads split the bytes.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/testregistry.h"
#include "transfer/delimitedfile.h"
#include "transfer/importrecords.h"

using namespace tabrix;
using transfer::FieldFormat;

namespace {}  // namespace

// Reading the records of an import file: CSV's quoted fields and the lines they join, and the
// delimited format, which knows no quotes.
class TestImportRecords : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    QString fileOf(const QByteArray& bytes) {
        const QString path = folder_.filePath(QStringLiteral("records.csv"));
        QFile file(path);
        // qFatal ends the whole test program, not just the current row.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) < 0) {
            qFatal("cannot write the test file");
        }
        return path;
    }

    // Each record as "<first line>: [field][field]", a null field as NULL, and " !reason"
    // when it is malformed; then the count of lines read.
    static QStringList readAll(const QString& path, FieldFormat format, qsizetype chunk) {
        // chunk is the read size given to the line reader.
        transfer::DelimitedFileReader lines(path, chunk);
        if (!lines.open()) {
            return {QStringLiteral("cannot open: ") + lines.error()};
        }
        transfer::RecordReader reader(lines, format);
        transfer::Record record;
        QStringList records;
        // The same record is refilled on each call until next returns false at the end.
        while (reader.next(record)) {
            QStringList fields;
            // A null view prints NULL, while an empty but non-null one prints [].
            for (const QStringView field : record.fields) {
                fields << (field.isNull() ? QStringLiteral("NULL")
                                          : QLatin1Char('[') + field.toString() + QLatin1Char(']'));
            }
            records << QString::number(record.firstLine) + QStringLiteral(": ") +
                           fields.join(QString()) +
                           (record.malformed.isEmpty() ? QString()
                                                       : QStringLiteral(" !") + record.malformed);
        }
        // Lines inside quoted fields count too, so the total can exceed the number of records.
        records << QStringLiteral("lines: ") + QString::number(reader.linesRead());
        return records;
    }

private slots:
    void readsCsvRecords_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("records");
        QTest::newRow("quoted delimiter") << QByteArray("\"Smith, John\",50\r\n")
                                          << QStringList{"1: [Smith, John][50]", "lines: 1"};
        QTest::newRow("doubled quotes") << QByteArray("\"say \"\"hi\"\"\",\"\"\"\"\r\n")
                                        << QStringList{"1: [say \"hi\"][\"]", "lines: 1"};
        QTest::newRow("a quote inside an unquoted field is itself")
            << QByteArray("12\" pipe,a\"b\n") << QStringList{"1: [12\" pipe][a\"b]", "lines: 1"};
        // CRLF, LF and a lone CR each end a line and are kept as they are inside quotes; a record
        // spanning two lines makes the next one start two lines later, and a last line with no
        // ending is still read.
        QTest::newRow("line breaks inside quotes keep their bytes")
            << QByteArray("1,\"two\r\nlines\"\r\n2,\"lf\nonly\"\n3,\"cr\ronly\"\r4,x")
            << QStringList{"1: [1][two\r\nlines]", "3: [2][lf\nonly]", "5: [3][cr\ronly]",
                           "7: [4][x]", "lines: 7"};
        QTest::newRow("a record over many lines, an empty line inside")
            << QByteArray("a,\"1\r\n\r\n,3\",b\r\nnext\r\n")
            << QStringList{"1: [a][1\r\n\r\n,3][b]", "4: [next]", "lines: 4"};
        // The trailing comma makes a fourth, unquoted empty field, so it is NULL.
        QTest::newRow("unquoted empty is NULL, quoted empty is empty text")
            << QByteArray(",\"\",x,\r\n") << QStringList{"1: NULL[][x]NULL", "lines: 1"};
        QTest::newRow("blanks stay")
            << QByteArray(" a , \"b\" \r\n") << QStringList{"1: [ a ][ \"b\" ]", "lines: 1"};
        // The record keeps its fields, with the text after the quote appended, and reading goes on
        // at the next line.
        QTest::newRow("text after the closing quote")
            << QByteArray("1,\"abc\"def,2\r\nok\r\n")
            << QStringList{"1: [1][abcdef][2] !Field 2 has text after its closing quote.",
                           "2: [ok]", "lines: 2"};
        QTest::newRow("no closing quote before the end of the file")
            << QByteArray("1,x\r\n2,\"open\r\n3,y\r\n")
            << QStringList{"1: [1][x]",
                           "2: [2][open\r\n3,y] !The closing quote of field 2 is missing.",
                           "lines: 3"};
        // An empty line is a record with no fields, while "" is one empty field.
        QTest::newRow("empty line")
            << QByteArray("\r\n\"\"\r\n") << QStringList{"1: ", "2: []", "lines: 2"};
    }
    void readsCsvRecords() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, records);
        const QString path = fileOf(bytes);
        // Pieces of a few bytes split the line ends and the quotes everywhere.
        for (const qsizetype chunk : {qsizetype{1}, qsizetype{2}, qsizetype{3}, qsizetype{4096}}) {
            QCOMPARE(readAll(path, FieldFormat::Csv, chunk), records);
        }
    }

    // The delimited format splits at every comma, quotes or not, one record a line.
    void readsPlainLinesAsTheyAre() {
        const QString path = fileOf("\"Smith, John\",50\r\n\"a\r\nb\"\r\n,\r\n");
        // In Plain a CRLF inside quotes still ends the record, and empty fields show as [] rather
        // than NULL.
        QCOMPARE(readAll(path, FieldFormat::Plain, 4096),
                 (QStringList{"1: [\"Smith][ John\"][50]", "2: [\"a]", "3: [b\"]", "4: [][]",
                              "lines: 4"}));
    }

    void tellsQuotedFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("quoted");
        QTest::newRow("plain") << QByteArray("a,b\r\n1,2\r\n") << false;
        QTest::newRow("a quote inside a field") << QByteArray("a,12\" pipe\r\n") << false;
        QTest::newRow("quoted header") << QByteArray("\"id\",\"name\"\r\n1,x\r\n") << true;
        QTest::newRow("quoted field on line 3") << QByteArray("a\r\nb\r\nc,\"d\"\r\n") << true;
        QTest::newRow("quoted only after line 20")
            << QByteArray("x\r\n").repeated(20) + "\"late\"\r\n"
            << false;
        QTest::newRow("empty file") << QByteArray() << false;
    }
    void tellsQuotedFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, quoted);
        QCOMPARE(transfer::looksQuoted(fileOf(bytes)), quoted);
    }
};

TABRIX_TEST_CLASS(TestImportRecords)
#include "tst_importrecords.moc"
