/*
 * Runs the data layer against a PostgreSQL database built once in initTestCase and shared by all
 * tests through one open connection. Values read through Connection::execute are checked either
 * against expected QVariants, type included, or against text the fixture's run returns for the
 * same query. Tests run in declaration order on the shared tables, so the one that inserts a row
 * deletes it again, and the write test creates its own table. Describe-only fetches, parameters,
 * transactions and a refused login are covered at the end.
 */
#include <QTest>

#include "db/adotypes.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "support/postgresfixture.h"
#include "support/testregistry.h"

using namespace tabrix;

// The PostgreSQL test plumbing end to end: a database made by psql, read through the data
// layer and the PostgreSQL ODBC driver.
class TestPostgres : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PostgresFixture> fixture_;
    // Opened once in initTestCase and used by every test; fixture_ owns the database it points at.
    std::unique_ptr<db::Connection> connection_;

private slots:
    void initTestCase() {
        // kinds row 3 is all NULL. The failing view divides by i - i, which is zero on every row,
        // so running it fails but describing it should not.
        fixture_ = std::make_unique<test::PostgresFixture>(
            QStringLiteral("CREATE TABLE items (id integer, name text, note text);"
                           "INSERT INTO items VALUES (1, 'Zoë 中文 😀', NULL), (2, 'plain', ''),"
                           " (-2147483648, 'Ærø', 'x');"
                           "CREATE TABLE kinds (id integer, i4 integer, i8 bigint, n numeric(24,4),"
                           " r real, d double precision, dt date, ts timestamp, b boolean,"
                           " by bytea, tm time);"
                           "INSERT INTO kinds VALUES (1, 2147483647, 9223372036854775807,"
                           " 12345678901234567890.1234, 0.15, 0.1, '2024-02-29',"
                           " '2024-02-29 23:59:58.5', true, '\\xdeadbeef', '12:30:01'),"
                           " (2, -2147483648, -9223372036854775808, 12.5, 3.4e38, -1e300,"
                           " '0001-01-01', '1999-12-31 00:00:00', false, '', '00:00:00'),"
                           " (3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
                           "CREATE TABLE big AS SELECT i, 'row ' || i AS name FROM"
                           " generate_series(1, 200000) i;"
                           "CREATE VIEW failing AS SELECT 1 / (i - i) AS x, name FROM big;"));
        // Skipping in initTestCase skips every test in the class.
        if (!fixture_->isAvailable()) {
            QSKIP(qPrintable(fixture_->unavailableReason()));
        }
        QVERIFY(fixture_->isValid());
        db::DbError error;
        connection_ = db::Connection::open(fixture_->connectionString(), &error);
        QVERIFY2(connection_, qPrintable(error.message));
    }

    void readsWhatPsqlShows() {
        const db::Result result =
            connection_->execute(QStringLiteral("select id, name, note from items order by id"));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QVERIFY(result.hasRows());

        const db::RowSet& rows = *result.rows;
        QStringList read;
        for (qsizetype row = 0; row < rows.rowCount(); ++row) {
            // Even an integer column is expected as a LongLong, not an int.
            QCOMPARE(rows.value(row, 0).typeId(), QMetaType::LongLong);
            // A NULL note is an invalid QVariant and prints "NULL"; the empty note is valid and
            // prints "[]". Ordered by id this gives "-2147483648|Ærø|[x]", "1|Zoë 中文 😀|NULL",
            // "2|plain|[]".
            const QVariant note = rows.value(row, 2);
            read << QString::number(rows.value(row, 0).toLongLong()) + QLatin1Char('|') +
                        rows.value(row, 1).toString() + QLatin1Char('|') +
                        (note.isValid() ? QLatin1Char('[') + note.toString() + QLatin1Char(']')
                                        : QStringLiteral("NULL"));
        }
        // In PostgreSQL, '[' || NULL || ']' is NULL, so coalesce prints "NULL" exactly where the
        // loop does.
        const QString shown = fixture_->run(
            QStringLiteral("select id || '|' || name || '|' || coalesce('[' || note || ']', 'NULL')"
                           " from items order by id"));
        // run ends each row with a newline, so the joined lines get a final one.
        QCOMPARE(read.join(QLatin1Char('\n')) + QLatin1Char('\n'), shown);
    }

    void readsEachKindOfValue_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("expected");
        // Integer and bigint values are expected as qint64, checked by type at the comparison
        // below.
        QTest::newRow("largest integer") << 1 << "i4" << QVariant(qint64(2147483647));
        QTest::newRow("smallest integer") << 2 << "i4" << QVariant(qint64(-2147483648LL));
        QTest::newRow("largest bigint") << 1 << "i8" << QVariant(qint64(9223372036854775807LL));
        // A numeric too precise for a double comes back as its text; 12.5 comes back as a double.
        QTest::newRow("numeric beyond a double")
            << 1 << "n" << QVariant(QStringLiteral("12345678901234567890.1234"));
        QTest::newRow("numeric") << 2 << "n" << QVariant(12.5);
        QTest::newRow("real") << 1 << "r" << QVariant(0.15);
        QTest::newRow("largest real") << 2 << "r" << QVariant(3.4e38);
        QTest::newRow("double") << 1 << "d" << QVariant(0.1);
        QTest::newRow("date") << 1 << "dt" << QVariant(QDate(2024, 2, 29));
        QTest::newRow("year 1") << 2 << "dt" << QVariant(QDate(1, 1, 1));
        // A timestamp without zone is expected as a UTC QDateTime, keeping its half second as 500
        // ms.
        QTest::newRow("timestamp")
            << 1 << "ts"
            << QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 500), Qt::UTC));
        QTest::newRow("true") << 1 << "b" << QVariant(true);
        QTest::newRow("false") << 2 << "b" << QVariant(false);
        QTest::newRow("bytea") << 1 << "by" << QVariant(QByteArray("\xde\xad\xbe\xef", 4));
        // An empty bytea must still be a QByteArray, distinct from the invalid QVariant of the
        // NULL row.
        QTest::newRow("empty bytea") << 2 << "by" << QVariant(QByteArray());
        QTest::newRow("time") << 1 << "tm" << QVariant(QTime(12, 30, 1));
        QTest::newRow("NULL") << 3 << "ts" << QVariant();
    }
    void readsEachKindOfValue() {
        QFETCH(int, id);
        QFETCH(QString, column);
        QFETCH(QVariant, expected);
        const db::Result result = connection_->execute(
            QStringLiteral("select %1 from kinds where id = %2").arg(column).arg(id));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        const QVariant value = result.rows->value(0, 0);
        // Types are compared first, so a value with the right number but the wrong type fails
        // here.
        QCOMPARE(value.metaType(), expected.metaType());
        QCOMPARE(value, expected);
    }

    // Dates the driver's structures cannot hold come as the server writes them, never as
    // another date; those they can hold come as dates.
    void readsDatesAsTheServerWritesThem_data() {
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QVariant>("expected");
        // Values the driver's date structures cannot hold are expected as strings, as the server
        // prints them.
        QTest::newRow("infinity") << "'infinity'::date" << QVariant(QStringLiteral("infinity"));
        QTest::newRow("minus infinity")
            << "'-infinity'::timestamp" << QVariant(QStringLiteral("-infinity"));
        QTest::newRow("the last year") << "'294276-12-31 23:59:59'::timestamp"
                                       << QVariant(QStringLiteral("294276-12-31 23:59:59"));
        QTest::newRow("before Christ")
            << "'0044-03-15 BC'::date" << QVariant(QStringLiteral("0044-03-15 BC"));
        QTest::newRow("the end of a day")
            << "'24:00:00'::time" << QVariant(QStringLiteral("24:00:00"));
        // Six fractional digits exceed QTime's milliseconds, so this comes back as text.
        QTest::newRow("microseconds") << "'2021-01-01 10:00:00.123456'::timestamp"
                                      << QVariant(QStringLiteral("2021-01-01 10:00:00.123456"));
        QTest::newRow("with its zone") << "'2021-01-01 10:00:00+00'::timestamptz"
                                       << QVariant(QStringLiteral("2021-01-01 10:00:00+00"));
        // Midnight and 250 ms fit, so these come back as UTC QDateTime values.
        QTest::newRow("midnight") << "'2021-01-01 00:00:00'::timestamp"
                                  << QVariant(QDateTime(QDate(2021, 1, 1), QTime(0, 0), Qt::UTC));
        QTest::newRow("milliseconds")
            << "'2021-01-01 10:00:00.25'::timestamp"
            << QVariant(QDateTime(QDate(2021, 1, 1), QTime(10, 0, 0, 250), Qt::UTC));
    }
    void readsDatesAsTheServerWritesThem() {
        QFETCH(QString, literal);
        QFETCH(QVariant, expected);
        // Set for every row, so the timestamptz value prints with "+00".
        QVERIFY(connection_->execute(QStringLiteral("set time zone 'UTC'")).ok());
        // The statement starts with a comment line and ends in a comment that holds a semicolon;
        // it must still run and return the value.
        const db::Result result =
            connection_->execute(QStringLiteral("-- a date\nselect ") + literal +
                                 QStringLiteral(" -- as the server writes it;"));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QCOMPARE(result.rows->value(0, 0), expected);
    }

    // A query that cannot stand as a subquery runs as written, once.
    void runsADataChangingQueryOnce() {
        // A data-changing WITH query; the fixture count of 1 shows the insert ran exactly once.
        const db::Result result = connection_->execute(
            QStringLiteral("with added as (insert into items values (7, 'once', NULL)"
                           " returning id, date '2024-02-29' as day) select * from added"));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QCOMPARE(result.rows->rowCount(), 1);
        QCOMPARE(result.rows->value(0, 1), QVariant(QDate(2024, 2, 29)));
        QCOMPARE(fixture_->run(QStringLiteral("select count(*) from items where id = 7")),
                 QStringLiteral("1\n"));
        // Removes the inserted row so items is back to how initTestCase made it.
        QVERIFY(connection_->execute(QStringLiteral("delete from items where id = 7")).ok());
    }

    // Rows are read a block at a time; a value longer than its buffer is read again whole.
    void readsLongValuesInBlocksWhole() {
        // Every 700th row carries 5000 + i 'é' characters, longer than a block's buffer; the third
        // column is numeric division.
        const db::Result result = connection_->execute(QStringLiteral(
            "select i, case when i % 700 = 0 then repeat('é', 5000 + i) else 'row ' || i end,"
            " i::numeric / 7 from generate_series(1, 3000) i"));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        const db::RowSet& rows = *result.rows;
        QCOMPARE(rows.rowCount(), 3000);
        for (const int i : {700, 1400, 2100, 2800}) {
            // Row i sits at index i - 1; 0xE9 is 'é', the character the query repeats.
            QCOMPARE(rows.value(i - 1, 1).toString(), QString(5000 + i, QChar(0xE9)));
        }
        QCOMPARE(rows.value(2999, 1).toString(), QStringLiteral("row 3000"));
        // Row 7 gives 7 / 7, which is expected as 1 with twenty zero decimals, as exact text.
        QCOMPARE(rows.exactValue(6, 2).toString(), QStringLiteral("1.00000000000000000000"));
    }

    void describesABooleanAsABoolean() {
        db::FetchOptions describeOnly;
        // With fetchRows off, only the columns are described.
        describeOnly.fetchRows = false;
        const db::Result result =
            connection_->execute(QStringLiteral("select b, i8 from kinds"), describeOnly);
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QCOMPARE(result.rows->columns().at(0).adoType, db::AdoType::Boolean);
        QCOMPARE(result.rows->columns().at(1).adoType, db::AdoType::BigInt);
    }

    // The columns of " Select * from" a table or view come without running it: the server
    // reads no row, and a view that fails on its first row is described all the same.
    void describesWithoutRunningTheStatement() {
        db::FetchOptions describeOnly;
        describeOnly.fetchRows = false;
        // The leading blank and capital "Select" are kept as in the comment above.
        const db::Result view =
            connection_->execute(QStringLiteral(" Select * from failing"), describeOnly);
        QVERIFY2(view.ok(), qPrintable(view.error.message));
        QCOMPARE(view.rows->columnCount(), 2);
        QCOMPARE(view.rows->columns().at(1).name, QStringLiteral("name"));
        // Running the view with rows hits the division by zero and fails.
        QVERIFY(!connection_->execute(QStringLiteral(" Select * from failing")).ok());

        const db::Result missing =
            connection_->execute(QStringLiteral(" Select * from nowhere"), describeOnly);
        QVERIFY(!missing.ok());
        // 42P01 is PostgreSQL's SQLSTATE for an undefined table; describing a missing table still
        // reports it.
        QCOMPARE(missing.error.sqlState, QStringLiteral("42P01"));
    }

    // Values given as parameters arrive with their types, through the driver's wide text.
    void writesParametersAndTransactions() {
        QVERIFY(connection_
                    ->execute(QStringLiteral("create table written (t text, i bigint,"
                                             " d double precision, b boolean, y bytea)"))
                    .ok());
        {
            db::Transaction transaction(*connection_);
            // The text holds a quote, a '?', and characters outside the Basic Multilingual Plane,
            // and must arrive unchanged.
            const db::Result written = connection_->executeWithParameters(
                QStringLiteral("insert into written values (?, ?, ?, ?, ?)"),
                {QStringLiteral("O'Brien? Zoë 中文 😀"), Q_INT64_C(-9223372036854775807), 0.25, true,
                 QByteArray("\x00\xff", 2)});
            QVERIFY2(written.ok(), qPrintable(written.error.message));
            // Invalid QVariants must arrive as NULL in every column.
            QVERIFY(connection_
                        ->executeWithParameters(
                            QStringLiteral("insert into written values (?, ?, ?, ?, ?)"),
                            {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()})
                        .ok());
            // Only this transaction commits; the next one leaves its scope without committing.
            QVERIFY(transaction.commit());
        }
        {
            db::Transaction dropped(*connection_);
            // The final query still finds both rows, so leaving the uncommitted transaction's
            // scope must undo this delete.
            QVERIFY(connection_->execute(QStringLiteral("delete from written")).ok());
        }
        // nulls last puts the all-NULL row, printed "||||", after the written one; booleans print
        // as t, bytes as hex.
        QCOMPARE(fixture_
                     ->run(QStringLiteral("select t, i, d, b, encode(y, 'hex') from written"
                                          " order by t nulls last"))
                     .trimmed(),
                 QStringLiteral("O'Brien? Zoë 中文 😀|-9223372036854775807|0.25|t|00ff\n||||"));
    }

    void refusesALoginWithoutThePassword() {
        db::DbError error;
        // Opening must fail and leave an error in the DbError.
        QVERIFY(!db::Connection::open(fixture_->connectionStringWithoutPassword(), &error));
        QVERIFY(error.isError());
    }
};

TABRIX_TEST_CLASS(TestPostgres)
#include "tst_postgres.moc"
