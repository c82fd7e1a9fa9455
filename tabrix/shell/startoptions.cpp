/*
 * Turns the program's argument list into start options, and writes the help, version and
 * unknown-option texts. parseCommandLine tests each argument in a fixed order: the tray switch, an
 * existing path, a leading "-", an "=", then any other non-empty text as a file. Because an
 * existing path is tested before the dash and "=" tests, a file named "-x" or "a=b" still opens as
 * a file. infoRequest scans the same list on its own, so help or version can be answered before
 * any parsing or window.
 */
#include "shell/startoptions.h"

#include <QFileInfo>

namespace tabrix::shell {

StartOptions parseCommandLine(const QStringList& arguments) {
    StartOptions options;
    for (const QString& argument : arguments) {
        // The match is a substring test, so "xst=WINy" also starts in the tray. It comes before
        // the "=" test, so "st=Win" is never taken as a connection string.
        if (argument.contains(QLatin1String("st=Win"), Qt::CaseInsensitive)) {
            options.startInTray = true;
        } else if (QFileInfo::exists(argument)) {
            // A later file argument replaces an earlier one. The path is made absolute against the
            // current directory.
            options.databaseFile = QFileInfo(argument).absoluteFilePath();
        } else if (argument.startsWith(QLatin1Char('-'))) {
            // Only the first unknown option is kept: for "-a -b" it is "-a".
            if (options.unknownOption.isEmpty()) {
                options.unknownOption = argument;
            }
        } else if (argument.contains(QLatin1Char('='))) {
            // A later connection string replaces an earlier one. databaseFile may be set as well;
            // the parser leaves the choice to its caller.
            options.connectionString = argument;
        } else if (!argument.isEmpty()) {
            // A name that does not exist yet is still taken as the database file, made absolute.
            options.databaseFile = QFileInfo(argument).absoluteFilePath();
        }
    }
    return options;
}

InfoRequest infoRequest(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        // The first argument that matches decides, and the comparison is exact and case-sensitive.
        // "--version -h" gives Version, and "-H" gives nothing.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            return InfoRequest::Help;
        }
        if (argument == QLatin1String("--version")) {
            return InfoRequest::Version;
        }
    }
    return InfoRequest::None;
}

QString helpText(const QString& executableName) {
    return QStringLiteral(
               "Usage: %1 [st=Win] [FILE | CONNECTION-STRING]\n"
               "Tabrix opens one database through ODBC: a workbench for developers of database\n"
               "applications.\n"
               "\n"
               "  FILE               a SQLite or Access database file, opened through the user\n"
               "                     data source KorvaneTabrix\n"
               "  CONNECTION-STRING  an ODBC connection string (an argument holding \"=\"), e.g.\n"
               "                     \"Driver={PostgreSQL Unicode};Database=shop;UID=me\"\n"
               "  st=Win             start in the notification area (any letter case)\n"
               "  -h, --help         show this help and exit\n"
               "  --version          show the version and exit\n"
               "\n"
               "Without either, Tabrix reopens the last connection string, or shows the\n"
               "connection dialog at the first start.\n")
        .arg(executableName);
}

QString versionText(const QString& version) {
    return QStringLiteral("Tabrix %1\n").arg(version);
}

// Given two arguments, arg fills %1 and %2, and both %1 marks take executableName. For "tabrix"
// and "-q" this gives "tabrix: unknown option "-q"" and "Try "tabrix --help"".
QString unknownOptionText(const QString& executableName, const QString& option) {
    return QStringLiteral(
               "%1: unknown option \"%2\"\nTry \"%1 --help\" for the command-line forms.\n")
        .arg(executableName, option);
}

}  // namespace tabrix::shell
