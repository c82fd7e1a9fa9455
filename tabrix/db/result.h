#pragma once

#include <QList>

#include <functional>
#include <memory>

#include "db/dberror.h"
#include "db/memorybudget.h"
#include "db/rowset.h"

namespace tabrix::db {

class Canceller;

// Which reader reads a result's rows. Tests and benchmarks choose one to prove or measure it;
// everything else reads the fastest way the driver allows.
enum class ReadPath {
    Fastest,
    // A row a fetch.
    Rows,
    // Blocks of rows whatever the columns: a value that did not fit is read again where the
    // driver was seen to read a row of a block again, and otherwise the query is read again a
    // row at a time.
    Blocks,
    // Blocks, reading a value again wherever the driver claims it can (SQL_GD_BLOCK).
    BlocksAsClaimed
};

struct FetchOptions {
    // False: describe the columns of a row-returning result but read none of its rows.
    bool fetchRows = true;
    // Called every progressInterval rows while rows are read.
    std::function<void(qsizetype rowsRead)> progress;
    qsizetype progressInterval = 10000;
    // Stops the statement when cancelled, from any thread; none when null.
    std::shared_ptr<Canceller> canceller;
    // Bytes the rows of a result may take: reading stops there, keeping the rows read, with
    // a notice in the result. 0 sets no limit.
    std::size_t memoryBudget = machineMemoryBudget();
    ReadPath readPath = ReadPath::Fastest;
};

// Everything one execution gave back: the rows of each row-returning result, the count of
// rows changed, or the error that stopped it.
struct Result {
    DbError error;
    std::shared_ptr<const RowSet> rows;  // the first result that returned rows; null if none
    QList<std::shared_ptr<const RowSet>> moreRows;  // the row-returning results after it
    qint64 rowsAffected = -1;  // of the first result without rows; -1 when unknown
    // Why rows were left unread although the statement succeeded ("Stopped after 1200 rows:
    // the result needs more memory than 64 KB"); "" when every row was read.
    QString notice;

    bool ok() const { return !error.isError(); }
    bool hasRows() const { return rows != nullptr; }
};

}  // namespace tabrix::db
