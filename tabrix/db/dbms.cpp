/*
 * Maps what a connection reports to the Dbms and Backslash choices that SQL writing depends on.
 * dbmsOf trusts the connection kind first and only then searches the driver's DBMS name.
 */
#include "db/dbms.h"

#include <QStringList>

namespace tabrix::db {

Dbms dbmsOf(int kind, const QString& dbmsName) {
    if (kind == 0) {
        return Dbms::Access;
    }
    if (kind == 2) {
        return Dbms::SqlServer;
    }
    // Names are tested as substrings in this order, so the first family found wins. Any kind other
    // than 0 or 2 with an unmatched name is Other.
    if (dbmsName.contains(QLatin1String("SQLite"), Qt::CaseInsensitive)) {
        return Dbms::Sqlite;
    }
    if (dbmsName.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive)) {
        return Dbms::Postgres;
    }
    if (dbmsName.contains(QLatin1String("MySQL"), Qt::CaseInsensitive) ||
        dbmsName.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive)) {
        return Dbms::MySql;
    }
    return Dbms::Other;
}

Backslash backslashOfSqlMode(const QString& sqlMode) {
    // An empty sql_mode yields one empty mode, which matches nothing, so the result is Escape.
    const QStringList modes = sqlMode.split(QLatin1Char(','));
    for (const QString& mode : modes) {
        if (mode.trimmed().compare(QLatin1String("NO_BACKSLASH_ESCAPES"), Qt::CaseInsensitive) ==
            0) {
            return Backslash::Plain;
        }
    }
    return Backslash::Escape;
}

}  // namespace tabrix::db
