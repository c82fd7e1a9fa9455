#pragma once

#include <QString>

namespace tabrix::db {

// The DBMS behind a connection, as far as the SQL Tabrix writes differs between them.
enum class Dbms { Access, SqlServer, Sqlite, Postgres, MySql, Other };

// From the connection kind (0 Access, 1 any other DBMS, 2 SQL Server) and the DBMS's own name
// as the driver reports it (SQL_DBMS_NAME).
Dbms dbmsOf(int kind, const QString& dbmsName);

}  // namespace tabrix::db
