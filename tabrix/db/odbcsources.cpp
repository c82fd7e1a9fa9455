#include "db/odbcsources.h"

#include <algorithm>

#include "db/odbchandles.h"

namespace tabrix::db {

QList<DriverLibrary> registeredDrivers() {
    QStringList drivers;
    QList<DriverLibrary> libraries;
    SQLHENV env = detail::environment(nullptr);
    if (env == SQL_NULL_HANDLE) {
        return libraries;
    }
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLCHAR name[512] = {};
        SQLCHAR attributes[2048] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT attributesLength = 0;
        const SQLRETURN rc = SQLDrivers(env, direction, name, sizeof name, &nameLength, attributes,
                                        sizeof attributes, &attributesLength);
        if (!SQL_SUCCEEDED(rc)) {
            break;
        }
        drivers << detail::fromSqlText(name, qMin<qsizetype>(nameLength, sizeof name - 1));
        direction = SQL_FETCH_NEXT;
    }
    std::sort(drivers.begin(), drivers.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (const QString& driver : drivers) {
        libraries << driverLibrary(driver);
    }
    return libraries;
}

QList<DataSourceInfo> dataSources() {
    QList<DataSourceInfo> sources;
    SQLHENV env = detail::environment(nullptr);
    if (env == SQL_NULL_HANDLE) {
        return sources;
    }
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLCHAR name[SQL_MAX_DSN_LENGTH + 1] = {};
        SQLCHAR driver[512] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT driverLength = 0;
        const SQLRETURN rc = SQLDataSources(env, direction, name, sizeof name, &nameLength, driver,
                                            sizeof driver, &driverLength);
        if (!SQL_SUCCEEDED(rc)) {
            break;
        }
        DataSourceInfo source;
        source.name = detail::fromSqlText(name, qMin<qsizetype>(nameLength, sizeof name - 1));
        source.driver =
            detail::fromSqlText(driver, qMin<qsizetype>(driverLength, sizeof driver - 1));
        source.library = driverLibrary(source.driver);
        sources << source;
        direction = SQL_FETCH_NEXT;
    }
    return sources;
}

}  // namespace tabrix::db
