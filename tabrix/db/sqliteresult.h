#pragma once

// SQLite's ODBC driver hands out every value as text, and loses on the way what the text does
// not say: a BLOB comes as the text X'00FF', like the text 'X''00FF''' does; a text ends at
// its first NUL byte; in a column of no declared type (or one declared BLOB), and in a
// computed column, 7 and '7' look alike; 'Inf' is both a REAL and a text. It also shortens a
// column name holding a dot to what follows its last dot ("a.b" becomes "b").
//
// Where a result may hold such values, its query is run again rewritten so that SQLite tells
// each value's storage class and bytes (see exactQuery()); where names may be shortened, they
// are read from SQLite's catalogue of a view of the query.

#include <QList>
#include <QString>
#include <QStringList>

#include "db/column.h"

namespace tabrix::db {

// Whether the column's values may be of any storage class, by its declared type (see
// sqlitecolumns.h): SQLite keeps a value of a column declared BLOB or without a type as it
// was given, and a computed column's as it comes. A column of another type holds text (as
// text or a BLOB) or numbers (as numbers, text that is no number, or a BLOB), which the
// driver's text tells apart.
bool holdsAnyStorageClass(const Column& column);

// The query rewritten to give each value of its result as one text: its storage class in one
// letter and the value ("i" and the integer, "r" and the REAL's 17 significant digits, "t" and
// the text's bytes in hexadecimal, "b" and the BLOB's bytes in hexadecimal), NULL as NULL:
//   with q(c1, c2) as (<query>) select case typeof(c1) when ... end, ... from q
QString exactQuery(const QString& sql, int columnCount);
// A query of the bytes SQLite holds of the values of those columns (0-based) of the query's
// result, a sum a column (NULL for none): more than the driver gave when a text held a NUL.
QString lengthsQuery(const QString& sql, int columnCount, const QList<int>& columns);

// A query of the REALs of those columns (0-based) of the query's result, each as the 21
// significant digits that tell its double, another value as NULL.
QString realsQuery(const QString& sql, int columnCount, const QList<int>& columns);

// The driver's name for a column SQLite calls `name`.
QString shortenedName(const QString& name);
// A view of the query, whose columns SQLite's catalogue (pragma_table_info) names as SQLite
// names the result's columns, and the statements that make, read and drop it.
QString namesViewStatement(const QString& sql);
QString namesViewColumnsStatement();
QString dropNamesViewStatement();
// The result's column names: each driver's name replaced by the view's name of that column
// where the driver's is that name shortened. A view makes the names of a result unique with a
// suffix (a second "x" is "x:1"), which is taken off again.
QStringList namesFromView(const QStringList& driverNames, const QStringList& viewNames);
// A query of each table's columns: the table's place in the list, the column's name and its
// declared type, a row a column.
QString declaredColumnsQuery(const QStringList& tables);

}  // namespace tabrix::db
