#pragma once

#include <QString>
#include <QStringList>

#include "browser/reservedwords.h"
#include "db/dbms.h"

namespace tabrix::browser {

// How a DBMS quotes a name: "name", [name] or `name`.
enum class NameQuotes { DoubleQuotes, Brackets, Backticks };

struct IdentifierStyle {
    NameQuotes quotes = NameQuotes::DoubleQuotes;
    bool foldsToLower = false;  // the DBMS reads unquoted names in lower case (PostgreSQL)
    // The words the DBMS reserves; none given: the SQL standard's.
    ReservedWords reserved;
};

// How the connection quotes names, from its kind (0 Access, 1 any other DBMS, 2 SQL Server)
// and what its driver and server report: the identifier quote character
// (SQL_IDENTIFIER_QUOTE_CHAR), where the driver gives none the DBMS's name (SQL_DBMS_NAME), and
// the words it reserves (see reservedWords). Access and SQL Server take brackets, MySQL and
// MariaDB backticks, every other DBMS double quotes.
IdentifierStyle identifierStyle(int kind, const QString& dbmsName,
                                const QString& identifierQuote = {},
                                const QStringList& keywords = {});
IdentifierStyle identifierStyle(int kind, const db::SqlDialect& dialect);
// A name as the statements Tabrix builds write it: unchanged when it is a plain identifier
// that the DBMS does not reserve, otherwise quoted in the DBMS's way with embedded quote
// characters doubled. In backticks every name is quoted: MySQL reserves many more words than
// other DBMSes, and its own tools write every name so.
QString sqlName(const QString& name, const IdentifierStyle& style);
// A name always quoted in the DBMS's way, embedded quote characters doubled.
QString quotedName(const QString& name, const IdentifierStyle& style);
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
