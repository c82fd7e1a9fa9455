#include <QApplication>
#include <QFileInfo>

#include "platform/qtprompts.h"
#include "shell/frmmain.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tabrix"));
    QApplication::setApplicationVersion(QStringLiteral(TABRIX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.korvane.tabrix"));

    tabrix::shell::StartOptions options =
        tabrix::shell::parseCommandLine(QApplication::arguments().mid(1));
    options.executableName = QFileInfo(QApplication::applicationFilePath()).fileName();
    options.executableFolder = QApplication::applicationDirPath();

    tabrix::platform::QtPrompts prompts;
    tabrix::shell::frmMain window(prompts, options);
    prompts.setOwner(&window);
    window.Form_Load();
    // Started for the notification area, the window shows when the user asks for it there.
    if (!window.state().gbInTray) {
        window.show();
    }
    return QApplication::exec();
}
