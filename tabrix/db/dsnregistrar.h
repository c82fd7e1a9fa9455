#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace tabrix::db {

// The drivers Tabrix writes data sources for.
inline const QString kAccessDriver = QStringLiteral("Microsoft Access Driver (*.mdb)");
inline const QString kSqliteDriver = QStringLiteral("SQLite3");

// A data source attribute: key and value, each written as given.
using DsnAttribute = QPair<QString, QString>;
using DsnAttributes = QList<DsnAttribute>;

// Writes a user data source through the odbcinst API (the user's odbc.ini, or the file that
// $ODBCINI names), so that "dsn=NAME" opens it afterwards. Each attribute is written as its
// own entry. Only the drivers above are accepted, no attribute may name a driver or setup
// library, and names and values that odbc.ini cannot keep exactly (line breaks, blanks at
// their ends) are refused; a refused data source is not written at all.
class DsnRegistrar {
public:
    static bool RegisterDsn(const QString& dsnName, const QString& driver,
                            const QString& description, const DsnAttributes& attributes,
                            QString* error = nullptr);

    // The driver manager keeps what it read of odbc.ini for a while, so a data source
    // rewritten in this run could still open the file or driver it named before. A
    // connection string naming a data source this process registered is therefore given the
    // driver and the attributes written, in place of the name; any other string comes back
    // unchanged. The drivers read no braced values, so an attribute that would need braces
    // is left for the driver to read from the data source, which stays named beside the
    // driver.
    static QString resolveRegistered(const QString& connectionString);
};

}  // namespace tabrix::db
