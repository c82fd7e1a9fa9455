#include "minimalwriter.h"

#include "benchsupport.h"

#include <QElapsedTimer>

#include <sql.h>
#include <sqlext.h>

namespace tabrix::bench {

namespace {

struct Handles {
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
    SQLHSTMT statement = SQL_NULL_HSTMT;
    ~Handles() {
        if (statement != SQL_NULL_HSTMT) {
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
        }
        if (connection != SQL_NULL_HDBC) {
            SQLDisconnect(connection);
            SQLFreeHandle(SQL_HANDLE_DBC, connection);
        }
        if (environment != SQL_NULL_HENV) {
            SQLFreeHandle(SQL_HANDLE_ENV, environment);
        }
    }
};

}  // namespace

double minimalWriterSeconds(const QString& connectionString, const QByteArrayList& statements,
                            double* processorSeconds) {
    Handles handles;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handles.environment);
    SQLSetEnvAttr(handles.environment, SQL_ATTR_ODBC_VERSION,
                  reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, handles.environment, &handles.connection);
    QByteArray text = connectionString.toUtf8();
    if (!SQL_SUCCEEDED(SQLDriverConnect(handles.connection, nullptr,
                                        reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr,
                                        0, nullptr, SQL_DRIVER_NOPROMPT))) {
        return -1;
    }
    SQLSetConnectAttr(handles.connection, SQL_ATTR_AUTOCOMMIT,
                      reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    SQLAllocHandle(SQL_HANDLE_STMT, handles.connection, &handles.statement);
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
        SQLFreeStmt(handles.statement, SQL_CLOSE);
    }
    if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, handles.connection, SQL_COMMIT))) {
        return -1;
    }
    *processorSeconds = bench::processorSeconds() - processorBefore;
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace tabrix::bench
