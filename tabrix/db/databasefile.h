#pragma once

#include <QString>

namespace tabrix::db {

// What a database file's first bytes say it is, whatever its name.
enum class DatabaseFileKind { Sqlite, Access, Other };

// Unreadable and empty files are Other.
DatabaseFileKind databaseFileKind(const QString& path);

}  // namespace tabrix::db
