#include "shell/startoptions.h"

#include <QFileInfo>

namespace tabrix::shell {

StartOptions parseCommandLine(const QStringList& arguments) {
    StartOptions options;
    for (const QString& argument : arguments) {
        if (argument.contains(QLatin1String("st=Win"), Qt::CaseInsensitive)) {
            options.startInTray = true;
        } else if (!QFileInfo::exists(argument) && argument.contains(QLatin1Char('='))) {
            options.connectionString = argument;
        } else if (!argument.isEmpty()) {
            options.databaseFile = QFileInfo(argument).absoluteFilePath();
        }
    }
    return options;
}

}  // namespace tabrix::shell
