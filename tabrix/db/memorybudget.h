#pragma once

#include <QString>

#include <cstddef>

namespace tabrix::db {

// How much memory the rows of one result may take before reading stops: half of what the
// machine has, or of what the process may use where it is held to less (its address-space or
// data limit), so that a huge result stops with its rows so far instead of ending the
// program. Decided once.
std::size_t machineMemoryBudget();

// "Stopped after 1200 rows: the result needs more memory than 64 KB".
QString memoryStopNotice(qsizetype rows, std::size_t budget);

}  // namespace tabrix::db
