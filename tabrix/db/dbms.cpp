#include "db/dbms.h"

namespace tabrix::db {

Dbms dbmsOf(int kind, const QString& dbmsName) {
    if (kind == 0) {
        return Dbms::Access;
    }
    if (kind == 2) {
        return Dbms::SqlServer;
    }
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

}  // namespace tabrix::db
