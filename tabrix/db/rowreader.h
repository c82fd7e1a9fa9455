#pragma once

// Internal to the data layer: reads the rows of a statement's current result into a RowSet,
// one row a fetch.

#include <vector>

#include "db/cellstore.h"

namespace tabrix::db::detail {

// Values of fixed size (numbers, dates) are bound to buffers when the driver lets unbound
// columns be read in any order, and so is short text when the driver also lets bound columns
// be read again. Other values, and a bound text that did not fit its buffer, are read with
// SQLGetData, in as many pieces as they need, so that they always arrive whole; a bound text
// read again must be as long as the driver said and begin as its buffer did.
class RowReader {
public:
    struct Options {
        bool bindFixedColumns = false;
        bool bindShortText = false;
        ValueForms values;
    };
    RowReader(SQLHSTMT statement, RowSet& rows, Options options);
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // Adds the row the cursor stands on; false when a value could not be read.
    bool readRow();
    // Why the reading failed where the driver reported no failure of its own; "" otherwise.
    const QString& failure() const { return cells_.failure(); }

private:
    bool readUnbound(int column);
    bool readBoundText(int column);

    SQLHSTMT statement_;
    CellStore cells_;
    struct BoundText {
        std::vector<char> buffer;
        SQLLEN indicator = 0;
    };
    std::vector<FixedValue> bound_;
    std::vector<BoundText> boundText_;
    std::vector<bool> isBound_;
};

}  // namespace tabrix::db::detail
