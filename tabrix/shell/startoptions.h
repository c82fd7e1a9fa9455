#pragma once

#include <QString>
#include <QStringList>

namespace tabrix::shell {

// What the command line asks for: "st=Win" (any case) starts in the notification area; a
// database file opens as through "File Path", an argument holding "=" is a connection string.
struct StartOptions {
    bool startInTray = false;
    QString databaseFile;
    QString connectionString;
    QString executableName = QStringLiteral("tabrix");
    QString executableFolder;
};

StartOptions parseCommandLine(const QStringList& arguments);

}  // namespace tabrix::shell
