/*
 * Holds the three ODBC handles of one connection. connect allocates them in order, and the
 * destructor frees those that are set: statement first, then disconnect, then environment last.
 */
#include "plainodbc.h"

namespace tabrix::bench {

PlainOdbc::~PlainOdbc() {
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

bool PlainOdbc::connect(const QString& connectionString) {
    // The ODBC version must be set on the environment before a connection handle is allocated from
    // it.
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment);
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                  0);
    SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection);
    QByteArray text = connectionString.toUtf8();
    if (!SQL_SUCCEEDED(SQLDriverConnect(connection, nullptr,
                                        reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr,
                                        0, nullptr, SQL_DRIVER_NOPROMPT))) {
        // The handles allocated so far are left for the destructor to free.
        return false;
    }
    SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement);
    return true;
}

}  // namespace tabrix::bench
