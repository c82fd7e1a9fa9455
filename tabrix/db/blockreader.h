#pragma once

// Internal to the data layer: reads the rows of a statement's current result into a RowSet a
// block of rows a fetch.

#include <vector>

#include "db/cellstore.h"

namespace tabrix::db::detail {

// Every column is bound, row by row, into one buffer that holds a block of rows, and the
// driver fills a whole block with each fetch: far fewer calls than a fetch a row. A value
// longer than its buffer is read again whole with SQLSetPos and SQLGetData where the driver
// was seen to read a row of a block so (see driverchecks.h); where it was not (SQLite,
// MariaDB), a value that did not fit ends the reading with BlockReader::Step::CutValue, and
// the caller reads the result again a row at a time. A value read again must be the one the
// block held: its length and its first bytes are compared.
class BlockReader {
public:
    struct Options {
        ValueForms values;
        // The driver reads a value of any row of a block again with SQLSetPos and SQLGetData.
        bool readsValuesOfABlock = false;
    };
    // Whether a result of these columns can be read in blocks: the values of unknown or long
    // length must be readable again, unless the driver has no such values to give.
    static bool suits(const Columns& columns, const Options& options);

    BlockReader(SQLHSTMT statement, RowSet& rows, Options options);
    ~BlockReader();
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    // False when the driver would not bind the columns or take blocks.
    bool isReady() const { return ready_; }

    // CutValue: a value did not fit and may not be read again. Reread: a value read again
    // was not the one the block held.
    enum class Step { Rows, End, Failed, CutValue, Reread };
    // Fetches the next block into the row set.
    Step readBlock();
    // Why the reading failed where the driver reported no failure of its own; "" otherwise.
    const QString& failure() const { return cells_.failure(); }

private:
    struct Slot {
        std::size_t offset = 0;  // of the value in a row
        std::size_t bytes = 0;
        std::size_t indicatorOffset = 0;
        SQLSMALLINT cType = 0;
    };
    Step storeRow(std::size_t row);
    Step readAgain(std::size_t row, int column, QByteArrayView bound, SQLLEN indicator);

    SQLHSTMT statement_;
    CellStore cells_;
    Options options_;
    std::vector<Slot> slots_;
    std::size_t rowBytes_ = 0;
    std::size_t blockRows_ = 0;
    std::vector<char> buffer_;
    std::vector<SQLUSMALLINT> rowStatus_;
    SQLULEN rowsFetched_ = 0;
    bool ready_ = false;
};

}  // namespace tabrix::db::detail
