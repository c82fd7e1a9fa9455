#include "platform/connectionform.h"

#include "db/connectionstring.h"

namespace tabrix::platform {

namespace {

const QString kSqlServerProvider = QStringLiteral("SQLOLEDB.1");

bool isFreeTds(const QString& driver) {
    return driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive);
}

ConnectionEntry driverEntry(const QString& driver) {
    ConnectionEntry entry;
    entry.label = driver;
    entry.name = driver;
    entry.providerName = driver;
    if (driver.contains(QLatin1String("SQLite"), Qt::CaseInsensitive)) {
        entry.kind = ConnectionEntry::Kind::FileDriver;
        entry.fileKey = QStringLiteral("Database");
    } else if (driver.contains(QLatin1String("Access"), Qt::CaseInsensitive) ||
               driver.contains(QLatin1String("MDB"), Qt::CaseInsensitive)) {
        entry.kind = ConnectionEntry::Kind::FileDriver;
        entry.fileKey = QStringLiteral("DBQ");
    }
    return entry;
}

void addItem(QString& text, const QString& key, const QString& value) {
    if (value.isEmpty()) {
        return;
    }
    if (!text.isEmpty()) {
        text += QLatin1Char(';');
    }
    text += key + QLatin1Char('=') + db::connectionValue(value);
}

}  // namespace

QList<ConnectionEntry> connectionEntries(const QStringList& drivers,
                                         const QList<QPair<QString, QString>>& dataSources) {
    // Database files first: they open without a server that may not be there.
    QList<ConnectionEntry> entries;
    QList<ConnectionEntry> servers;
    QList<ConnectionEntry> readOnlyFiles;
    for (const QString& driver : drivers) {
        const ConnectionEntry entry = driverEntry(driver);
        if (entry.kind != ConnectionEntry::Kind::FileDriver) {
            servers << entry;
        } else {
            // SQLite files can be written; the Access drivers here only read.
            (entry.fileKey == QLatin1String("Database") ? entries : readOnlyFiles) << entry;
        }
    }
    entries << readOnlyFiles;
    for (const QString& driver : drivers) {
        if (isFreeTds(driver)) {
            ConnectionEntry sqlServer = driverEntry(driver);
            sqlServer.label = QStringLiteral("SQL Server (") + kSqlServerProvider +
                              QStringLiteral(", through ") + driver + QLatin1Char(')');
            sqlServer.providerName = kSqlServerProvider;
            entries << sqlServer;
        }
    }
    entries << servers;
    for (const auto& [name, driver] : dataSources) {
        ConnectionEntry entry;
        entry.label = QStringLiteral("Data source ") + name + QStringLiteral(" (") + driver +
                      QLatin1Char(')');
        entry.kind = ConnectionEntry::Kind::DataSource;
        entry.name = name;
        entry.providerName = driver;
        entries << entry;
    }
    return entries;
}

int entryToOffer(const QList<ConnectionEntry>& entries, const QString& lastLabel) {
    for (int index = 0; index < entries.size(); ++index) {
        if (entries.at(index).label == lastLabel) {
            return index;
        }
    }
    return entries.isEmpty() ? -1 : 0;
}

QString connectionString(const ConnectionEntry& entry, const ConnectionFields& fields) {
    QString text;
    switch (entry.kind) {
        case ConnectionEntry::Kind::DataSource:
            addItem(text, QStringLiteral("DSN"), entry.name);
            break;
        case ConnectionEntry::Kind::FileDriver:
            text = QStringLiteral("Driver={") + entry.name + QLatin1Char('}');
            addItem(text, entry.fileKey, fields.file);
            break;
        case ConnectionEntry::Kind::ServerDriver:
            text = QStringLiteral("Driver={") + entry.name + QLatin1Char('}');
            addItem(text, QStringLiteral("Server"), fields.server);
            addItem(text, QStringLiteral("Port"), fields.port);
            addItem(text, QStringLiteral("Database"), fields.database);
            break;
    }
    addItem(text, QStringLiteral("UID"), fields.user);
    addItem(text, QStringLiteral("PWD"), fields.password);
    return text;
}

}  // namespace tabrix::platform
