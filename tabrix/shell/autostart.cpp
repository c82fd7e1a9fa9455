#include "shell/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>

#include "platform/prompts.h"

namespace tabrix::shell {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString configHome() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    return xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : xdg;
}

// A desktop entry's Exec line quotes a program path that holds blanks or quotes.
QString execProgram(const QString& program) {
    static const QString kReserved = QStringLiteral(" \t\"'\\`$");
    bool needsQuotes = false;
    for (const QChar ch : program) {
        needsQuotes = needsQuotes || kReserved.contains(ch);
    }
    if (!needsQuotes) {
        return program;
    }
    QString quoted = program;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    for (const QChar ch : {QLatin1Char('"'), QLatin1Char('`'), QLatin1Char('$')}) {
        quoted.replace(ch, QStringLiteral("\\") + ch);
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool writeWhole(const QString& path, const QByteArray& bytes, int* errorCode) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        *errorCode = errno;
        return false;
    }
    const ssize_t written = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
    *errorCode = written == bytes.size() ? 0 : errno;
    if (::close(fd) != 0 && *errorCode == 0) {
        *errorCode = errno;
    }
    return *errorCode == 0;
}

}  // namespace

QString autostartFilePath(const QString& sAppName) {
    return configHome() + QStringLiteral("/autostart/") + sAppName + QStringLiteral(".desktop");
}

QString autostartEntry(const QString& sAppName, const QString& sAppPath, const QString& sArgs) {
    const QString program = sAppPath + QLatin1Char('/') + sAppName;
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=") +
           sAppName + QStringLiteral("\nExec=") + execProgram(program) + QStringLiteral("  ") +
           sArgs + QStringLiteral("\nX-GNOME-Autostart-enabled=true\n");
}

bool IsRunAtStart(const QString& sAppName) {
    return QFileInfo(autostartFilePath(sAppName)).isFile();
}

void SetRunAtStart(platform::Prompts& prompts, const QString& sAppName, const QString& sAppPath,
                   bool bRun, const QString& sArgs) {
    const QString path = autostartFilePath(sAppName);
    if (!bRun) {
        QFile::remove(path);
        return;
    }
    std::error_code folderError;
    std::filesystem::create_directories(
        std::filesystem::path(QFile::encodeName(QFileInfo(path).absolutePath()).toStdString()),
        folderError);
    if (folderError) {
        prompts.message(QStringLiteral("Error ") + QString::number(folderError.value()) +
                            QStringLiteral(" opening key") + kCrLf,
                        {});
        return;
    }
    int errorCode = 0;
    if (!writeWhole(path, autostartEntry(sAppName, sAppPath, sArgs).toUtf8(), &errorCode)) {
        prompts.message(QStringLiteral("Error ") + QString::number(errorCode) +
                            QStringLiteral(" setting key") + kCrLf,
                        {});
    }
}

}  // namespace tabrix::shell
