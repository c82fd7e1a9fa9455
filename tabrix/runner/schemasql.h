#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "browser/catalog.h"
#include "db/dbms.h"

namespace tabrix::db {
class RowSet;
}

namespace tabrix::runner {

using db::Dbms;
using db::dbmsOf;

// The confirmations of the destructive commands.
inline const QString kDropObjectsQuestion =
    QStringLiteral("Are You Sure To Remove The selected  Table(s) Permenantly");
inline const QString kDropObjectsTitle = QStringLiteral("Dropping Table/Views Are You Sure !!!!");
inline const QString kEmptyTablesQuestion =
    QStringLiteral("Are You Sure To Empty The selected  Table(s) \r\nDeleting all records ..");
inline const QString kDropColumnsQuestion =
    QStringLiteral("Are You Sure To Remove The selected  Field(s) Permenantly");
inline const QString kDropColumnsTitle = QStringLiteral("Dropping Columns Are You Sure !!!!");

// What the confirmations call a listed object: "table", "view", or "query" for a saved
// query of Access.
QString objectKind(const browser::CatalogEntry& entry, Dbms dbms);
// A confirmation that names what it is about: the question, then each object with its
// kind ("table Customers"), the first dozen of them, then the database ("in shop on
// 127.0.0.1").
QString confirmationText(const QString& question, const QStringList& objects,
                         const QString& database);
// Why a command that changes tables leaves views alone: "The view v odd in shop on
// 127.0.0.1 is not a table: Empty Table empties tables only, so nothing was changed.", and
// how to drop one.
QString notATableMessage(const QStringList& views, const QString& database, const QString& command,
                         const QString& whatItDoes);

// A listed table or view as the drop and empty statements name it: always quoted as the
// connection quotes names. A name of another schema is already written as statements take it.
QString quotedObjectName(const browser::CatalogEntry& entry, const browser::IdentifierStyle& style);

// "Drop Table [name]"; a view is dropped with "Drop View" where the DBMS tells the two apart
// (Access drops its stored queries as tables).
QString dropObjectStatement(const browser::CatalogEntry& entry, Dbms dbms,
                            const browser::IdentifierStyle& style);
// "delete from [name]".
QString emptyTableStatement(const browser::CatalogEntry& entry,
                            const browser::IdentifierStyle& style);
// The status after dropping: "2 Statements Succssfull".
QString droppedStatus(int dropped);

// Dropping the chosen columns (names as statements write them) of a table: one statement
// with the columns joined by "," as Access and SQL Server read it, one statement repeating
// " Drop Column " for each column on other DBMSes, and one statement a column on SQLite,
// which drops one column at a time.
QStringList dropColumnStatements(const QString& tableSql, const QStringList& columnsSql, Dbms dbms);

// The types the add-column dialog offers, the first one chosen at first.
QStringList newColumnTypes();
// Whether the type is one of the numbers of that list, whose new column is filled with 0.
bool isNumericColumnType(const QString& type);
// The type as the DBMS reads it: PostgreSQL and MySQL have other names for the list's Access
// types, and SQLite a text type for "String(50)"; every other DBMS takes them (and any other
// text) as written.
QString columnTypeFor(const QString& type, Dbms dbms);
// The name a new column starts with: the current field's text up to and including its
// first "_", so that the new column takes the prefix of the table's fields; "" without one.
QString defaultFieldName(const QString& fieldText);
// "Alter Table T Add Column C  type".
QString addColumnStatement(const QString& tableSql, const QString& columnSql, const QString& type,
                           Dbms dbms);
// The update that fills the new column in every existing row: with 0 for a number and a
// blank for text. Nothing for a date or a Boolean, for which a blank is no value: the
// column stays NULL.
std::optional<QString> fillColumnStatement(const QString& tableSql, const QString& columnSql,
                                           const QString& type);

// The statement that shows the definition of a table or view in the grid: a help procedure
// on SQL Server, and MySQL's own SHOW COLUMNS and SHOW CREATE VIEW; on other DBMSes the
// columns of a table (name, type, size, nullable, default, key) or the SQL that defines a
// view, read from the DBMS's catalogue; "" on Access, which has no such catalogue. tableSql is
// the name as statements write it.
QString definitionStatement(const browser::CatalogEntry& entry, const QString& tableSql, Dbms dbms);

// The lines of a view's definition, to show one a row as a help procedure does: the
// definition's own lines, or for a definition written on one line, that line broken before
// each clause (FROM, WHERE, JOIN, ORDER BY, ...) that stands outside quotes and brackets.
QStringList definitionLines(const QString& definition);
// The rows of a definition's statement turned into one row a line of its text, in a column
// "Text".
std::shared_ptr<db::RowSet> definitionLineRows(const db::RowSet& definition);

// Whether a statement may change the list of tables and views: it begins, after blanks and
// comments, with CREATE, DROP, ALTER or RENAME.
bool changesSchema(const QString& statement);

// A text as a SQL string literal.
QString sqlText(const QString& text);

}  // namespace tabrix::runner
