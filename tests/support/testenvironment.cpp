#include "testenvironment.h"

#include <QDir>
#include <QFileInfo>

namespace tabrix::test {

TestEnvironment::TestEnvironment() {
    const QByteArray home = QFile::encodeName(home_.path());
    qputenv("HOME", home);
    qputenv("ODBCINI", home + "/.odbc.ini");
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    // The machine's system files, copied before the driver manager first reads them.
    const QString systemFolder = qEnvironmentVariableIsSet("ODBCSYSINI")
                                     ? qEnvironmentVariable("ODBCSYSINI")
                                     : QStringLiteral("/etc");
    const QString driversFile = qEnvironmentVariableIsSet("ODBCINSTINI")
                                    ? qEnvironmentVariable("ODBCINSTINI")
                                    : QStringLiteral("odbcinst.ini");
    const QDir odbc(home_.filePath(QStringLiteral("odbc")));
    odbc.mkpath(QStringLiteral("."));
    QFile::copy(QDir(systemFolder).filePath(driversFile),
                odbc.filePath(QStringLiteral("odbcinst.ini")));
    QFile::copy(QDir(systemFolder).filePath(QStringLiteral("odbc.ini")),
                odbc.filePath(QStringLiteral("odbc.ini")));
    qputenv("ODBCSYSINI", QFile::encodeName(odbc.path()));
    qputenv("ODBCINSTINI", "odbcinst.ini");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QDir(home_.path()).mkpath(QStringLiteral(".config"));
}

namespace {

QString systemFile(const QString& name) {
    return QDir(qEnvironmentVariable("ODBCSYSINI")).filePath(name);
}

bool replaceFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(contents) == contents.size();
}

}  // namespace

ScriptedDrivers::ScriptedDrivers(const QString& odbcinstIni, const QString& odbcIni) {
    for (const QString& name : {QStringLiteral("odbcinst.ini"), QStringLiteral("odbc.ini")}) {
        QFile file(systemFile(name));
        saved_.insert(file.fileName(),
                      file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    setDrivers(odbcinstIni);
    setDataSources(odbcIni);
}

bool ScriptedDrivers::setDrivers(const QString& odbcinstIni) const {
    return replaceFile(systemFile(QStringLiteral("odbcinst.ini")), odbcinstIni.toUtf8());
}

bool ScriptedDrivers::setDataSources(const QString& odbcIni) const {
    return replaceFile(systemFile(QStringLiteral("odbc.ini")), odbcIni.toUtf8());
}

ScriptedDrivers::~ScriptedDrivers() {
    for (auto saved = saved_.cbegin(); saved != saved_.cend(); ++saved) {
        replaceFile(saved.key(), saved.value());
    }
}

bool ScriptedDrivers::writeFile(const QString& name, const QString& text) const {
    QFile file(folder_.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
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

QString journalWriterProgram() {
    return QStringLiteral(TABRIX_JOURNAL_WRITER);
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
