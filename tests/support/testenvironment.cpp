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

}  // namespace tabrix::test
