#pragma once

#include <QString>

namespace tabrix::db {

// Writes a user data source through the odbcinst API (the user's odbc.ini, or the file that
// $ODBCINI names), so that "dsn=NAME" opens it afterwards. Attributes are "KEY=VALUE" items
// separated by ";"; blanks around keys and values do not count.
class DsnRegistrar {
public:
    static bool RegisterDsn(const QString& dsnName, const QString& driver,
                            const QString& description, const QString& attributes,
                            QString* error = nullptr);
};

}  // namespace tabrix::db
