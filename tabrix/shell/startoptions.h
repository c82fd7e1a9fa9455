#pragma once

#include <QString>
#include <QStringList>

namespace tabrix::shell {

// What the command line asks for: "st=Win" (any case) starts in the notification area; a
// database file opens as through "File Path", an argument holding "=" is a connection string.
// Any other argument that starts with "-" and names no file is an option Tabrix does not know.
struct StartOptions {
    bool startInTray = false;
    QString databaseFile;
    QString connectionString;
    QString unknownOption;
    QString executableName = QStringLiteral("tabrix");
    QString executableFolder;
};

StartOptions parseCommandLine(const QStringList& arguments);

// "--help" (or "-h") and "--version" are answered before any window, without a display.
enum class InfoRequest { None, Help, Version };
InfoRequest infoRequest(const QStringList& arguments);
QString helpText(const QString& executableName);
QString versionText(const QString& version);
QString unknownOptionText(const QString& executableName, const QString& option);

}  // namespace tabrix::shell
