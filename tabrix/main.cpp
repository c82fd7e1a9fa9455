#include <QApplication>
#include <QFileInfo>
#include <cstdio>

#include "platform/qtprompts.h"
#include "shell/frmmain.h"

namespace {

int printTo(std::FILE* stream, const QString& text, int exitCode) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    using tabrix::shell::InfoRequest;
    // Answered before QApplication exists, which would need a display.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i) {
        rawArguments << QString::fromLocal8Bit(argv[i]);
    }
    const QString invokedAs = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    switch (tabrix::shell::infoRequest(rawArguments)) {
        case InfoRequest::Help:
            return printTo(stdout, tabrix::shell::helpText(invokedAs), 0);
        case InfoRequest::Version:
            return printTo(stdout, tabrix::shell::versionText(QStringLiteral(TABRIX_VERSION)), 0);
        case InfoRequest::None:
            break;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tabrix"));
    QApplication::setApplicationVersion(QStringLiteral(TABRIX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.korvane.tabrix"));

    // Qt has taken its own options (-platform, -style, ...) out of the arguments by now.
    tabrix::shell::StartOptions options =
        tabrix::shell::parseCommandLine(QApplication::arguments().mid(1));
    if (!options.unknownOption.isEmpty()) {
        return printTo(stderr, tabrix::shell::unknownOptionText(invokedAs, options.unknownOption),
                       2);
    }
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
