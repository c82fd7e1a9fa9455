#include <QTest>

#include "db/connection.h"
#include "db/transaction.h"
#include "support/postgresfixture.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"

using namespace tabrix;

namespace {

const QString kSchema = QStringLiteral("CREATE TABLE t (n integer CHECK (n > 0));");

}  // namespace

// Statements written as one unit, on SQLite and on a PostgreSQL server.
class TestTransaction : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SqliteFixture> sqlite_;
    std::unique_ptr<test::PostgresFixture> postgres_;
    std::unique_ptr<db::Connection> connection_;

    // The values of t as another connection sees them, in order.
    QString stored() const {
        const QString query = QStringLiteral("SELECT n FROM t ORDER BY n;");
        const QString text = sqlite_ ? sqlite_->run(query) : postgres_->run(query);
        return text.trimmed().split(QLatin1Char('\n')).join(QLatin1Char(' '));
    }

    bool run(const QString& sql) { return connection_->execute(sql).ok(); }

    // Each test runs once on each DBMS; init() opens the one its row names.
    static void dbmsRows() {
        QTest::addColumn<QString>("dbms");
        QTest::newRow("SQLite") << QStringLiteral("SQLite");
        QTest::newRow("PostgreSQL") << QStringLiteral("PostgreSQL");
    }

private slots:
    void init() {
        sqlite_.reset();
        postgres_.reset();
        QString connectionString;
        if (QByteArrayView(QTest::currentDataTag()) == "SQLite") {
            sqlite_ = std::make_unique<test::SqliteFixture>(kSchema);
            connectionString = sqlite_->connectionString();
        } else {
            postgres_ = std::make_unique<test::PostgresFixture>(kSchema);
            if (!postgres_->isAvailable()) {
                QSKIP(qPrintable(postgres_->unavailableReason()));
            }
            QVERIFY(postgres_->isValid());
            connectionString = postgres_->connectionString();
        }
        db::DbError error;
        connection_ = db::Connection::open(connectionString, &error);
        QVERIFY2(connection_, qPrintable(error.message));
    }
    void cleanup() { connection_.reset(); }

    void commitsOnlyWhenTold_data() { dbmsRows(); }
    void commitsOnlyWhenTold() {
        {
            db::Transaction transaction(*connection_);
            QVERIFY(transaction.isActive());
            QVERIFY(run(QStringLiteral("INSERT INTO t VALUES (1)")));
            QVERIFY(transaction.commit());
            QVERIFY(run(QStringLiteral("INSERT INTO t VALUES (2)")));
            QVERIFY(transaction.rollback());
            QVERIFY(run(QStringLiteral("INSERT INTO t VALUES (3)")));
            QCOMPARE(stored(), QStringLiteral("1"));
        }
        // What was not committed went with the transaction; from now on each statement counts.
        QCOMPARE(stored(), QStringLiteral("1"));
        QVERIFY(run(QStringLiteral("INSERT INTO t VALUES (4)")));
        QCOMPARE(stored(), QStringLiteral("1 4"));
    }

    // What the import relies on where the data layer says a refusal spares the transaction.
    void aRefusedStatementCostsOnlyItself_data() { dbmsRows(); }
    void aRefusedStatementCostsOnlyItself() {
        QFETCH(QString, dbms);
        const bool spares = db::Transaction::refusalSparesTransaction(*connection_);
        QCOMPARE(spares, dbms == QLatin1String("SQLite"));
        if (!spares) {
            return;
        }
        db::Transaction transaction(*connection_);
        QVERIFY(run(QStringLiteral("INSERT INTO t VALUES (1)")));
        QVERIFY(!run(QStringLiteral("INSERT INTO t VALUES (2), (-1)")));
        QVERIFY(run(QStringLiteral("INSERT INTO t VALUES (3)")));
        QVERIFY2(transaction.commit(), qPrintable(transaction.error().message));
        QCOMPARE(stored(), QStringLiteral("1 3"));
    }
};

TABRIX_TEST_CLASS(TestTransaction)
#include "tst_transaction.moc"
