#pragma once

// Internal to the data layer: reads the rows of a statement's current result into a RowSet a
// block of rows a fetch.

#include <vector>

#include "db/cellstore.h"

namespace tabrix::db::detail {

// Every column is bound, row by row, into one buffer that holds a block of rows, and the
// driver fills a whole block with each fetch: far fewer calls than a fetch a row. A value
// longer than its buffer is read again whole with SQLGetData where the driver lets a row of
// a block be read so (SQL_GD_BLOCK); where it does not (SQLite), a value that did not fit
// ends the reading with BlockReader::Step::CutValue, and the caller reads the result again a
// row at a time.
class BlockReader {
public:
    struct Options {
        DriverFamily family = DriverFamily::Standard;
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

    enum class Step { Rows, End, Failed, CutValue };
    // Fetches the next block into the row set.
    Step readBlock();

private:
    struct Slot {
        std::size_t offset = 0;  // of the value in a row
        std::size_t bytes = 0;
        std::size_t indicatorOffset = 0;
        SQLSMALLINT cType = 0;
    };
    bool storeRow(std::size_t row);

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
