#pragma once

#include <vector>

namespace tabrix::db {
class RowSet;
}

namespace tabrix::runner {

// The rows of the set in ascending order of one column: NULLs first, then numbers by value,
// then dates and times in time order, then text without regard to case, then binary data.
// Rows that compare equal keep the row set's own order, so sorting again by the same column
// gives the same order. Empty for a column the set does not have.
std::vector<int> ascendingRows(const db::RowSet& rows, int column);
// The same order backwards (NULLs last), where rows that compare equal still keep the row
// set's own order.
std::vector<int> descendingRows(const db::RowSet& rows, int column);

}  // namespace tabrix::runner
