#pragma once

#include <QList>
#include <QString>

#include "db/driverlibrary.h"
#include "db/odbcsources.h"

namespace tabrix::platform {

// What the connection dialog asks for, and how the answers become a connection string.
struct ConnectionEntry {
    enum class Kind { DataSource, FileDriver, ServerDriver };
    QString label;  // as the list shows it
    Kind kind = Kind::ServerDriver;
    QString name;          // the data source or the driver's name
    QString providerName;  // what the dialog reports as provider
    QString fileKey;       // "Database" or "DBQ" for a file driver
    // Why the driver cannot be used (its library is missing), or "" when it can.
    QString unusable;

    bool usable() const { return unusable.isEmpty(); }
    // SQLite opens a missing file as a new, empty database; the others refuse it.
    bool makesNewFiles() const { return fileKey == QLatin1String("Database"); }
};

struct ConnectionFields {
    QString file;
    QString server;
    QString port;
    QString database;
    QString user;
    QString password;
};

// The entries for the registered drivers and the data sources: the drivers of database files
// first (SQLite 3's, then other SQLite drivers, then Access's), then SQL Server through FreeTDS
// under its own provider name, the other drivers and the data sources; last, greyed, those
// whose driver's library is not installed.
QList<ConnectionEntry> connectionEntries(const QList<db::DriverLibrary>& drivers,
                                         const QList<db::DataSourceInfo>& dataSources);
// The entry the dialog offers first: the one chosen last time while it is still there and
// usable, otherwise the first usable one; -1 when none is.
int entryToOffer(const QList<ConnectionEntry>& entries, const QString& lastLabel);
// The connection string of an entry and the answers; empty answers are left out. A SQLite
// file is opened only when it is there: the string asks the driver not to make one.
QString connectionString(const ConnectionEntry& entry, const ConnectionFields& fields);
// The port the entry's server listens on unless told otherwise, "" when not known.
QString usualPort(const ConnectionEntry& entry);

// The entry a connection string was made from: the data source it names, else its driver
// (as SQL Server's entry when that was the provider chosen); -1 when none is listed.
int entryOfConnection(const QList<ConnectionEntry>& entries, const QString& connectionString,
                      const QString& providerName);
// The answers a connection string of that entry gives, but for the password.
ConnectionFields fieldsOfConnection(const ConnectionEntry& entry, const QString& connectionString);

}  // namespace tabrix::platform
