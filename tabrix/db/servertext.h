#pragma once

#include <QString>

#include <optional>

#include "db/column.h"

namespace tabrix::db {

// psqlODBC converts PostgreSQL dates and time stamps itself, and what its structures or its
// text cannot hold it turns into another date without a warning: 'infinity' becomes today or
// "0000-00-00", a date before Christ loses its era, the year 294276 becomes 0. The server's
// own text of them is exact. It writes a uuid in upper case, unlike the server's text of it.

// Whether a column of a PostgreSQL result is one whose values psqlODBC converts that way.
bool isConvertedDateColumn(const Column& column);
// A query whose result has such columns, rewritten to return those columns as the server's
// text and every other column as it was, in the same order and with the same rows:
//   select "c1", "c2"::text from (<query>) as q("c1", "c2")
// Nothing when no column needs it or the text is no query (a SELECT, WITH, VALUES or TABLE
// statement).
std::optional<QString> withDatesAsServerText(const QString& sql, const Columns& columns);

}  // namespace tabrix::db
