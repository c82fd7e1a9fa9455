/*
 * Reads values from the Access sample files and compares them with what unixODBC's isql prints for
 * the same SQL and connection string. read opens a new connection for each call and runs one
 * statement. isqlRows runs isql in batch mode and splits its output into fields. The tests cover
 * Single values, dates the driver cannot convert, long binary values, whole tables and text beyond
 * ASCII. init skips each test when the sample files are absent.
 */
#include <QProcess>
#include <QTest>

#include "db/adotypes.h"
#include "db/connection.h"
#include "support/testenvironment.h"
#include "support/testregistry.h"

using namespace tabrix;

// Values of the Access sample files as mdbtools' driver gives them, checked against what
// unixODBC's isql prints through the same driver.
class TestAccessValues : public QObject {
    Q_OBJECT

    static QString connectionStringOf(const QString& fileName) {
        return QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};DBQ=") +
               test::accessFixture(fileName);
    }

    static db::Result read(const QString& fileName, const QString& sql) {
        db::DbError error;
        auto connection = db::Connection::open(connectionStringOf(fileName), &error);
        if (!connection) {
            // An open failure is handed back as a Result carrying the error, so callers report it
            // through result.error.message just as they would a failed query.
            db::Result failed;
            failed.error = error;
            return failed;
        }
        return connection->execute(sql);
    }

    // isql's rows, one list of fields a row.
    static QList<QStringList> isqlRows(const QString& fileName, const QString& sql) {
        // -k passes the connection string itself instead of a data source name, -b runs isql in
        // batch mode without its banner and prompt, and -d| separates fields with a bar.
        QProcess isql;
        isql.start(QStringLiteral("isql"), {QStringLiteral("-k"), connectionStringOf(fileName),
                                            QStringLiteral("-b"), QStringLiteral("-d|")});
        // Without isql the list is empty, so the row-count comparisons in the tests fail unless
        // the query itself returned no rows.
        if (!isql.waitForStarted()) {
            return {};
        }
        isql.write(sql.toUtf8() + '\n');
        // Closing stdin ends isql's input, so it runs the one statement; the -1 below waits with
        // no timeout for it to exit.
        isql.closeWriteChannel();
        isql.waitForFinished(-1);
        QList<QStringList> rows;
        // SkipEmptyParts drops the empty piece after the final newline.
        for (const QString& line : QString::fromUtf8(isql.readAllStandardOutput())
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            rows << line.split(QLatin1Char('|'));
        }
        return rows;
    }

private slots:
    void init() {
        if (test::accessFixture(QStringLiteral("nwind.mdb")).isEmpty()) {
            QSKIP("the Access sample files (../shared/fixtures) are absent");
        }
    }

    // An Access Single arrives as 4 bytes; it shows as its shortest text (0.15).
    void readsSinglesAsTheirShortestText() {
        const QString sql = QStringLiteral("select Discount from [Order Details]");
        const db::Result result = read(QStringLiteral("nwind.mdb"), sql);
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QCOMPARE(result.rows->columns().first().adoType, db::AdoType::Single);
        const QList<QStringList> expected = isqlRows(QStringLiteral("nwind.mdb"), sql);
        QCOMPARE(result.rows->rowCount(), expected.size());
        QStringList shown;
        for (qsizetype row = 0; row < expected.size(); ++row) {
            const double value = result.rows->value(row, 0).toDouble();
            // Both sides are narrowed to float, so the 4-byte value is compared rather than its
            // widening to double or isql's rounding of the text.
            QCOMPARE(static_cast<float>(value), expected.at(row).first().toFloat());
            // QString::number keeps six significant digits, so the stored Single for 0.15 shows as
            // 0.15.
            shown << QString::number(value);
        }
        QVERIFY(shown.contains(QStringLiteral("0.15")));
        QVERIFY(shown.contains(QStringLiteral("0.05")));
    }

    // Dates the driver cannot convert come as "1900-01-00 00:00:00": shown as that text,
    // never as some other date.
    void keepsDatesTheDriverCannotConvertAsItsText() {
        const QString sql = QStringLiteral("select IDCol, DateTimeCol, TimeCol from DateTest");
        const db::Result result = read(QStringLiteral("DateTestDatabase.mdb"), sql);
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        const QList<QStringList> expected = isqlRows(QStringLiteral("DateTestDatabase.mdb"), sql);
        QCOMPARE(result.rows->rowCount(), expected.size());
        for (qsizetype row = 0; row < expected.size(); ++row) {
            for (int column = 1; column < 3; ++column) {
                const QVariant value = result.rows->value(row, column);
                // A QDateTime is written in isql's layout; anything else, such as the driver's
                // unconvertible text, is compared as the string it already is. Column 0, IDCol, is
                // left out of the comparison.
                const QString text =
                    value.metaType().id() == QMetaType::QDateTime
                        ? value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                        : value.toString();
                QCOMPARE(text, expected.at(row).at(column));
            }
        }
        // Row 1 holds a date the driver could not convert, so it stays a QString rather than
        // becoming a QDateTime.
        QCOMPARE(result.rows->value(1, 1), QVariant(QStringLiteral("1900-01-00 00:00:00")));
        // Row 0 does convert, to a QDateTime in UTC.
        QCOMPARE(result.rows->value(0, 1).toDateTime(),
                 QDateTime(QDate(2021, 12, 2), QTime(0, 0), Qt::UTC));
    }

    // The driver gives the whole length of a picture with its first 512 bytes: the rest is
    // read, and every read of the cell gives the same bytes.
    void readsLongBinaryValuesWhole() {
        const QString sql = QStringLiteral("select CategoryID, Picture from Categories");
        const db::Result first = read(QStringLiteral("nwind.mdb"), sql);
        // A second read over a new connection must give the same bytes as the first.
        const db::Result second = read(QStringLiteral("nwind.mdb"), sql);
        QVERIFY2(first.ok(), qPrintable(first.error.message));
        QVERIFY(first.rows->rowCount() > 0);
        for (qsizetype row = 0; row < first.rows->rowCount(); ++row) {
            const QByteArray picture = first.rows->value(row, 1).toByteArray();
            // Each picture is 10746 bytes, well beyond the first 512 that the driver hands over,
            // so the whole value must have been read.
            QCOMPARE(picture.size(), 10746);
            // The 4 passed as the length keeps the embedded zero byte in the expected prefix.
            QVERIFY(picture.startsWith(QByteArray("\x15\x1c\x2f\x00", 4)));
            QCOMPARE(second.rows->value(row, 1).toByteArray(), picture);
        }
    }

    // Text is read narrow, as UTF-8: asked for wide text, the driver crashes on some tables.
    void readsEveryTableOfTheCatalogue_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rows");
        // Each row gives a table of nwind.mdb and the number of rows that select * must return
        // from it.
        QTest::newRow("MSysAccessObjects") << "MSysAccessObjects" << 2705;
        QTest::newRow("Customers") << "Customers" << 91;
        QTest::newRow("Employees, with memos") << "Employees" << 9;
    }
    void readsEveryTableOfTheCatalogue() {
        QFETCH(QString, table);
        QFETCH(int, rows);
        const db::Result result =
            read(QStringLiteral("nwind.mdb"), QStringLiteral("select * from ") + table);
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QCOMPARE(result.rows->rowCount(), rows);
    }

    void readsTextBeyondAsciiAsIsqlShowsIt() {
        const QString names = QStringLiteral("select CompanyName from Customers");
        const db::Result result = read(QStringLiteral("nwind.mdb"), names);
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        const QList<QStringList> expected = isqlRows(QStringLiteral("nwind.mdb"), names);
        QCOMPARE(result.rows->rowCount(), expected.size());
        QStringList read;
        for (qsizetype row = 0; row < expected.size(); ++row) {
            read << result.rows->value(row, 0).toString();
            // Rows are compared in order, so both readers must return them in the same order.
            QCOMPARE(read.last(), expected.at(row).first());
        }
        // A name with an accented letter, which only a correct UTF-8 decode gives.
        QVERIFY(read.contains(QStringLiteral("Antonio Moreno Taquería")));
    }
};

TABRIX_TEST_CLASS(TestAccessValues)
#include "tst_accessvalues.moc"
