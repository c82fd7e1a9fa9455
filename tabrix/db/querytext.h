#pragma once

#include <QStringView>

namespace tabrix::db {

// Whether the statement only reads: a SELECT, VALUES or TABLE statement, or a WITH whose text
// names no INSERT, UPDATE, DELETE or MERGE. Such a statement can stand as a subquery, and
// running it again changes nothing.
bool isQuery(QStringView sql);
// A query that is the statement's only one: no ";" stands in it but at its end.
bool isSingleQuery(QStringView sql);

}  // namespace tabrix::db
