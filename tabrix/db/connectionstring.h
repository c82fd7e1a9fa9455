#pragma once

#include <QString>

namespace tabrix::db {

// The connection string as drivers read it: the keys that ODBC defines (DSN, DRIVER, UID,
// PWD, FILEDSN, SAVEFILE) in upper case, since some drivers (mdbtools) look for them so,
// though ODBC keys ignore case. Values, braced ones included, stay as written.
QString withStandardKeys(const QString& connectionString);

}  // namespace tabrix::db
