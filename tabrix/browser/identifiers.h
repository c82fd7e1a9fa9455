#pragma once

#include <QString>
#include <QStringList>

namespace tabrix::browser {

struct IdentifierStyle {
    bool brackets = false;      // [name] (Access, SQL Server) rather than "name"
    bool foldsToLower = false;  // the DBMS reads unquoted names in lower case (PostgreSQL)
};

IdentifierStyle identifierStyle(int kind, const QString& dbmsName);
// A name as the statements Tabrix builds write it: unchanged when it is a plain identifier,
// otherwise quoted in the DBMS's way with embedded quote characters doubled.
QString sqlName(const QString& name, const IdentifierStyle& style);
// A table name as the user typed it, as statements write it: a name that already is written
// as SQL writes names (qualified, main.Persons, or quoted, "Order Lines", [Order Lines]) is
// used as typed; a bare name is quoted where it needs it.
QString typedNameSql(const QString& typed, const IdentifierStyle& style);
// A table outside the default schema, as the table list shows it and statements write it:
// schema and name, each quoted where needed.
QString qualifiedSqlName(const QString& schema, const QString& name, const IdentifierStyle& style);
// The chosen-column entries as a statement writes them: an entry that is one of the table's
// column names is quoted where it needs it; anything else the user typed stays as typed.
QStringList sqlColumnEntries(const QStringList& entries, const QStringList& columnNames,
                             const IdentifierStyle& style);

}  // namespace tabrix::browser
