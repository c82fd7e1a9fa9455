#pragma once

#include <QString>
#include <QStringList>

#include "db/column.h"

namespace tabrix::runner {

// The rows a copy takes of a table: the first 10, with "top" where the DBMS reads it
// (Access, SQL Server: kinds 0 and 2) and "limit" elsewhere.
QString firstRowsStatement(const QString& tableSql, int kind);

// A name as a SQLite statement writes it: quoted where it is no plain identifier or one of
// SQLite's keywords.
QString sqliteName(const QString& name);
// The SQLite column type for a column: the storage classes INTEGER, REAL, NUMERIC, TEXT and
// BLOB, and for dates and Booleans the declared types DATE, TIME, DATETIME and BOOLEAN, which
// SQLite stores as numbers or text and the SQLite driver reads back as dates and Booleans.
// A decimal of more digits than a double holds is TEXT, since a NUMERIC column would keep only
// 15 of them; so is an unsigned 64-bit integer, beyond SQLite's largest. "" for a type it has no
// name for: the column takes values as given.
QString sqliteColumnType(const db::Column& column);
QString createTableStatement(const QString& table, const db::Columns& columns);
// An insert of one row, its values given as parameters.
QString insertRowStatement(const QString& table, const db::Columns& columns);
// The names of the columns of a table in the target, none when it has no such table.
QString targetColumnsStatement(const QString& table);
// Whether the target's table has the same columns as those copied, in any order, their
// names compared as SQLite compares them (ASCII letters in either case).
bool sameColumns(const QStringList& targetColumns, const db::Columns& copied);

// The status at the end of a copy: "2 Tables and 13 Rows Copied to target.db", then the
// selected tables above the current one, which the copy does not take ("; not copied, as
// they stand above the current table: A, B"), the tables that could not be copied ("; failed:
// C"), and the NaN values SQLite could not keep ("; 2 NaN values written as NULL").
QString copiedStatus(int tables, qsizetype rows, const QString& target,
                     const QStringList& notCopied = {}, qsizetype writtenAsNull = 0,
                     const QStringList& failed = {});

}  // namespace tabrix::runner
