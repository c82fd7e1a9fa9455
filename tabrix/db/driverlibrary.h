#pragma once

#include <QString>
#include <QStringList>

namespace tabrix::db {

// An ODBC driver and the library the driver manager would load for it.
struct DriverLibrary {
    QString name;     // the driver's name in odbcinst.ini, or a library named in its place
    QString library;  // the library as odbcinst.ini names it; the name itself when unregistered
    QString path;     // the file the library name leads to; "" when there is none
    bool registered = false;  // odbcinst.ini names a library for it

    bool installed() const { return !path.isEmpty(); }
};

// The driver's library as the driver manager finds it: the Driver64 entry of the driver's
// section in odbcinst.ini (64-bit programs only), else its Driver entry, else the name itself,
// taken as a library; then looked for as findLibrary does in librarySearchFolders(). Nothing
// is loaded.
DriverLibrary driverLibrary(const QString& driver);

// Why the driver manager cannot load the driver, as a sentence: its library is not installed,
// or it is there but does not load (whatever the reason, when it is there).
QString libraryFailure(const DriverLibrary& library);

// The readable file a library name leads to, or "" when there is none: a name holding "/" is
// a path of its own; a bare name is looked for in each folder in turn.
QString findLibrary(const QString& library, const QStringList& folders);

// The folders where a library named without a folder is looked for, in the driver manager's
// order: its own driver folder, $LTDL_LIBRARY_PATH, $LD_LIBRARY_PATH, then the system's
// library folders (those of /etc/ld.so.conf, /lib and /usr/lib).
QStringList librarySearchFolders();

}  // namespace tabrix::db
