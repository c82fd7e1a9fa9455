#include "db/transaction.h"

#include "db/connection.h"

namespace tabrix::db {

namespace {

bool setAutocommit(SQLHDBC handle, SQLULEN mode) {
    return SQL_SUCCEEDED(
        SQLSetConnectAttr(handle, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(mode), 0));
}

}  // namespace

Transaction::Transaction(const Connection& connection) : connection_(connection) {
    if (!connection_.isOpen()) {
        error_ = DbError::fromTabrix(QStringLiteral("The connection is not open."));
        return;
    }
    active_ = setAutocommit(connection_.handle(), SQL_AUTOCOMMIT_OFF);
    if (!active_) {
        error_ = detail::diagnostics(SQL_HANDLE_DBC, connection_.handle());
    }
}

Transaction::~Transaction() {
    if (active_) {
        end(SQL_ROLLBACK);
        setAutocommit(connection_.handle(), SQL_AUTOCOMMIT_ON);
    }
}

bool Transaction::end(short completion) {
    if (!active_) {
        return false;
    }
    if (SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, connection_.handle(), completion))) {
        return true;
    }
    error_ = detail::diagnostics(SQL_HANDLE_DBC, connection_.handle());
    if (!error_.isError()) {
        error_ = DbError::make(QStringLiteral("HY000"),
                               QStringLiteral("The driver could not end the transaction."));
    }
    return false;
}

bool Transaction::commit() {
    return end(SQL_COMMIT);
}

bool Transaction::rollback() {
    return end(SQL_ROLLBACK);
}

bool Transaction::refusalSparesTransaction(const Connection& connection) {
    return connection.family() == DriverFamily::Sqlite;
}

}  // namespace tabrix::db
