#pragma once

#include "db/dberror.h"

namespace tabrix::db {

class Connection;

// Statements run on the connection while it lives make one transaction: they all stay when
// commit() succeeds, and none does otherwise. The connection commits each statement on its
// own again afterwards.
class Transaction {
public:
    // A driver that cannot leave autocommit leaves error() set.
    explicit Transaction(const Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    const DbError& error() const { return error_; }
    bool commit();

private:
    void end(bool keep);

    const Connection& connection_;
    bool open_ = false;
    DbError error_;
};

}  // namespace tabrix::db
