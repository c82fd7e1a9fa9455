#pragma once

#include <QString>

#include "db/connectionstring.h"
#include "db/dsnregistrar.h"

namespace tabrix::shell {

inline constexpr int kKindAccess = 0;
inline constexpr int kKindOther = 1;
inline constexpr int kKindSqlServer = 2;

inline const QString kDataSourceName = QStringLiteral("KorvaneTabrix");
inline const QString kDataSourceConnection = QStringLiteral("dsn=KorvaneTabrix");

// The kind of an open connection: SQL Server when the provider chosen was SQLOLEDB or the
// DBMS says so, Access for Access files, every other DBMS apart.
int connectionKind(const QString& providerName, const QString& dbmsName);
QString statementSeparator(int kind);

// The items (parts between ";" outside braces) whose key, ignoring case and blanks around it,
// is "Password" or "Pwd" are password items.
QString withoutPasswordItems(const QString& connectionString);
// The string with its password items replaced by one ";Password = " item of that answer.
QString withPasswordAnswer(const QString& connectionString, const QString& password);

// The password prompt, naming what it can of the login: first "Enter  Password for user me
// on 127.0.0.1, database shop", after a refusal "The server refused the password for user me
// on 127.0.0.1: try again".
QString passwordPrompt(const db::LoginTarget& target, bool refused);

// Whether the file begins with SQLite's header, whatever its name, or is empty and named
// .db, .sqlite or .sqlite3.
bool isSqliteFile(const QString& path);
// The registration attributes of a database file: DBQ = path for Access, Database = path for
// SQLite, which is told not to make a missing file.
db::DsnAttributes dataSourceAttributes(const QString& path, bool sqlite);

// "Korvane " + title + " - " + version, followed by the database the window works on:
// " - shop on 127.0.0.1", or " - shop on 127.0.0.1 (not connected)" while its connection is
// closed.
QString windowCaption(const QString& applicationTitle, const QString& version,
                      const QString& database = {}, bool connected = false);

// Whether the string opens the data source Tabrix registers for a database file.
bool isDataSourceConnection(const QString& connectionString);
// Whether a text typed into the connection box is a connection string ("Driver={...};...",
// "DSN=shop") rather than a database file's path: it holds "=" and names no file there is.
bool isTypedConnectionString(const QString& text);
// What tells a database from any other, the same from one run to the next: the database
// file's absolute path, or else the connection string as it opens it, without passwords;
// "" for no connection string.
QString databaseIdentity(const QString& connectionString);
// The filters of the dialog that picks a database file: every kind Tabrix opens first.
QStringList databaseFileFilters();

}  // namespace tabrix::shell
