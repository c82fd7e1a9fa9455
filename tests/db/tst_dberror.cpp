/*
 * Checks DbError::isLoginRefused against pairs of SQLSTATE and driver message. The rows expect a
 * yes for states 28000 and 28P01 with any text. For 08001 they expect a yes only when the message
 * tells of a refused or missing password. The same words under another state, or with no state at
 * all, count as no.
 */
#include <QTest>

#include "db/dberror.h"
#include "support/testregistry.h"

using namespace tabrix;

// What the program reads from a driver's error: whether the login was refused.
class TestDbError : public QObject {
    Q_OBJECT

private slots:
    void recognisesARefusedLogin_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("refused");
        // 28000 is the standard SQLSTATE for an invalid authorization, so the message text plays
        // no part.
        QTest::newRow("invalid authorization") << "28000"
                                               << "Login failed for user 'me'." << true;
        QTest::newRow("invalid password, any text") << "28P01"
                                                    << "refused" << true;
        QTest::newRow("PostgreSQL: wrong password")
            << "08001"
            << "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password "
               "authentication failed for user \"me\""
            << true;
        QTest::newRow("PostgreSQL: no password given")
            << "08001"
            << "connection to server at \"127.0.0.1\", port 5432 failed: fe_sendauth: no "
               "password supplied"
            << true;
        QTest::newRow("PostgreSQL: LDAP password refused")
            << "08001"
            << "FATAL:  LDAP authentication failed for user \"me\"" << true;
        // 08001 alone is not enough: here the server was never reached.
        QTest::newRow("server not running")
            << "08001"
            << "connection to server at \"127.0.0.1\", port 5432 failed: Connection refused\n"
               "\tIs the server running on that host and accepting TCP/IP connections?"
            << false;
        QTest::newRow("could not connect")
            << "08001"
            << "could not connect to server: Connection refused" << false;
        QTest::newRow("no such database") << "08001"
                                          << "FATAL:  database \"shop\" does not exist" << false;
        // The message says authentication failed, yet peer authentication checks no password, so
        // this is not a refused login.
        QTest::newRow("peer authentication, which takes no password")
            << "08001"
            << "FATAL:  Peer authentication failed for user \"me\"" << false;
        QTest::newRow("08001 from another driver") << "08001"
                                                   << "Unable to connect." << false;
        // The PostgreSQL wording under HY000 is not taken as a refused login.
        QTest::newRow("the words under another state") << "HY000"
                                                       << "password authentication failed" << false;
        QTest::newRow("no state") << ""
                                  << "password authentication failed" << false;
    }
    void recognisesARefusedLogin() {
        QFETCH(QString, state);
        QFETCH(QString, message);
        QFETCH(bool, refused);
        // make builds the error from the row's state and message before the question is asked.
        QCOMPARE(db::DbError::make(state, message).isLoginRefused(), refused);
    }
};

TABRIX_TEST_CLASS(TestDbError)
#include "tst_dberror.moc"
