/*
 * Runs statements through db::Connection against SQLite files made by test::SqliteFixture. It
 * checks how result columns are described and how each stored value is read back: its type, exact
 * numbers, text beyond ASCII, very long values, dates only in their written form, NULL against
 * empty text, and values larger than their declared type. Most slots share one fixture and one
 * connection made in initTestCase, and slots needing a table of their own open a separate fixture.
 * Some slots add views to the shared file that a later slot lists, so the slots depend on running
 * in their declared order. Other slots cover errors, describing without fetching, row counts, the
 * catalogue and the memory budget that cuts a result short.
 */
#include <sql.h>

#include <QTest>

#include <limits>

#include "db/adotypes.h"
#include "db/connection.h"
#include "db/isodatetime.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"

using namespace tabrix;
using db::AdoType::BigInt;
using db::AdoType::Binary;
using db::AdoType::Boolean;
using db::AdoType::DBDate;
using db::AdoType::DBTimeStamp;
using db::AdoType::Double;
using db::AdoType::Integer;
using db::AdoType::SmallInt;
using db::AdoType::VarChar;

class TestSqliteData : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SqliteFixture> fixture_;
    // Opened once in initTestCase and kept for the whole class. connection() dereferences it
    // unchecked, which is sound only because QtTest runs no slot when initTestCase fails.
    std::unique_ptr<db::Connection> connection_;

    const db::Connection& connection() { return *connection_; }

private slots:
    void initTestCase() {
        // Kinds holds one row of each declared type and Names holds a NULL, an empty and a
        // non-ASCII name. Loose has values that break their declarations and Stored has values of
        // every storage class in typed columns. Sevenths holds 2500 quotients i / 7.0, and Stamps
        // holds date and time texts whose insertion order gives the row indexes used below.
        fixture_ = std::make_unique<test::SqliteFixture>(QStringLiteral(
            "CREATE TABLE Kinds (k_int INTEGER, k_small SMALLINT, k_big BIGINT, k_text "
            "VARCHAR(50), k_real DOUBLE, k_num NUMERIC(12,2), k_bool BOOLEAN, k_date DATE, "
            "k_stamp DATETIME, k_blob BLOB, k_odd FOOBAR);"
            "INSERT INTO Kinds VALUES (7, 2, 9007199254740993, 'seven', 2.5, 12.34, 1, "
            "'2024-03-05', '2024-03-05 10:11:12', x'00ff10', 'x');"
            "CREATE TABLE Names (id INTEGER, name TEXT);"
            "INSERT INTO Names VALUES (1, NULL), (2, ''), (3, 'Zoë 中文 😀'), (4, 'plain');"
            "CREATE TABLE Loose (short VARCHAR(5), stamp DATETIME);"
            "INSERT INTO Loose VALUES (replace(hex(zeroblob(1500)), '00', 'ab'), 'soon'),"
            " ('abc', '2024-02-29T23:59:58.5'), ('x', '12:30:00'), (NULL, '2024-02-30');"
            "CREATE TABLE Stored (id INTEGER PRIMARY KEY, k INTEGER, r REAL, n NUMERIC, "
            "b BOOLEAN);"
            "INSERT INTO Stored VALUES (1, 3000000000, 0.1, 12.5, 1), (2, 1704164645000, 'x', "
            "'12abc', 0), (3, 9223372036854775807, -1e300, 'abc', 7), (4, -9223372036854775808, "
            "3, 1e20, 'yes'), (5, 'abc', 2, 3, NULL), (6, 2.5, NULL, 'inf', ''), (7, '12abc', "
            "NULL, NULL, NULL), (8, NULL, 0.1 + 0.2, 8192.375056962701, NULL), (9, NULL, "
            "1.7976931348623157e308, 2.2250738585072014e-308, NULL);"
            "CREATE TABLE Sevenths (i INTEGER, r REAL);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
            "INSERT INTO Sevenths SELECT i, i / 7.0 FROM n;"
            "CREATE TABLE Stamps (v DATETIME);"
            "INSERT INTO Stamps VALUES ('2024-03-05 10:11:12'), ('2024-03-05 10:11:12.250'),"
            " ('2024-03-05 10:11:12.000'), ('2024-03-05 10:11:12.5'), ('2024-03-05 10:11:12.2500'),"
            " ('2024-03-05T10:11:12'), ('2024-03-05 10:11'), ('2024-03-05'), ('2024-3-5'),"
            " ('10:11:12'), ('10:11:12.007'), ('10:11'), ('0001-01-01 00:00:00'),"
            " ('9999-12-31 23:59:59.999');"));
        QVERIFY(fixture_->isValid());
        db::DbError error;
        connection_ = db::Connection::open(fixture_->connectionString(), &error);
        QVERIFY2(connection_, qPrintable(error.message));
    }

    void describesColumnTypes_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("adoType");
        QTest::newRow("INTEGER") << "k_int" << Integer;
        QTest::newRow("SMALLINT") << "k_small" << SmallInt;
        QTest::newRow("BIGINT") << "k_big" << BigInt;
        QTest::newRow("VARCHAR") << "k_text" << VarChar;
        QTest::newRow("DOUBLE") << "k_real" << Double;
        // A NUMERIC column is described as Double, not as a decimal type.
        QTest::newRow("NUMERIC, read as a double") << "k_num" << Double;
        QTest::newRow("BOOLEAN") << "k_bool" << Boolean;
        QTest::newRow("DATE") << "k_date" << DBDate;
        QTest::newRow("DATETIME") << "k_stamp" << DBTimeStamp;
        QTest::newRow("BLOB") << "k_blob" << Binary;
    }
    void describesColumnTypes() {
        QFETCH(QString, column);
        QFETCH(int, adoType);
        // The column name is spliced into the statement, and the described name must come back
        // exactly as written.
        const db::Result result = connection().execute(QStringLiteral("select ") + column +
                                                       QStringLiteral(" from Kinds"));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QVERIFY(result.hasRows());
        QCOMPARE(result.rows->columns().first().name, column);
        QCOMPARE(result.rows->columns().first().adoType, adoType);
    }

    void readsTypedValues() {
        const db::Result result = connection().execute(QStringLiteral("select * from Kinds"));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        const db::RowSet& rows = *result.rows;
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.value(0, 0), QVariant(qint64(7)));
        // 9007199254740993 is 2^53 + 1, which no double holds, so this passes only if the BIGINT
        // is read as a 64-bit integer throughout.
        QCOMPARE(rows.value(0, 2), QVariant(qint64(9007199254740993LL)));
        QCOMPARE(rows.value(0, 3), QVariant(QStringLiteral("seven")));
        QCOMPARE(rows.value(0, 4), QVariant(2.5));
        QCOMPARE(rows.value(0, 5).toDouble(), 12.34);
        QCOMPARE(rows.value(0, 6), QVariant(true));
        QCOMPARE(rows.value(0, 7), QVariant(QDate(2024, 3, 5)));
        // The DATETIME text is read as a UTC time stamp.
        QCOMPARE(rows.value(0, 8).toDateTime(),
                 QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12), Qt::UTC));
        // The explicit length keeps the leading NUL byte in the expected bytes.
        QCOMPARE(rows.value(0, 9), QVariant(QByteArray("\x00\xff\x10", 3)));
        // The unknown declared type FOOBAR still gives its value as text.
        QCOMPARE(rows.value(0, 10), QVariant(QStringLiteral("x")));
    }

    // SQLite keeps 64-bit integers, and any text, in any column: each value reads as what it
    // is, whatever the column's declared type.
    void readsEachStoredValueAsItIs_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("expected");
        // 3000000000 is above the 32-bit range, so it must come back as a qint64.
        QTest::newRow("3000000000") << 1 << "k" << QVariant(qint64(3000000000LL));
        QTest::newRow("1704164645000") << 2 << "k" << QVariant(qint64(1704164645000LL));
        QTest::newRow("largest integer") << 3 << "k" << QVariant(qint64(9223372036854775807LL));
        QTest::newRow("smallest integer")
            << 4 << "k" << QVariant(std::numeric_limits<qint64>::min());
        QTest::newRow("text in INTEGER") << 5 << "k" << QVariant(QStringLiteral("abc"));
        // 2.5 stays a REAL in an INTEGER column, because SQLite turns a real into an integer only
        // when no fraction is lost.
        QTest::newRow("real in INTEGER") << 6 << "k" << QVariant(2.5);
        QTest::newRow("number-led text in INTEGER")
            << 7 << "k" << QVariant(QStringLiteral("12abc"));
        QTest::newRow("0.1 in REAL") << 1 << "r" << QVariant(0.1);
        QTest::newRow("text in REAL") << 2 << "r" << QVariant(QStringLiteral("x"));
        QTest::newRow("-1e300 in REAL") << 3 << "r" << QVariant(-1e300);
        // SQLite's driver gives 15 significant digits of a REAL, which tell no double apart.
        QTest::newRow("0.1 + 0.2 in REAL") << 8 << "r" << QVariant(0.1 + 0.2);
        QTest::newRow("the largest double in REAL")
            << 9 << "r" << QVariant(std::numeric_limits<double>::max());
        QTest::newRow("17 digits in NUMERIC") << 8 << "n" << QVariant(8192.375056962701);
        QTest::newRow("the smallest normal double in NUMERIC")
            << 9 << "n" << QVariant(std::numeric_limits<double>::min());
        QTest::newRow("12.5 in NUMERIC") << 1 << "n" << QVariant(12.5);
        // NUMERIC affinity turns only well-formed numbers into numbers, so "12abc", "abc" and
        // "inf" stay text.
        QTest::newRow("number-led text in NUMERIC")
            << 2 << "n" << QVariant(QStringLiteral("12abc"));
        QTest::newRow("text in NUMERIC") << 3 << "n" << QVariant(QStringLiteral("abc"));
        // 1e20 is beyond the 64-bit range, so it stays a REAL and reads as a double.
        QTest::newRow("1e20 in NUMERIC") << 4 << "n" << QVariant(1e20);
        QTest::newRow("'inf' in NUMERIC") << 6 << "n" << QVariant(QStringLiteral("inf"));
        QTest::newRow("true") << 1 << "b" << QVariant(true);
        QTest::newRow("false") << 2 << "b" << QVariant(false);
        // Only 0 and 1 read as Boolean: 7 in a BOOLEAN column comes back as the integer it is.
        QTest::newRow("7 in BOOLEAN") << 3 << "b" << QVariant(qint64(7));
        QTest::newRow("text in BOOLEAN") << 4 << "b" << QVariant(QStringLiteral("yes"));
        // Empty text reads as an empty QString, not as NULL.
        QTest::newRow("empty text in BOOLEAN") << 6 << "b" << QVariant(QString());
        // NULL reads as an invalid QVariant.
        QTest::newRow("NULL") << 5 << "b" << QVariant();
    }
    void readsEachStoredValueAsItIs() {
        QFETCH(int, id);
        QFETCH(QString, column);
        QFETCH(QVariant, expected);
        // The column and id from the data row are spliced into the statement with arg.
        const db::Result result = connection().execute(
            QStringLiteral("select %1 from Stored where id = %2").arg(column).arg(id));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QCOMPARE(result.rows->rowCount(), 1);
        const QVariant value = result.rows->value(0, 0);
        // QVariant equality can hold across numeric types, so the type is compared first.
        // Otherwise a double 7 would pass for an integer 7.
        QCOMPARE(value.metaType(), expected.metaType());
        QCOMPARE(value, expected);
    }

    // Read in blocks, each REAL comes back as the double SQLite holds, row for row.
    void readsEveryRealOfManyRowsExactly() {
        // 2500 matches the rows the recursive WITH in initTestCase inserts into Sevenths.
        constexpr int kRows = 2500;
        const db::Result result =
            connection().execute(QStringLiteral("select i, r from Sevenths order by i"));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QCOMPARE(result.rows->rowCount(), kRows);
        for (int row = 0; row < kRows; ++row) {
            // (row + 1) / 7 here and i / 7.0 in SQLite are the same IEEE double division, so exact
            // equality holds on every row. Row 0 holds i = 1.
            QCOMPARE(result.rows->value(row, 1), QVariant(static_cast<double>(row + 1) / 7));
        }
    }

    void keepsNullApartFromEmptyText() {
        const db::Result result =
            connection().execute(QStringLiteral("select name from Names order by id"));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        const db::RowSet& rows = *result.rows;
        QCOMPARE(rows.rowCount(), 4);
        // Row 0 is the NULL name: isNull reports it, and value gives an invalid QVariant.
        QVERIFY(rows.isNull(0, 0));
        QVERIFY(!rows.value(0, 0).isValid());
        // Row 1 holds empty text, which is not null and reads as an empty QString.
        QVERIFY(!rows.isNull(1, 0));
        QCOMPARE(rows.value(1, 0), QVariant(QString()));
        // The emoji lies outside the Basic Multilingual Plane, so it takes four UTF-8 bytes and a
        // surrogate pair in QString.
        QCOMPARE(rows.value(2, 0).toString(), QStringLiteral("Zoë 中文 😀"));
    }

    void sendsAndReadsTextBeyondAscii() {
        const QString text = QStringLiteral("Łódź – 東京 – 😀");
        // The text goes into a string literal and the alias is quoted with non-ASCII letters. Both
        // the statement sent and the column name read back therefore carry characters beyond
        // ASCII.
        const db::Result result = connection().execute(QStringLiteral("select '") + text +
                                                       QStringLiteral("' as \"Größe\""));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QCOMPARE(result.rows->columns().first().name, QStringLiteral("Größe"));
        QCOMPARE(result.rows->value(0, 0).toString(), text);
    }

    void readsLongValuesWhole() {
        const db::Result result = connection().execute(
            QStringLiteral("select replace(hex(zeroblob(60000)), '00', 'é') as t"));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QCOMPARE(result.rows->value(0, 0).toString(), QString(60000, QChar(0xE9)));
    }

    // Read in two calls: a first piece, then the rest at once; the pieces must join exactly,
    // also where a character's bytes straddle them.
    void readsAValueOfTenMegabytesWhole() {
        // The unit holds characters of one, one, two, three and four UTF-8 bytes, eleven bytes in
        // all. The byte boundary between the pieces can therefore fall inside characters of every
        // width.
        const QString unit = QStringLiteral("ab\u00e9\u4e2d\U0001F600");
        const db::Result result = connection().execute(
            QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where "
                           "i < 1000000) select group_concat(i || '%1', '') from n")
                .arg(unit));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        const QString text = result.rows->value(0, 0).toString();
        QString expected;
        // Builds the same text here: each number from 1 to 1000000 followed by the unit.
        for (int i = 1; i <= 1000000; ++i) {
            expected += QString::number(i) + unit;
        }
        // 1000000 units of eleven bytes already make 11000000 bytes before the digits, so the
        // value is above ten megabytes.
        QVERIFY(text.toUtf8().size() > 10000000);
        QCOMPARE(text.size(), expected.size());
        // Using QVERIFY on equality keeps a mismatch from printing both ten-megabyte strings. The
        // length check before it gives a short failure.
        QVERIFY(text == expected);
    }

    // SQLite keeps dates as text: one is read as a date only when it is the very text that
    // writing it back gives, else it stays the text it is.
    void readsADateOnlyInTheFormItIsWrittenIn_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("type");
        QTest::newRow("time stamp") << 0 << int(QMetaType::QDateTime);
        QTest::newRow("milliseconds") << 1 << int(QMetaType::QDateTime);
        // This has the same instant as row 0 with a fraction of .000, yet it stays text, like the
        // other spellings below that differ from rows 0 and 1 only in form.
        QTest::newRow("zero milliseconds") << 2 << int(QMetaType::QString);
        QTest::newRow("one digit of fraction") << 3 << int(QMetaType::QString);
        QTest::newRow("four digits of fraction") << 4 << int(QMetaType::QString);
        QTest::newRow("T between") << 5 << int(QMetaType::QString);
        QTest::newRow("no seconds") << 6 << int(QMetaType::QString);
        QTest::newRow("date") << 7 << int(QMetaType::QDate);
        QTest::newRow("date without leading zeros") << 8 << int(QMetaType::QString);
        QTest::newRow("time") << 9 << int(QMetaType::QTime);
        QTest::newRow("time with milliseconds") << 10 << int(QMetaType::QTime);
        QTest::newRow("time without seconds") << 11 << int(QMetaType::QString);
        // Rows 12 and 13 are the first and last instants of four-digit years.
        QTest::newRow("first year") << 12 << int(QMetaType::QDateTime);
        QTest::newRow("last moment") << 13 << int(QMetaType::QDateTime);
    }
    void readsADateOnlyInTheFormItIsWrittenIn() {
        QFETCH(int, row);
        QFETCH(int, type);
        const db::Result result = connection().execute(
            QStringLiteral("select v, cast(v as text) from Stamps order by rowid"));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        const QVariant value = result.rows->value(row, 0);
        const QString stored = result.rows->value(row, 1).toString();
        QCOMPARE(value.typeId(), type);
        // The read value is put back into a DateAndTime with only the parts its type carries, so
        // isoDateTimeText writes a date, a time or both.
        db::DateAndTime read;
        switch (type) {
            case QMetaType::QDate:
                read.date = value.toDate();
                break;
            case QMetaType::QTime:
                read.time = value.toTime();
                break;
            case QMetaType::QDateTime:
                read = {value.toDateTime().date(), value.toDateTime().time()};
                break;
            default:
                // A value read as text must be the stored text unchanged.
                QCOMPARE(value.toString(), stored);
                return;
        }
        // A value read as a date or time must write back to exactly the stored text.
        QCOMPARE(QString::fromLatin1(db::isoDateTimeText(read)), stored);
    }

    // SQLite keeps any value in any column: a declared size or type does not bound it.
    void keepsValuesThatOverflowTheirDeclaredType() {
        const db::Result result = connection().execute(QStringLiteral("select * from Loose"));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        const db::RowSet& rows = *result.rows;
        // zeroblob(1500) hexes to 3000 zeros, and replacing "00" with "ab" gives 1500 "ab".
        // Replacing "aa" in 3000 a's builds the same 3000 characters, 600 times the declared
        // VARCHAR(5).
        QCOMPARE(
            rows.value(0, 0).toString(),
            QString(3000, QLatin1Char('a')).replace(QStringLiteral("aa"), QStringLiteral("ab")));
        // Text that is no date stays text in a DATETIME column.
        QCOMPARE(rows.value(0, 1), QVariant(QStringLiteral("soon")));
        // Compared through toDateTime, which does not pin the type the value was read as.
        QCOMPARE(rows.value(1, 1).toDateTime(),
                 QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 500), Qt::UTC));
        // A time alone in a DATETIME column reads as a QTime, and the comparison includes its
        // type.
        QCOMPARE(rows.value(2, 1), QVariant(QTime(12, 30)));
        QVERIFY(rows.isNull(3, 0));
        // February 30 does not exist, so the text stays text. Row 3 also holds a NULL in the
        // VARCHAR column.
        QCOMPARE(rows.value(3, 1), QVariant(QStringLiteral("2024-02-30")));
    }

    // Rows are read a block at a time; a value longer than its column says, far into the
    // result, makes the query be read again a row at a time, each row once.
    void readsAValueBeyondItsDeclaredSizeFarIntoTheResult() {
        // 5000 rows of short text, except i = 4321, whose 3000 hex zeros become 3000 "xy": 6000
        // characters against the table's VARCHAR(8).
        const QString sql = QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000)"
            " select i, case when i = 4321 then replace(hex(zeroblob(3000)), '00', 'xy')"
            " else 'row ' || i end from n");
        // A fixture of its own gives the result a declared column size, and the insert fills Far
        // from the same WITH query.
        const test::SqliteFixture far(
            QStringLiteral("create table Far (i integer, t varchar(8)); insert into Far ") + sql +
            QLatin1Char(';'));
        db::DbError error;
        const auto connection = db::Connection::open(far.connectionString(), &error);
        QVERIFY2(connection, qPrintable(error.message));
        const db::Result result = connection->execute(QStringLiteral("select * from Far"));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        const db::RowSet& rows = *result.rows;
        QCOMPARE(rows.rowCount(), 5000);
        // Row index 4320 holds i = 4321. The expected text is 3000 "xy", built by replacing each
        // "yy" pair.
        QCOMPARE(
            rows.value(4320, 1).toString(),
            QString(6000, QLatin1Char('y')).replace(QStringLiteral("yy"), QStringLiteral("xy")));
        // The last and first rows also hold their own values after the long one, and the row count
        // above is still 5000.
        QCOMPARE(rows.value(4999, 1).toString(), QStringLiteral("row 5000"));
        QCOMPARE(rows.value(0, 0).toLongLong(), 1);
    }

    // A statement that writes is never run twice to read its rows again.
    void runsAWritingStatementOnce() {
        // The inserted text is longer than VARCHAR(2), and returning t makes the writing statement
        // give a row that breaks its declared size.
        const test::SqliteFixture written(QStringLiteral("create table Written (t varchar(2));"));
        db::DbError error;
        const auto connection = db::Connection::open(written.connectionString(), &error);
        QVERIFY2(connection, qPrintable(error.message));
        const db::Result result = connection->execute(
            QStringLiteral("insert into Written values ('a much longer text') returning t"));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        // Counting through the fixture rather than the connection shows one row, so the insert ran
        // once.
        QCOMPARE(written.run(QStringLiteral("select count(*) from Written;")).trimmed(),
                 QStringLiteral("1"));
    }

    void tellsRowsFromRowCounts() {
        // set name = name leaves the data unchanged for other slots. Ids 3 and 4 match, so two
        // rows are affected.
        const db::Result update =
            connection().execute(QStringLiteral("update Names set name = name where id > 2"));
        QVERIFY2(update.ok(), qPrintable(update.error.message));
        QVERIFY(!update.hasRows());
        QCOMPARE(update.rowsAffected, 2);

        db::FetchOptions describeOnly;
        // With fetchRows false the columns are described and no row is read, so rowCount is 0.
        describeOnly.fetchRows = false;
        const db::Result probe =
            connection().execute(QStringLiteral("select id, name from Names"), describeOnly);
        QVERIFY(probe.hasRows());
        QCOMPARE(probe.rows->columnCount(), 2);
        QCOMPARE(probe.rows->rowCount(), 0);
    }

    // Describing reads no row: a view whose first row fails to compute is still described.
    void describesAStatementWithoutRunningIt() {
        // abs of the smallest 64-bit integer overflows, so SQLite fails the first row of this
        // view. The view stays in the shared file, and listsTablesFromTheCatalogue expects it.
        fixture_->run(QStringLiteral(
            "create view Overflowing as select abs(-9223372036854775808) as x, name from Names;"));
        db::FetchOptions describeOnly;
        describeOnly.fetchRows = false;
        const db::Result probe =
            connection().execute(QStringLiteral(" Select * from Overflowing"), describeOnly);
        QVERIFY2(probe.ok(), qPrintable(probe.error.message));
        QCOMPARE(probe.rows->columnCount(), 2);
        QCOMPARE(probe.rows->columns().at(1).name, QStringLiteral("name"));
        // Running the statement for rows fails on that overflow, so the describe above did not
        // step to a row.
        QVERIFY(!connection().execute(QStringLiteral(" Select * from Overflowing")).ok());

        const db::Result missing =
            connection().execute(QStringLiteral(" Select * from Nowhere"), describeOnly);
        // Describing still reports errors from preparing the statement, such as a missing table.
        QVERIFY(!missing.ok());
        QVERIFY2(missing.error.message.contains(QStringLiteral("no such table: Nowhere")),
                 qPrintable(missing.error.message));
    }

    void reportsStatementErrors_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::newRow("syntax") << "selec * from Names"
                                << "syntax error";
        QTest::newRow("missing table") << "select * from Nowhere"
                                       << "no such table: Nowhere";
    }
    void reportsStatementErrors() {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        const db::Result result = connection().execute(sql);
        QVERIFY(!result.ok());
        QVERIFY(!result.hasRows());
        // SQLite's driver reports both errors as the general state HY000 with number 1.
        QCOMPARE(result.error.sqlState, QStringLiteral("HY000"));
        QVERIFY2(result.error.message.contains(message), qPrintable(result.error.message));
        QVERIFY(!result.error.isLoginRefused());
        QCOMPARE(result.error.number(), 1);
    }

    void reportsConnectionFailures_data() {
        QTest::addColumn<QString>("connectionString");
        QTest::addColumn<QString>("message");
        // The driver manager cannot load a driver of that name.
        QTest::newRow("missing driver") << "Driver={No Such Driver};Database=/tmp/x.db"
                                        << "Can't open lib 'No Such Driver'";
        // The driver exists but cannot make a file in a folder that does not exist.
        QTest::newRow("missing folder") << "Driver=SQLite3;Database=/nonexistent/folder/x.db"
                                        << "connect failed";
    }
    void reportsConnectionFailures() {
        QFETCH(QString, connectionString);
        QFETCH(QString, message);
        db::DbError error;
        QVERIFY(!db::Connection::open(connectionString, &error));
        QVERIFY(error.isError());
        QVERIFY2(error.message.contains(message), qPrintable(error.message));
        // Neither failure counts as a refused login.
        QVERIFY(!error.isLoginRefused());
    }

    void describesTheConnection() {
        QCOMPARE(connection().dbmsName(), QStringLiteral("SQLite"));
        // Checked by substring, so the driver name may carry more around it.
        QVERIFY(connection().driverName().contains(QStringLiteral("sqlite3odbc")));
        QCOMPARE(connection().identifierQuote(), QStringLiteral("\""));
    }

    void listsTablesFromTheCatalogue() {
        // This view joins Overflowing, made by an earlier slot in the shared file, so the expected
        // list holds two views.
        fixture_->run(QStringLiteral("create view Named as select * from Names where name <> '';"));
        const db::Result result = connection().tables();
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QStringList found;
        for (qsizetype row = 0; row < result.rows->rowCount(); ++row) {
            // Columns 2 and 3 of the ODBC SQLTables result, counted from 0, are TABLE_NAME and
            // TABLE_TYPE.
            found << result.rows->value(row, 2).toString() + QLatin1Char(':') +
                         result.rows->value(row, 3).toString();
        }
        // Sorted so that the check does not depend on the catalogue's order.
        found.sort();
        QCOMPARE(found, QStringList({"Kinds:TABLE", "Loose:TABLE", "Named:VIEW", "Names:TABLE",
                                     "Overflowing:VIEW", "Sevenths:TABLE", "Stamps:TABLE",
                                     "Stored:TABLE"}));
    }

    // A result that would take more memory than the budget stops with the rows read so far
    // and says so; the connection serves the next statement. The machine's own budget is a
    // part of its memory.
    void stopsReadingAtTheMemoryBudget() {
        // 20000 rows, each an integer and 100 'v' characters from printf's %.*c, come to about two
        // megabytes of text, far above the 64 KB budget below.
        const QString sql = QStringLiteral(
            "with recursive c(x) as (select 1 union all select x + 1 from c where x < 20000)"
            " select x, printf('%.*c', 100, 'v') as t from c");
        db::FetchOptions small;
        // 64 * 1024 bytes is what the notice calls 64 KB.
        small.memoryBudget = 64 * 1024;
        const db::Result stopped = connection().execute(sql, small);
        QVERIFY2(stopped.ok(), qPrintable(stopped.error.message));
        const qsizetype kept = stopped.rows->rowCount();
        // The cut must keep some rows and drop some.
        QVERIFY(kept > 0 && kept < 20000);
        QCOMPARE(stopped.notice, QStringLiteral("Stopped after ") + QString::number(kept) +
                                     QStringLiteral(" rows: the result needs more memory than "
                                                    "64 KB"));
        // x starts at 1, so the last kept row holds an x equal to the number of rows kept, and its
        // text is whole.
        QCOMPARE(stopped.rows->value(kept - 1, 0).toLongLong(), kept);
        QCOMPARE(stopped.rows->value(kept - 1, 1).toString(), QString(100, QLatin1Char('v')));

        // With default options the same statement reads all 20000 rows and gives no notice, so the
        // connection still served after the stop.
        const db::Result whole = connection().execute(sql);
        QVERIFY(whole.ok() && whole.notice.isEmpty());
        QCOMPARE(whole.rows->rowCount(), 20000);
        // 64 << 20 is 67108864 bytes, which is 64 MiB.
        QVERIFY(db::machineMemoryBudget() >= (std::size_t{64} << 20));
    }

    void mapsTypesWithoutAnAdoCode() {
        // The second argument marks the column unsigned, which picks the unsigned ADO types.
        // SQL_INTERVAL_DAY maps to Variant.
        QCOMPARE(db::adoTypeFromSql(SQL_INTEGER, true), db::AdoType::UnsignedInt);
        QCOMPARE(db::adoTypeFromSql(SQL_TINYINT, true), db::AdoType::UnsignedTinyInt);
        QCOMPARE(db::adoTypeFromSql(SQL_INTERVAL_DAY, false), db::AdoType::Variant);
    }
};

TABRIX_TEST_CLASS(TestSqliteData)
#include "tst_sqlitedata.moc"
