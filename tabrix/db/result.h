#pragma once

#include <QList>

#include <functional>
#include <memory>

#include "db/dberror.h"
#include "db/rowset.h"

namespace tabrix::db {

class Canceller;

struct FetchOptions {
    // False: describe the columns of a row-returning result but read none of its rows.
    bool fetchRows = true;
    // Called every progressInterval rows while rows are read.
    std::function<void(qsizetype rowsRead)> progress;
    qsizetype progressInterval = 10000;
    // Stops the statement when cancelled, from any thread; none when null.
    std::shared_ptr<Canceller> canceller;
};

// Everything one execution gave back: the rows of each row-returning result, the count of
// rows changed, or the error that stopped it.
struct Result {
    DbError error;
    std::shared_ptr<const RowSet> rows;  // the first result that returned rows; null if none
    QList<std::shared_ptr<const RowSet>> moreRows;  // the row-returning results after it
    qint64 rowsAffected = -1;  // of the first result without rows; -1 when unknown

    bool ok() const { return !error.isError(); }
    bool hasRows() const { return rows != nullptr; }
};

}  // namespace tabrix::db
