/*
 * Pure helpers for the connection code, holding no state. They sort an open connection into one of
 * three kinds and pick its statement separator. They strip or replace the password items of a
 * connection string and word the password prompt. They tell SQLite files from others by header or,
 * when empty, by suffix, and give the attributes a file is registered with. They build the window
 * caption and reduce a connection string to a database identity. Parsing goes through
 * db::connectionItems, and databaseIdentity first resolves a registered data source through
 * db::DsnRegistrar.
 */
#include "shell/connectionrules.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "db/connectionstring.h"
#include "db/databasefile.h"

namespace tabrix::shell {

// The provider is tested by its first eight characters only, so any provider name beginning with
// them counts. A DBMS name holding the text in any case gives kKindSqlServer too. Example: an
// empty provider with DBMS "MDBTools" matches the exact, case-blind compare and gives kKindAccess,
// while "PostgreSQL" gives kKindOther.
int connectionKind(const QString& providerName, const QString& dbmsName) {
    if (providerName.left(8) == QLatin1String("SQLOLEDB") ||
        dbmsName.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive)) {
        return kKindSqlServer;
    }
    if (dbmsName.compare(QLatin1String("MDBTOOLS"), Qt::CaseInsensitive) == 0 ||
        dbmsName.contains(QLatin1String("ACCESS"), Qt::CaseInsensitive)) {
        return kKindAccess;
    }
    return kKindOther;
}

QString statementSeparator(int kind) {
    // Only kKindSqlServer gets "GO"; kKindAccess and kKindOther share "**".
    return kind == kKindSqlServer ? QStringLiteral("GO") : QStringLiteral("**");
}

QString withoutPasswordItems(const QString& connectionString) {
    // The kept items are joined again with ";" in their own order and as their own text, so
    // everything but the password items comes back as it was.
    QStringList kept;
    for (const db::ConnectionItem& item : db::connectionItems(connectionString)) {
        const bool isPassword =
            item.key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ||
            item.key.compare(QLatin1String("Pwd"), Qt::CaseInsensitive) == 0;
        if (!isPassword) {
            kept << item.text;
        }
    }
    return kept.join(QLatin1Char(';'));
}

QString passwordPrompt(const db::LoginTarget& target, bool refused) {
    // The parts are appended in a fixed order: user, then server, then (outside a refusal) the
    // database.
    QString who;
    if (!target.user.isEmpty()) {
        who += QStringLiteral(" for user ") + target.user;
    }
    if (!target.server.isEmpty()) {
        who += QStringLiteral(" on ") + target.server;
    }
    // After a refusal the database is left out and the sentence ends with ": try again".
    if (refused) {
        return QStringLiteral("The server refused the password") + who +
               QStringLiteral(": try again");
    }
    if (!target.database.isEmpty()) {
        // The database joins with ", database " when a user or server came before it, and opens
        // with " for database " otherwise. A target naming only database shop gives "Enter
        // Password for database shop".
        who += (who.isEmpty() ? QStringLiteral(" for database ") : QStringLiteral(", database ")) +
               target.database;
    }
    return QStringLiteral("Enter  Password") + who;
}

QString withPasswordAnswer(const QString& connectionString, const QString& password) {
    // The answer always becomes the last item, its value passed through db::connectionValue. For
    // example, "Uid=me;Pwd=old" with "x" gives "Uid=me;Password = " followed by
    // db::connectionValue("x").
    return withoutPasswordItems(connectionString) + QStringLiteral(";Password = ") +
           db::connectionValue(password);
}

bool isSqliteFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened for reading is never taken for SQLite, whatever its suffix.
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    if (file.size() == 0) {
        // SQLite takes an empty file for an empty database; the Access driver cannot.
        static const QStringList kSuffixes = {QStringLiteral("db"), QStringLiteral("sqlite"),
                                              QStringLiteral("sqlite3")};
        // suffix() is the part after the last dot, compared without case: "New.SQLite" counts,
        // while "new.db.bak" gives "bak" and does not.
        return kSuffixes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
    }
    // A non-empty file is judged by its content through db::databaseFileKind, never by its name.
    return db::databaseFileKind(path) == db::DatabaseFileKind::Sqlite;
}

db::DsnAttributes dataSourceAttributes(const QString& path, bool sqlite) {
    // Every file that is not SQLite is registered with the single DBQ attribute.
    if (!sqlite) {
        return {{QStringLiteral("DBQ"), path}};
    }
    // NoCreat: should the file go away, SQLite reports it instead of making an empty one.
    return {{QStringLiteral("Database"), path}, {QStringLiteral("NoCreat"), QStringLiteral("1")}};
}

QString windowCaption(const QString& applicationTitle, const QString& version,
                      const QString& database, bool connected) {
    QString caption =
        QStringLiteral("Korvane ") + applicationTitle + QStringLiteral(" - ") + version;
    // With no database named the caption ends at the version, whatever connected says.
    if (!database.isEmpty()) {
        caption += QStringLiteral(" - ") + database;
        if (!connected) {
            caption += QStringLiteral(" (not connected)");
        }
    }
    return caption;
}

bool isDataSourceConnection(const QString& connectionString) {
    const QList<db::ConnectionItem> items = db::connectionItems(connectionString);
    // Only the first item counts, and it must have a value. A leading dsn item equal to
    // kDataSourceName, both compared without case, matches. The same item placed later in the
    // string does not.
    return !items.isEmpty() && items.first().hasValue &&
           items.first().key.compare(QLatin1String("dsn"), Qt::CaseInsensitive) == 0 &&
           items.first().value.compare(kDataSourceName, Qt::CaseInsensitive) == 0;
}

bool isTypedConnectionString(const QString& text) {
    // A path that exists wins even when it holds "=", so an existing file "a=b.db" is read as a
    // path.
    return text.contains(QLatin1Char('=')) && !QFileInfo::exists(text);
}

QString databaseIdentity(const QString& connectionString) {
    if (connectionString.isEmpty()) {
        return {};
    }
    // Resolving first means a string through the registered data source is judged by the file
    // behind it, not by the data source's name.
    const QString resolved = db::DsnRegistrar::resolveRegistered(connectionString);
    const QFileInfo file(db::databaseFileOf(resolved));
    // Only an existing regular file gives a path identity. A missing file or a directory falls
    // back to the resolved string without passwords, so one database opened with different
    // passwords keeps one identity.
    if (!file.filePath().isEmpty() && file.isFile()) {
        return file.absoluteFilePath();
    }
    return withoutPasswordItems(resolved);
}

QStringList databaseFileFilters() {
    // The first filter lists every suffix, so the dialog opens showing all the kinds at once.
    return {QStringLiteral("Database files (*.db *.sqlite *.sqlite3 *.mdb *.accdb)"),
            QStringLiteral("SQLite files (*.db *.sqlite *.sqlite3)"),
            QStringLiteral("Access files (*.mdb *.accdb)"), QStringLiteral("All files (*)")};
}

}  // namespace tabrix::shell
