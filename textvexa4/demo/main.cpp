#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

#include "demoform.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vexademo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A form of VexaTextBox fields."));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("store"),
        QStringLiteral("The property store file to save to and load from (default: %1)")
            .arg(QStringLiteral("vexademo.json in the application data folder")));
    parser.process(app);

    QString storePath = parser.positionalArguments().value(0);
    if (storePath.isEmpty()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(folder);
        storePath = QDir(folder).filePath(QStringLiteral("vexademo.json"));
    }
    DemoForm form(storePath);
    QObject::connect(&form, &DemoForm::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    form.show();
    return QApplication::exec();
}
