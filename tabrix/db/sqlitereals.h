#pragma once

// SQLite's ODBC driver gives a REAL as SQLite's text of it, 15 significant digits, which tell no
// double apart: 0.30000000000000004 comes as 0.3. The REALs of a result read that way are read
// again through a second query that gives each as the digits of its double.

#include <sql.h>

#include <vector>

#include "db/rowset.h"

namespace tabrix::db {

class Canceller;

namespace detail {

// Puts the doubles SQLite holds in place of the REALs read of the query's result, in the columns
// marked. False, with the rows as they were read or partly mended, when the second reading
// does not match the first row for row (the rows changed meanwhile) or SQLite will not run it:
// the result is then to be read exactly in another way.
bool readSqliteRealsAgain(SQLHDBC connection, const QString& sql, RowSet& rows,
                          const std::vector<bool>& realColumns, Canceller* canceller);

}  // namespace detail

}  // namespace tabrix::db
