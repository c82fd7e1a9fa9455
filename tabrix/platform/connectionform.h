#pragma once

#include <QString>
#include <QStringList>

namespace tabrix::platform {

// What the connection dialog asks for, and how the answers become a connection string.
struct ConnectionEntry {
    enum class Kind { DataSource, FileDriver, ServerDriver };
    QString label;  // as the list shows it
    Kind kind = Kind::ServerDriver;
    QString name;          // the data source or the driver's name
    QString providerName;  // what the dialog reports as provider
    QString fileKey;       // "Database" or "DBQ" for a file driver
};

struct ConnectionFields {
    QString file;
    QString server;
    QString port;
    QString database;
    QString user;
    QString password;
};

// The entries for the installed drivers and data sources: the drivers of database files
// first (SQLite's before Access's), then SQL Server through FreeTDS under its own provider name,
// the other drivers and the data sources.
QList<ConnectionEntry> connectionEntries(const QStringList& drivers,
                                         const QList<QPair<QString, QString>>& dataSources);
// The entry the dialog offers first: the one chosen last time while it is still there.
int entryToOffer(const QList<ConnectionEntry>& entries, const QString& lastLabel);
// The connection string of an entry and the answers; empty answers are left out.
QString connectionString(const ConnectionEntry& entry, const ConnectionFields& fields);

}  // namespace tabrix::platform
