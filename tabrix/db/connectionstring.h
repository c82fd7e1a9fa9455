#pragma once

#include <QList>
#include <QString>

namespace tabrix::db {

// One part of a connection string between ";" separators outside braces.
struct ConnectionItem {
    // The part as written.
    QString text;
    // Without the blanks around it; the whole part when it has no "=".
    QString key;
    bool hasValue = false;
    // Braces taken off and "}}" read as "}"; an unbraced value loses the blanks at its ends.
    QString value;
    // The value as written, without the blanks around it.
    QString valueText;
};

// The items of a connection string, read as ODBC reads them: blanks around keys do not count,
// and a value that begins with "{" runs to the matching "}", where "}}" stands for one "}"
// (an unclosed brace runs to the end). Every part is returned, empty ones too, so joining
// the items' text with ";" gives the string back.
QList<ConnectionItem> connectionItems(const QString& connectionString);

// The value of the first item with that key (ignoring case), "" when there is none.
QString connectionStringValue(const QString& connectionString, const QString& key);

// The connection string as drivers read it. ODBC keys ignore case and blanks around them,
// but some drivers (mdbtools) look for "DSN" only in capitals, and some know the password
// only as "PWD". So the keys ODBC defines (DSN, DRIVER, UID, PWD, FILEDSN, SAVEFILE) are sent
// in capitals, "Password" as PWD, and blanks around keys and unbraced values are dropped.
QString withStandardKeys(const QString& connectionString);

// A value as a connection string holds it: in braces when it has ";", braces, or blanks at
// its ends.
QString connectionValue(const QString& value);

// Who logs in to what, as far as a connection string or the data source it names tells;
// "" for what neither says.
struct LoginTarget {
    QString user;
    QString server;
    QString database;
};
LoginTarget loginTargetOf(const QString& connectionString);

// The database file a connection string names: its "Database" or "DBQ" value, or that of
// the data source it names; "" when there is none.
QString databaseFileOf(const QString& connectionString);

// What the window calls the database a connection string opens, for the user to tell it
// from any other: the file's path for a database file ("/home/me/shop.db"), else the
// database on its server ("shop on 127.0.0.1", "shop on 127.0.0.1:5433" when the string
// names a port), the current catalogue counting before the string's database, and
// "localhost" standing for a server the string does not name; "server 127.0.0.1" when
// nothing names a database.
QString databaseLabel(const QString& connectionString, const QString& currentCatalog,
                      bool fileDatabase);

}  // namespace tabrix::db
