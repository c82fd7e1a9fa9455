#pragma once

#include <QString>

#include <optional>

#include "db/column.h"

namespace tabrix::db {

// psqlODBC converts PostgreSQL dates and time stamps itself, and what its structures or its
// text cannot hold it turns into another date without a warning: 'infinity' becomes today or
// "0000-00-00", a date before Christ loses its era, the year 294276 becomes 0. It reads money
// as a double, which rounds its 19 digits, or as text in the server's currency format, and it
// writes a uuid in capitals where the server writes small letters. The server's own text of a
// date and of a uuid, and its numeric of money, are exact.

// What a column of a PostgreSQL result is cast to so that its values come exact: "::text" for
// a date, a time stamp or a uuid, "::numeric" for money (see Statement::describeColumns());
// "" for any other column.
QString serverCastOf(const Column& column);
// A query whose result has such columns, rewritten to return those columns cast and every
// other column as it was, in the same order and with the same rows:
//   select "c1", "c2"::text from (<query>) as q("c1", "c2")
// Nothing when no column needs it or the text is no query (a SELECT, WITH, VALUES or TABLE
// statement).
std::optional<QString> withServerValues(const QString& sql, const Columns& columns);

}  // namespace tabrix::db
