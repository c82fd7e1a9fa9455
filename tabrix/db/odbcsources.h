#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tabrix::db {

struct DataSourceInfo {
    QString name;
    QString driver;  // the driver's description as the driver manager lists it
};

// The ODBC drivers installed on this machine, by name, sorted.
QStringList installedDrivers();
// The user and system data sources.
QList<DataSourceInfo> dataSources();

}  // namespace tabrix::db
