#pragma once

#include "db/dberror.h"

namespace tabrix::db {

class Connection;

// Statements of one connection written as one unit: while a Transaction lives the connection
// does not commit each statement on its own. commit() and rollback() end the unit, and the
// next statement begins another. Whatever is not committed when it goes is rolled back, and
// the connection commits every statement again.
class Transaction {
public:
    explicit Transaction(const Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // False when the connection would not leave its autocommit (see error()).
    bool isActive() const { return active_; }
    const DbError& error() const { return error_; }

    bool commit();
    bool rollback();

    // Whether a statement the DBMS refuses inside a transaction undoes only itself, leaving
    // the work before it to be committed (SQLite). Elsewhere a refusal may spoil the whole
    // transaction (PostgreSQL), or the driver may roll it back.
    static bool refusalSparesTransaction(const Connection& connection);

private:
    bool end(short completion);

    const Connection& connection_;
    bool active_ = false;
    DbError error_;
};

}  // namespace tabrix::db
