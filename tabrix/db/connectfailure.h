#pragma once

#include <QString>

#include "db/dberror.h"

namespace tabrix::db {

// Why a connection failed, in a sentence, where the driver manager's or the driver's own text
// does not say it plainly: the driver's library is missing or does not load, no driver or data
// source has the name given, or the database file named for a file driver is not there.
// "" for every other failure, whose text is the driver's or the server's own.
QString connectFailureExplanation(const DbError& error, const QString& connectionString);

}  // namespace tabrix::db
