#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "db/driverlibrary.h"

namespace tabrix::db {

struct DataSourceInfo {
    QString name;
    QString driver;  // the driver's description as the driver manager lists it
    DriverLibrary library;
};

// The ODBC drivers registered on this machine, sorted by name, each with its library (which
// may be missing).
QList<DriverLibrary> registeredDrivers();
// The user and system data sources, each with its driver's library.
QList<DataSourceInfo> dataSources();

}  // namespace tabrix::db
