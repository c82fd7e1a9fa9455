#include "testenvironment.h"

#include <QDir>
#include <QFileInfo>

namespace tabrix::test {

TestEnvironment::TestEnvironment() {
    const QByteArray home = QFile::encodeName(home_.path());
    qputenv("HOME", home);
    qputenv("ODBCINI", home + "/.odbc.ini");
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QDir(home_.path()).mkpath(QStringLiteral(".config"));
}

QString accessFixture(const QString& fileName) {
    const QString path = QDir(QStringLiteral(TABRIX_FIXTURES_DIR)).filePath(fileName);
    return QFileInfo::exists(path) ? QFileInfo(path).absoluteFilePath() : QString();
}

QString sampleDatabase() {
    return QStringLiteral(TABRIX_SAMPLE_DB);
}

QString canaryLibrary() {
    return QStringLiteral(TABRIX_CANARY_LIBRARY);
}

bool canaryLoaded() {
    return qEnvironmentVariableIsSet("TABRIX_CANARY_LOADED");
}

QMap<QString, QString> dataSourceEntries(const QString& dataSource) {
    QFile file(qEnvironmentVariable("ODBCINI"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QMap<QString, QString> entries;
    bool inSection = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line.trimmed() == QLatin1Char('[') + dataSource + QLatin1Char(']');
        } else if (inSection && line.contains(QLatin1Char('='))) {
            entries.insert(line.section(QLatin1Char('='), 0, 0).trimmed(),
                           line.section(QLatin1Char('='), 1).trimmed());
        }
    }
    return entries;
}

}  // namespace tabrix::test
