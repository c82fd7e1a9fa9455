/*
 * Turns the ODBC drivers and data sources into the dialog's list of entries, and maps between an
 * entry's form answers and a connection string both ways. connectionEntries classifies each driver
 * by its name, adds a second entry under the SQL Server provider for each FreeTDS driver, orders
 * the list and moves unusable entries to its end. entryToOffer picks the first one to show.
 * connectionString builds a string from answers, while entryOfConnection and fieldsOfConnection
 * read an entry and answers back from a string, which lets the dialog start again from a stored
 * connection.
 */
#include "platform/connectionform.h"

#include <algorithm>

#include "db/connectionstring.h"

namespace tabrix::platform {

namespace {

const QString kSqlServerProvider = QStringLiteral("SQLOLEDB.1");
const QString kNotInstalled = QStringLiteral(" (not installed)");

bool isFreeTds(const QString& driver) {
    return driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive);
}

bool mentions(const QString& text, const char* word) {
    return text.contains(QLatin1String(word), Qt::CaseInsensitive);
}

// The driver's name serves as label, name and provider. Kind comes from case-insensitive
// substrings; SQLite is tested first, so a name mentioning both SQLite and Access counts as
// SQLite. Any other name stays a server driver.
ConnectionEntry driverEntry(const db::DriverLibrary& driver) {
    ConnectionEntry entry;
    entry.label = driver.name;
    entry.name = driver.name;
    entry.providerName = driver.name;
    if (!driver.installed()) {
        entry.unusable = db::libraryFailure(driver);
    }
    if (mentions(driver.name, "SQLite")) {
        entry.kind = ConnectionEntry::Kind::FileDriver;
        entry.fileKey = QStringLiteral("Database");
    } else if (mentions(driver.name, "Access") || mentions(driver.name, "MDB")) {
        entry.kind = ConnectionEntry::Kind::FileDriver;
        entry.fileKey = QStringLiteral("DBQ");
    }
    return entry;
}

// Where a file driver comes among the others: SQLite 3's (Debian's "SQLite" driver is the
// old SQLite 2 one), other SQLite drivers, then Access's, which here only read.
int fileDriverRank(const ConnectionEntry& entry) {
    // For example "SQLite3 ODBC Driver" ranks 0, "SQLite ODBC Driver" 1 and an Access driver 2;
    // only the SQLite3 spelling without a space gets rank 0.
    if (!entry.makesNewFiles()) {
        return 2;
    }
    return mentions(entry.name, "SQLite3") ? 0 : 1;
}

// An empty value adds nothing at all, not even "Key="; ';' goes only between items, never first or
// last.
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

QList<ConnectionEntry> connectionEntries(const QList<db::DriverLibrary>& drivers,
                                         const QList<db::DataSourceInfo>& dataSources) {
    // Database files first: they open without a server that may not be there.
    QList<ConnectionEntry> files;
    QList<ConnectionEntry> servers;
    QList<ConnectionEntry> sqlServers;
    for (const db::DriverLibrary& driver : drivers) {
        const ConnectionEntry entry = driverEntry(driver);
        (entry.kind == ConnectionEntry::Kind::FileDriver ? files : servers) << entry;
        // The FreeTDS driver stays in its own list too; its copy shares the driver name and
        // differs in label and provider, which entryOfConnection uses to tell them apart.
        if (isFreeTds(driver.name)) {
            ConnectionEntry sqlServer = entry;
            sqlServer.label = QStringLiteral("SQL Server (") + kSqlServerProvider +
                              QStringLiteral(", through ") + driver.name + QLatin1Char(')');
            sqlServer.providerName = kSqlServerProvider;
            sqlServers << sqlServer;
        }
    }
    // Stable, so drivers of equal rank keep the order they were registered in.
    std::stable_sort(files.begin(), files.end(),
                     [](const ConnectionEntry& a, const ConnectionEntry& b) {
                         return fileDriverRank(a) < fileDriverRank(b);
                     });
    // Order: file drivers, SQL Server copies, other server drivers, then data sources.
    QList<ConnectionEntry> entries = files + sqlServers + servers;
    for (const db::DataSourceInfo& source : dataSources) {
        ConnectionEntry entry;
        entry.label = QStringLiteral("Data source ") + source.name + QStringLiteral(" (") +
                      source.driver + QLatin1Char(')');
        entry.kind = ConnectionEntry::Kind::DataSource;
        entry.name = source.name;
        entry.providerName = source.driver;
        if (!source.library.installed()) {
            entry.unusable = db::libraryFailure(source.library);
        }
        entries << entry;
    }
    // Offered last and greyed: the user sees the driver is known, and why it cannot be used.
    const auto firstUnusable =
        std::stable_partition(entries.begin(), entries.end(),
                              [](const ConnectionEntry& entry) { return entry.usable(); });
    // stable_partition has moved the unusable entries to the end, keeping their order; only they
    // get the suffix.
    for (auto entry = firstUnusable; entry != entries.end(); ++entry) {
        entry->label += kNotInstalled;
    }
    return entries;
}

// Walking backwards leaves offered at the lowest usable index, while a label match returns at
// once. With usable entries B at 1 and C at 2, "C" gives 2 and an unknown label gives 1.
int entryToOffer(const QList<ConnectionEntry>& entries, const QString& lastLabel) {
    int offered = -1;
    for (int index = entries.size() - 1; index >= 0; --index) {
        if (!entries.at(index).usable()) {
            continue;
        }
        if (entries.at(index).label == lastLabel) {
            return index;
        }
        offered = index;
    }
    return offered;
}

// Driver entries start with "Driver={name}", the name not passed through connectionValue; a data
// source with an empty name gives no DSN item. UID and PWD follow for every kind.
QString connectionString(const ConnectionEntry& entry, const ConnectionFields& fields) {
    QString text;
    switch (entry.kind) {
        case ConnectionEntry::Kind::DataSource:
            addItem(text, QStringLiteral("DSN"), entry.name);
            break;
        case ConnectionEntry::Kind::FileDriver:
            text = QStringLiteral("Driver={") + entry.name + QLatin1Char('}');
            addItem(text, entry.fileKey, fields.file);
            // NoCreat is added only when a file is named; the dialog makes a new file itself
            // before connecting.
            if (entry.makesNewFiles() && !fields.file.isEmpty()) {
                addItem(text, QStringLiteral("NoCreat"), QStringLiteral("1"));
            }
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

// Matched by name, so the SQL Server copy of a FreeTDS driver gets 1433 through either test; the
// dialog shows the result only as a placeholder.
QString usualPort(const ConnectionEntry& entry) {
    if (entry.kind != ConnectionEntry::Kind::ServerDriver) {
        return {};
    }
    if (mentions(entry.name, "MariaDB") || mentions(entry.name, "MySQL")) {
        return QStringLiteral("3306");
    }
    if (mentions(entry.name, "PostgreSQL")) {
        return QStringLiteral("5432");
    }
    if (isFreeTds(entry.name) || entry.providerName == kSqlServerProvider) {
        return QStringLiteral("1433");
    }
    return {};
}

// A DSN in the string means only data-source entries may match; driver entries are skipped. Names
// compare case-insensitively. Of several matches, the last one with the same provider wins, else
// the first: a FreeTDS driver matched with the SQL Server provider gives its SQL Server copy, and
// with its own name as provider gives the plain entry.
int entryOfConnection(const QList<ConnectionEntry>& entries, const QString& connectionString,
                      const QString& providerName) {
    const QString dataSource = db::connectionStringValue(connectionString, QStringLiteral("DSN"));
    const QString driver = db::connectionStringValue(connectionString, QStringLiteral("Driver"));
    int found = -1;
    for (int index = 0; index < entries.size(); ++index) {
        const ConnectionEntry& entry = entries.at(index);
        const bool isDataSource = entry.kind == ConnectionEntry::Kind::DataSource;
        const QString& wanted = isDataSource ? dataSource : driver;
        if (wanted.isEmpty() || entry.name.compare(wanted, Qt::CaseInsensitive) != 0 ||
            (!isDataSource && !dataSource.isEmpty())) {
            continue;
        }
        if (found < 0 || entry.providerName == providerName) {
            found = index;
        }
    }
    return found;
}

// Only the keys of the entry's kind are read, so a data source gives just the user; the password
// is never read back.
ConnectionFields fieldsOfConnection(const ConnectionEntry& entry, const QString& connectionString) {
    const auto value = [&connectionString](const char* key) {
        return db::connectionStringValue(connectionString, QString::fromLatin1(key));
    };
    ConnectionFields fields;
    if (entry.kind == ConnectionEntry::Kind::FileDriver) {
        fields.file = db::connectionStringValue(connectionString, entry.fileKey);
    } else if (entry.kind == ConnectionEntry::Kind::ServerDriver) {
        fields.server = value("Server");
        fields.port = value("Port");
        fields.database = value("Database");
    }
    fields.user = value("UID");
    return fields;
}

}  // namespace tabrix::platform
