/*
 * Runs the probe against the sample database and checks that the column descriptors it yields
 * drive BuildAssignText and BuildUpdateText to the same fragments the window tests expect.
 * initTestCase opens one connection that every slot shares. probe wraps a column list with
 * probeStatement for the Orders table and executes it with row fetching turned off, so the tests
 * read only the result's columns.
 */
#include <QTest>

#include "db/connection.h"
#include "formcode/buildassign.h"
#include "formcode/buildupdate.h"
#include "formcode/probe.h"
#include "orderfragments.h"
#include "support/testenvironment.h"
#include "support/testregistry.h"

using namespace tabrix;

// The probe run on the sample database, whose Orders table the SQLite driver describes as
// 3, 200, 135, 3 and 5.
class TestProbe : public QObject {
    Q_OBJECT

    std::unique_ptr<db::Connection> connection_;

    // fetchRows false keeps execute from fetching rows, and the statement's Where 1=2 matches none
    // anyway; the columns are all the tests read.
    db::Result probe(const QString& columnList) {
        db::FetchOptions describeOnly;
        describeOnly.fetchRows = false;
        return connection_->execute(formcode::probeStatement(columnList, QStringLiteral("Orders")),
                                    describeOnly);
    }

private slots:
    void initTestCase() {
        db::DbError error;
        connection_ = db::Connection::open(
            QStringLiteral("Driver=SQLite3;Database=") + test::sampleDatabase(), &error);
        // A failed open stops the whole class here, since every later slot uses connection_.
        QVERIFY2(connection_, qPrintable(error.message));
    }

    void statementText() {
        QCOMPARE(
            formcode::probeStatement(QStringLiteral("O_No,Cust_Name"), QStringLiteral("Orders")),
            QStringLiteral("Select O_No,Cust_Name from Orders Where 1=2"));
        // An empty column list is not rejected when the text is built. It leaves a double space,
        // which the database then refuses, as emptyColumnListFails shows.
        QCOMPARE(formcode::probeStatement(QString(), QStringLiteral("Orders")),
                 QStringLiteral("Select  from Orders Where 1=2"));
    }

    void generatesTheOrdersForm() {
        const db::Result result = probe(QStringLiteral("O_No,Cust_Name,O_Date,Cust_Id,O_Amount"));
        // The result must still carry a rows object even with nothing fetched, because its columns
        // are read next.
        QVERIFY2(result.ok() && result.hasRows(), qPrintable(result.error.message));
        const formcode::FieldDescriptors fields =
            formcode::fieldDescriptorsFrom(result.rows->columns());
        const QString key = QStringLiteral("O_No");
        // The assign text is built without the grid option and the update text with it, matching
        // two of the four shared fixtures.
        QCOMPARE(formcode::BuildAssignText(QStringLiteral("Orders"), key, fields, false),
                 test::orders::assignExampleText());
        QCOMPARE(formcode::BuildUpdateText(QStringLiteral("Orders"), key, fields, true),
                 test::orders::updateGridExampleText());
    }

    void namesComeFromTheResult() {
        // The alias replaces the column name, showing that names come from the result and not from
        // the requested list. Positions count from 0.
        const db::Result result = probe(QStringLiteral("O_No AS Num,Cust_Name"));
        QVERIFY2(result.ok() && result.hasRows(), qPrintable(result.error.message));
        const formcode::FieldDescriptors fields =
            formcode::fieldDescriptorsFrom(result.rows->columns());
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields[0].position, 0);
        QCOMPARE(fields[0].name, QStringLiteral("Num"));
        QCOMPARE(fields[1].position, 1);
        QCOMPARE(fields[1].name, QStringLiteral("Cust_Name"));
    }

    void emptyColumnListFails() {
        const db::Result result = probe(QString());
        QVERIFY(!result.ok());
        QVERIFY(!result.error.message.isEmpty());
    }
};

TABRIX_TEST_CLASS(TestProbe)
#include "tst_probe.moc"
