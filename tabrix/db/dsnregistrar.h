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

    // The driver manager keeps what it read of odbc.ini for a while, so a data source
    // rewritten in this run could still open the file it named before. A connection string
    // naming a data source this process registered is therefore given the driver and the
    // attributes written, in place of the name; any other string comes back unchanged.
    static QString resolveRegistered(const QString& connectionString);
};

}  // namespace tabrix::db
