/*
 * Tests writing into a SQLite file through db::Connection. Each test gets a fresh fixture with
 * table T and a new connection from init. It checks what a bound parameter is stored as, that
 * refused statements insert nothing, and that db::Transaction keeps its writes only when
 * committed. What was stored is read back through the fixture's own run, apart from the connection
 * under test. The last slots check db::databaseFileKind on hand-made files and on the sample
 * databases.
 */
#include <QDate>
#include <QFile>
#include <QTest>

#include "db/connection.h"
#include "db/databasefile.h"
#include "db/transaction.h"
#include "support/sqlitefixture.h"
#include "support/testenvironment.h"
#include "support/testregistry.h"

using namespace tabrix;

// Writing into a SQLite file: values given as statement parameters, statements grouped into
// one transaction, and telling database files apart by their first bytes.
class TestSqliteWrites : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SqliteFixture> fixture_;
    // Made in init and dropped in cleanup, so every slot starts with an empty T.
    std::unique_ptr<db::Connection> connection_;

    // typeof and quote give the storage class and the SQL literal of each v, so the test sees
    // exactly what was stored.
    QString stored() const {
        return fixture_->run(QStringLiteral("select typeof(v) || ' ' || quote(v) from T;"))
            .trimmed();
    }
    QString count() const {
        return fixture_->run(QStringLiteral("select count(*) from T;")).trimmed();
    }
    // The value is bound to the one placeholder rather than written into the statement text.
    db::Result insert(const QVariant& value) const {
        return connection_->executeWithParameters(QStringLiteral("insert into T (v) values (?)"),
                                                  {value});
    }

private slots:
    void init() {
        // v has no declared type, so SQLite keeps each value in the storage class it was bound
        // with.
        fixture_ = std::make_unique<test::SqliteFixture>(QStringLiteral("create table T (v);"));
        db::DbError error;
        connection_ = db::Connection::open(fixture_->connectionString(), &error);
        QVERIFY2(connection_, qPrintable(error.message));
    }
    void cleanup() {
        // The connection is closed before the fixture whose file it uses is dropped.
        connection_.reset();
        fixture_.reset();
    }

    void storesEachValueWithItsType_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored");
        QTest::newRow("NULL") << QVariant() << "null NULL";
        // An empty QString must be bound as empty text, not as NULL.
        QTest::newRow("empty text is no NULL") << QVariant(QString()) << "text ''";
        // The quote and the question mark are data here: binding keeps them out of the statement's
        // syntax and its placeholders.
        QTest::newRow("text with a quote and a question mark")
            << QVariant(QStringLiteral("O'Brien? Zoë 中文 😀")) << "text 'O''Brien? Zoë 中文 😀'";
        QTest::newRow("integer") << QVariant(7) << "integer 7";
        QTest::newRow("64-bit integer")
            << QVariant(Q_INT64_C(-9223372036854775807)) << "integer -9223372036854775807";
        // The largest 64-bit unsigned value does not fit a signed 64-bit integer, so it is stored
        // as its digits in text.
        QTest::newRow("unsigned beyond 64-bit signed keeps its digits as text")
            << QVariant(Q_UINT64_C(18446744073709551615)) << "text '18446744073709551615'";
        QTest::newRow("double") << QVariant(2.5) << "real 2.5";
        // A Boolean is stored as the integer 1.
        QTest::newRow("Boolean") << QVariant(true) << "integer 1";
        QTest::newRow("bytes with a NUL")
            << QVariant(QByteArray("\x00\xff\x10", 3)) << "blob X'00FF10'";
        // Dates and times are stored as text in ISO form.
        QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << "text '2024-02-29'";
        QTest::newRow("date and time")
            << QVariant(QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12), Qt::UTC))
            << "text '2024-03-05 10:11:12'";
        // Milliseconds are written only when there are some, as the row before shows with none.
        QTest::newRow("milliseconds only where there are some")
            << QVariant(QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12, 250), Qt::UTC))
            << "text '2024-03-05 10:11:12.250'";
        QTest::newRow("time") << QVariant(QTime(23, 59, 58)) << "text '23:59:58'";
    }
    void storesEachValueWithItsType() {
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        const db::Result result = insert(value);
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QCOMPARE(this->stored(), stored);
    }

    void reportsAStatementThatTheDatabaseRefuses() {
        const db::Result result = connection_->executeWithParameters(
            QStringLiteral("insert into Missing values (?)"), {1});
        QVERIFY(!result.ok());
        QVERIFY(result.error.message.contains(QLatin1String("Missing")));
        const db::Result tooFew =
            connection_->executeWithParameters(QStringLiteral("insert into T values (?, ?)"), {1});
        QVERIFY(!tooFew.ok());
        QCOMPARE(count(), QStringLiteral("0"));
    }

    void keepsATransactionOnlyWhenCommitted_data() {
        QTest::addColumn<bool>("commit");
        QTest::addColumn<bool>("failInside");
        QTest::addColumn<QString>("kept");
        QTest::newRow("committed") << true << false << "2";
        QTest::newRow("left without commit") << false << false << "0";
        QTest::newRow("a failing statement, then left") << false << true << "0";
    }
    // Each row runs two inserts around an ALTER TABLE inside a Transaction, and a failing
    // statement where asked. Leaving the scope without commit keeps none of the inserted rows.
    void keepsATransactionOnlyWhenCommitted() {
        QFETCH(bool, commit);
        QFETCH(bool, failInside);
        QFETCH(QString, kept);
        {
            db::Transaction transaction(*connection_);
            QVERIFY(!transaction.error().isError());
            QVERIFY(insert(1).ok());
            QVERIFY(connection_->execute(QStringLiteral("alter table T add column w")).ok());
            QVERIFY(insert(2).ok());
            if (failInside) {
                QVERIFY(
                    !connection_->execute(QStringLiteral("insert into Missing values (1)")).ok());
            }
            if (commit) {
                // commit returns true when the writes were kept.
                QVERIFY(transaction.commit());
            }
        }
        // Two rows are left when committed and none otherwise.
        QCOMPARE(count(), kept);
        // Statements after the transaction are committed one by one again.
        QVERIFY(insert(3).ok());
        // Checked through the fixture, so the insert after the transaction was committed on its
        // own.
        QCOMPARE(fixture_->run(QStringLiteral("select count(*) from T where v = 3;")).trimmed(),
                 QStringLiteral("1"));
    }

    void tellsDatabaseFilesByTheirFirstBytes_data() {
        QTest::addColumn<QByteArray>("content");  // empty: the file is not made
        QTest::addColumn<int>("kind");
        using Kind = db::DatabaseFileKind;
        QTest::newRow("missing") << QByteArray() << int(Kind::Other);
        // Empty but not null: the file is made with no bytes, while the null array above makes no
        // file at all.
        QTest::newRow("empty") << QByteArray("", 0) << int(Kind::Other);
        QTest::newRow("SQLite") << QByteArray("SQLite format 3\0rest", 20) << int(Kind::Sqlite);
        QTest::newRow("Jet") << QByteArray("\0\1\0\0Standard Jet DB\0", 20) << int(Kind::Access);
        QTest::newRow("ACE") << QByteArray("\0\1\0\0Standard ACE DB\0", 20) << int(Kind::Access);
        // Starts like the SQLite header but differs in its version digit, so it is no database.
        QTest::newRow("text") << QByteArray("SQLite format 2 is no database") << int(Kind::Other);
    }
    void tellsDatabaseFilesByTheirFirstBytes() {
        QFETCH(QByteArray, content);
        QFETCH(int, kind);
        // The probe file goes in the fixture's folder, which is fresh for each test.
        const QString path = fixture_->folder() + QStringLiteral("/probe");
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QCOMPARE(int(db::databaseFileKind(path)), kind);
    }

    void tellsTheSampleFilesApart() {
        // The fixture's own database file must read as SQLite.
        QCOMPARE(db::databaseFileKind(fixture_->path()), db::DatabaseFileKind::Sqlite);
        const QString access = test::accessFixture(QStringLiteral("nwind.mdb"));
        // accessFixture gives an empty path when the Access samples are not present, and the check
        // is then skipped.
        if (access.isEmpty()) {
            QSKIP("no Access fixtures");
        }
        QCOMPARE(db::databaseFileKind(access), db::DatabaseFileKind::Access);
    }
};

TABRIX_TEST_CLASS(TestSqliteWrites)
#include "tst_sqlitewrites.moc"
