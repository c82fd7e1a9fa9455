#include <QTest>

#include "db/connection.h"
#include "support/postgresfixture.h"
#include "support/testmain.h"

using namespace tabrix;

// The PostgreSQL test plumbing end to end: a database made by psql, read through the data
// layer and the PostgreSQL ODBC driver.
class TestPostgres : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PostgresFixture> fixture_;

private slots:
    void initTestCase() {
        fixture_ = std::make_unique<test::PostgresFixture>(
            QStringLiteral("CREATE TABLE items (id integer, name text, note text);"
                           "INSERT INTO items VALUES (1, 'Zoë 中文 😀', NULL), (2, 'plain', ''),"
                           " (-2147483648, 'Ærø', 'x');"));
        if (!fixture_->isAvailable()) {
            QSKIP(qPrintable(fixture_->unavailableReason()));
        }
        QVERIFY(fixture_->isValid());
    }

    void readsWhatPsqlShows() {
        db::DbError error;
        const auto connection = db::Connection::open(fixture_->connectionString(), &error);
        QVERIFY2(connection, qPrintable(error.message));
        const db::Result result =
            connection->execute(QStringLiteral("select id, name, note from items order by id"));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QVERIFY(result.hasRows());

        const db::RowSet& rows = *result.rows;
        QStringList read;
        for (qsizetype row = 0; row < rows.rowCount(); ++row) {
            QCOMPARE(rows.value(row, 0).typeId(), QMetaType::LongLong);
            const QVariant note = rows.value(row, 2);
            read << QString::number(rows.value(row, 0).toLongLong()) + QLatin1Char('|') +
                        rows.value(row, 1).toString() + QLatin1Char('|') +
                        (note.isValid() ? QLatin1Char('[') + note.toString() + QLatin1Char(']')
                                        : QStringLiteral("NULL"));
        }
        const QString shown = fixture_->run(
            QStringLiteral("select id || '|' || name || '|' || coalesce('[' || note || ']', 'NULL')"
                           " from items order by id"));
        QCOMPARE(read.join(QLatin1Char('\n')) + QLatin1Char('\n'), shown);
    }

    void refusesALoginWithoutThePassword() {
        db::DbError error;
        QVERIFY(!db::Connection::open(fixture_->connectionStringWithoutPassword(), &error));
        QVERIFY(error.isError());
    }
};

TABRIX_TEST_MAIN(TestPostgres)
#include "tst_postgres.moc"
