#pragma once

#include <QString>

namespace tabrix::platform {
class Prompts;
}

namespace tabrix::shell {

// Starting at logon, as an XDG autostart entry named after the program
// ($XDG_CONFIG_HOME/autostart, or ~/.config/autostart).
QString autostartFilePath(const QString& sAppName);
// The entry's text; its Exec line is the program's folder, "/", the program and two blanks
// before the arguments.
QString autostartEntry(const QString& sAppName, const QString& sAppPath, const QString& sArgs);

bool IsRunAtStart(const QString& sAppName);
// Writes the entry when bRun is true, removes it when false; failures are shown through
// prompts with the system's error code.
void SetRunAtStart(platform::Prompts& prompts, const QString& sAppName, const QString& sAppPath,
                   bool bRun, const QString& sArgs);

}  // namespace tabrix::shell
