#pragma once

// Internal to the data layer: the columns of a SQLite query as SQLite knows them, where its
// driver describes them otherwise (see sqliteresult.h).

#include <optional>

#include "db/column.h"

namespace tabrix::db {

class Connection;

namespace detail {

// The columns of the query's result with SQLite's own names and each column's declared type
// (Column::typeName) as the catalogue of its table gives it: "" for a computed column and one
// the catalogue does not name, and a column declared without a type described as
// AdoType::Variant. Nothing when the query cannot be prepared.
std::optional<Columns> sqliteResultColumns(const Connection& connection, const QString& sql);

}  // namespace detail

}  // namespace tabrix::db
