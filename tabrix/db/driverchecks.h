#pragma once

// Internal to the data layer: how the values of a connection's results are read, decided by
// what its driver is seen to do. What a driver claims (a capability, a length) is only taken
// where a check that can fail has shown it.

#include "db/driverfamily.h"
#include "db/odbchandles.h"

namespace tabrix::db::detail {

struct ReadForms {
    // Text is asked for as UTF-8 (SQL_C_CHAR) rather than as UTF-16 (SQL_C_WCHAR).
    bool narrowTextIsUtf8 = false;
    // A value of any row of a fetched block can be read again whole with SQLSetPos and
    // SQLGetData, as SQL_GD_BLOCK claims.
    bool rereadsValuesOfABlock = false;
};

// Runs the checks on an open connection, each with a statement of its own.
ReadForms checkReadForms(SQLHDBC connection, DriverFamily family);

}  // namespace tabrix::db::detail
