/*
 * Explains a failed connect in one sentence from the error's text and state and the connection
 * string. driverOf finds the driver, either named directly or through the data source's odbc.ini
 * entry, and connectFailureExplanation tries three cases in order: a library the driver manager
 * could not open, SQLSTATE IM002, and a file driver whose database file does not exist. Anything
 * else gives an empty string.
 */
#include "db/connectfailure.h"

#include <odbcinst.h>

#include <QFileInfo>

#include "db/connectionstring.h"
#include "db/driverlibrary.h"

namespace tabrix::db {

namespace {

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Reads the data source's Driver key through the installer API; the default "" and the zeroed
// buffer give an empty, NUL-terminated result when the key is absent.
QString dataSourceDriver(const QString& dataSource) {
    char value[4096] = {};
    SQLGetPrivateProfileString(dataSource.toUtf8().constData(), "Driver", "", value, sizeof value,
                               "odbc.ini");
    return QString::fromUtf8(value).trimmed();
}

// The driver that the connection string leads to: the one it names, or its data source's.
QString driverOf(const QString& connectionString) {
    const QString driver = connectionStringValue(connectionString, QStringLiteral("Driver"));
    if (!driver.isEmpty()) {
        return driver;
    }
    const QString dataSource = connectionStringValue(connectionString, QStringLiteral("DSN"));
    return dataSource.isEmpty() ? QString() : dataSourceDriver(dataSource);
}

// A driver counts as file-based when its name or its library's contains "sqlite", "mdb" or
// "Access", in any case.
bool isFileDriver(const QString& driver) {
    const QString library = driverLibrary(driver).library;
    for (const QString& name : {driver, library}) {
        if (name.contains(QLatin1String("sqlite"), Qt::CaseInsensitive) ||
            name.contains(QLatin1String("mdb"), Qt::CaseInsensitive) ||
            name.contains(QLatin1String("Access"), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

}  // namespace

QString connectFailureExplanation(const DbError& error, const QString& connectionString) {
    const QString driver = driverOf(connectionString);
    // unixODBC's text for any library it could not load: "Can't open lib 'X' : file not found".
    static const QString kCannotOpen = QStringLiteral("[Driver Manager]Can't open lib '");
    const qsizetype cannotOpen = error.message.indexOf(kCannotOpen);
    if (cannotOpen >= 0) {
        const qsizetype start = cannotOpen + kCannotOpen.size();
        // Without a driver in the connection string, the name is cut from the message: for "Can't
        // open lib 'X' : file not found", mid(start) is "X' : file not found" and the text before
        // its first quote is "X".
        return libraryFailure(driverLibrary(
            !driver.isEmpty() ? driver
                              : error.message.mid(start).section(QLatin1Char('\''), 0, 0)));
    }
    // IM002 is ODBC's state for a data source name not found with no default driver.
    if (error.sqlState == QLatin1String("IM002")) {
        const QString dataSource = connectionStringValue(connectionString, QStringLiteral("DSN"));
        return dataSource.isEmpty()
                   ? QStringLiteral("The connection string names no ODBC driver or data source.")
                   : QStringLiteral("No ODBC data source named ") + quoted(dataSource) +
                         QStringLiteral(" is defined.");
    }
    // Only a known file driver is checked, and only a named file that is absent is reported.
    if (!driver.isEmpty() && isFileDriver(driver)) {
        const QString file = databaseFileOf(connectionString);
        if (!file.isEmpty() && !QFileInfo::exists(file)) {
            return QStringLiteral("The database file ") + quoted(file) +
                   QStringLiteral(" does not exist.");
        }
    }
    return {};
}

}  // namespace tabrix::db
