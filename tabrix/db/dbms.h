#pragma once

#include <QString>
#include <QStringList>

namespace tabrix::db {

// The DBMS behind a connection, as far as the SQL Tabrix writes differs between them.
enum class Dbms { Access, SqlServer, Sqlite, Postgres, MySql, Other };

// From the connection kind (0 Access, 1 any other DBMS, 2 SQL Server) and the DBMS's own name
// as the driver reports it (SQL_DBMS_NAME).
Dbms dbmsOf(int kind, const QString& dbmsName);

// How a quoted text reads a backslash: as itself, as SQL has it, or as the start of an escape,
// as MySQL and MariaDB read it unless their sql_mode holds NO_BACKSLASH_ESCAPES.
enum class Backslash { Plain, Escape };

// Whether a MySQL or MariaDB session of that sql_mode reads a backslash as an escape.
Backslash backslashOfSqlMode(const QString& sqlMode);

// What the driver and the server of an open connection tell of the SQL they read.
struct SqlDialect {
    QString dbmsName;         // SQL_DBMS_NAME
    QString identifierQuote;  // SQL_IDENTIFIER_QUOTE_CHAR; "" when the driver quotes no names
    // How the session reads a backslash in a quoted text, followed as its sql_mode changes.
    Backslash backslash = Backslash::Plain;
    // The words the DBMS reserves as its driver (SQL_KEYWORDS) and server (PostgreSQL's
    // pg_get_keywords(), those that are not free to name a column) report them.
    QStringList keywords;
};

}  // namespace tabrix::db
