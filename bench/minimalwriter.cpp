/*
 * Times sending a list of SQL texts through straight ODBC in one transaction. Autocommit is turned
 * off before the timer starts, each statement runs on the one handle, and SQLEndTran commits them
 * all.
 */
#include "minimalwriter.h"

#include "benchsupport.h"
#include "plainodbc.h"

#include <QElapsedTimer>

namespace tabrix::bench {

double minimalWriterSeconds(const QString& connectionString, const QByteArrayList& statements,
                            double* processorSeconds) {
    PlainOdbc handles;
    if (!handles.connect(connectionString)) {
        return -1;
    }
    SQLSetConnectAttr(handles.connection, SQL_ATTR_AUTOCOMMIT,
                      reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    const double processorBefore = bench::processorSeconds();
    QElapsedTimer timer;
    timer.start();
    for (const QByteArray& statement : statements) {
        if (!SQL_SUCCEEDED(
                SQLExecDirect(handles.statement,
                              reinterpret_cast<SQLCHAR*>(const_cast<char*>(statement.constData())),
                              static_cast<SQLINTEGER>(statement.size())))) {
            return -1;
        }
        // Closing any result lets the same handle run the next statement. The length is passed
        // explicitly, so the text needs no terminating null.
        SQLFreeStmt(handles.statement, SQL_CLOSE);
    }
    if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, handles.connection, SQL_COMMIT))) {
        return -1;
    }
    *processorSeconds = bench::processorSeconds() - processorBefore;
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace tabrix::bench
