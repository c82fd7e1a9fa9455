#include "db/transaction.h"

#include "db/connection.h"
#include "db/odbchandles.h"

namespace tabrix::db {

namespace {

SQLRETURN setAutocommit(SQLHDBC connection, bool on) {
    return SQLSetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT,
                             reinterpret_cast<SQLPOINTER>(
                                 static_cast<SQLULEN>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
                             SQL_IS_UINTEGER);
}

}  // namespace

Transaction::Transaction(const Connection& connection) : connection_(connection) {
    if (SQL_SUCCEEDED(setAutocommit(connection_.handle(), false))) {
        open_ = true;
    } else {
        error_ = detail::diagnostics(SQL_HANDLE_DBC, connection_.handle());
        if (!error_.isError()) {
            error_ = DbError::make(QStringLiteral("HYC00"),
                                   QStringLiteral("The driver cannot run a transaction."));
        }
    }
}

Transaction::~Transaction() {
    end(false);
}

bool Transaction::commit() {
    if (!open_) {
        return false;
    }
    end(true);
    return !error_.isError();
}

void Transaction::end(bool keep) {
    if (!open_) {
        return;
    }
    open_ = false;
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, connection_.handle(),
                                    static_cast<SQLSMALLINT>(keep ? SQL_COMMIT : SQL_ROLLBACK));
    if (!SQL_SUCCEEDED(rc)) {
        error_ = detail::diagnostics(SQL_HANDLE_DBC, connection_.handle());
        if (!error_.isError()) {
            error_ = DbError::make(QStringLiteral("HY000"),
                                   QStringLiteral("The transaction could not be ended."));
        }
        if (keep) {
            // What did not commit must not linger for the next statement to commit.
            SQLEndTran(SQL_HANDLE_DBC, connection_.handle(), SQL_ROLLBACK);
        }
    }
    setAutocommit(connection_.handle(), true);
}

}  // namespace tabrix::db
