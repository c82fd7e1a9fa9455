/*
 * Works out, without loading anything, which library file the ODBC driver manager would load for a
 * driver, and why it might fail. driverLibrary reads the driver's ODBCINST.INI section through
 * driverEntry, then resolves the name with findLibrary over librarySearchFolders.
 * librarySearchFolders gathers folders from environment paths and, through addConfiguredFolders,
 * the dynamic loader's configuration. libraryFailure turns the resulting DriverLibrary into a
 * sentence.
 */
#include "db/driverlibrary.h"

#include <odbcinst.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tabrix::db {

namespace {

QString driverEntry(const QString& driver, const char* key) {
    char value[4096] = {};
    SQLGetPrivateProfileString(driver.toUtf8().constData(), key, "", value, sizeof value,
                               "ODBCINST.INI");
    return QString::fromUtf8(value).trimmed();
}

QStringList pathFolders(const char* variable) {
    // Empty segments, such as those from "::" or a trailing ":", are dropped rather than read as
    // the current folder.
    return qEnvironmentVariable(variable).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// The folders a dynamic loader configuration file lists, following its "include" lines.
void addConfiguredFolders(const QString& file, QStringList& folders, int depth) {
    QFile config(file);
    // The depth limit stops include files that include each other from recursing without end. A
    // file that cannot be opened adds nothing.
    if (depth > 8 || !config.open(QIODevice::ReadOnly)) {
        return;
    }
    const QString base = QFileInfo(file).absolutePath();
    for (const QString& rawLine : QString::fromUtf8(config.readAll()).split(QLatin1Char('\n'))) {
        const QString line = rawLine.section(QLatin1Char('#'), 0, 0).trimmed();
        const QStringList words =
            line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (words.size() > 1 && words.first() == QLatin1String("include")) {
            for (const QString& pattern : words.mid(1)) {
                // A pattern is resolved against the including file's folder, and only its last
                // part acts as a wildcard. Matches are read in name order.
                const QFileInfo patternInfo(QDir(base).absoluteFilePath(pattern));
                const QDir folder(patternInfo.absolutePath());
                for (const QString& name :
                     folder.entryList({patternInfo.fileName()}, QDir::Files, QDir::Name)) {
                    addConfiguredFolders(folder.filePath(name), folders, depth + 1);
                }
            }
        } else if (line.startsWith(QLatin1Char('/'))) {
            // Only absolute folder lines are taken; relative ones are ignored.
            folders << line;
        }
    }
}

}  // namespace

DriverLibrary driverLibrary(const QString& driver) {
    DriverLibrary result;
    result.name = driver;
    // Driver64 is read only in 64-bit builds, and an empty Driver64 falls back to Driver.
    if constexpr (sizeof(void*) == 8) {
        result.library = driverEntry(driver, "Driver64");
    }
    if (result.library.isEmpty()) {
        result.library = driverEntry(driver, "Driver");
    }
    result.registered = !result.library.isEmpty();
    if (!result.registered) {
        // The driver manager then takes the name for a library of its own.
        result.library = driver;
    }
    result.path = findLibrary(result.library, librarySearchFolders());
    return result;
}

QString libraryFailure(const DriverLibrary& library) {
    // A registered driver's sentence names the found path when there is one, else the library as
    // written.
    const QString state = library.installed() ? QStringLiteral(" cannot be loaded.")
                                              : QStringLiteral(" is not installed.");
    if (library.registered) {
        return QStringLiteral("The ODBC driver \"") + library.name +
               QStringLiteral("\" is registered, but its library ") +
               (library.installed() ? library.path : library.library) + state;
    }
    // An unregistered name holding "/" was a library path. A bare unregistered name is reported as
    // a missing driver even if a file of that name was found.
    if (library.name.contains(QLatin1Char('/'))) {
        return QStringLiteral("The ODBC driver library ") + library.name + state;
    }
    return QStringLiteral("No ODBC driver named \"") + library.name +
           QStringLiteral("\" is installed.");
}

QString findLibrary(const QString& library, const QStringList& folders) {
    const auto readableFile = [](const QString& path) {
        const QFileInfo info(path);
        return info.isFile() && info.isReadable() ? info.absoluteFilePath() : QString();
    };
    if (library.trimmed().isEmpty()) {
        return {};
    }
    // A name holding "/" is never searched for in the folders, even when it is relative.
    if (library.contains(QLatin1Char('/'))) {
        return readableFile(library);
    }
    // The first readable match wins, so folder order decides which copy is used.
    for (const QString& folder : folders) {
        const QString found = readableFile(QDir(folder).filePath(library));
        if (!found.isEmpty()) {
            return found;
        }
    }
    return {};
}

QStringList librarySearchFolders() {
    // Debian's driver manager looks in its own driver folder first, where the driver packages
    // put their libraries; then libltdl's and the dynamic loader's folders follow.
    QStringList folders = {QStringLiteral(TABRIX_ODBC_DRIVER_DIR)};
    folders << pathFolders("LTDL_LIBRARY_PATH") << pathFolders("LD_LIBRARY_PATH");
    addConfiguredFolders(QStringLiteral("/etc/ld.so.conf"), folders, 0);
    folders << QStringLiteral("/lib") << QStringLiteral("/usr/lib");
    // Each folder keeps its first place, so /lib or /usr/lib listed by ld.so.conf stays at that
    // earlier place.
    folders.removeDuplicates();
    return folders;
}

}  // namespace tabrix::db
