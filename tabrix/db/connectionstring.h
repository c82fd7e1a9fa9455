#pragma once

#include <QString>

namespace tabrix::db {

// The connection string as drivers read it. ODBC keys ignore case and blanks around them,
// but some drivers (mdbtools) look for "DSN" only in capitals, and some know the password
// only as "PWD". So the keys ODBC defines (DSN, DRIVER, UID, PWD, FILEDSN, SAVEFILE) are sent
// in capitals, "Password" as PWD, and blanks around keys and unbraced values are dropped.
QString withStandardKeys(const QString& connectionString);

// A value as a connection string holds it: in braces when it has ";", braces, or blanks at
// its ends.
QString connectionValue(const QString& value);

// The database file a connection string names: its "Database" or "DBQ" value, or that of
// the data source it names; "" when there is none.
QString databaseFileOf(const QString& connectionString);

}  // namespace tabrix::db
