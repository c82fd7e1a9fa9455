#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace tabrix::test {

// Gives a test process a home of its own: HOME, the user's odbc.ini ($ODBCINI) and the
// settings folder ($XDG_CONFIG_HOME) all point into a temporary folder, so tests never touch
// the real user's files. The driver manager's system files ($ODBCSYSINI: odbcinst.ini and
// odbc.ini) are copies of the machine's there, which a test may replace (see ScriptedDrivers):
// the driver manager reads $ODBCSYSINI once a process, so it is set before any test runs.
class TestEnvironment {
public:
    TestEnvironment();
    QString home() const { return home_.path(); }

private:
    QTemporaryDir home_;
};

// Replaces the machine's registered drivers (the test home's odbcinst.ini) and system data
// sources (its odbc.ini) with the given text for as long as it lives. The driver manager
// keeps what it read of a driver's entries for 20 seconds, so a driver named here should not
// have been looked up under that name with other entries in the last 20 seconds.
class ScriptedDrivers {
public:
    explicit ScriptedDrivers(const QString& odbcinstIni = {}, const QString& odbcIni = {});
    ~ScriptedDrivers();
    // Replace the drivers, or the system data sources, once more; false when they cannot.
    bool setDrivers(const QString& odbcinstIni) const;
    bool setDataSources(const QString& odbcIni) const;
    ScriptedDrivers(const ScriptedDrivers&) = delete;
    ScriptedDrivers& operator=(const ScriptedDrivers&) = delete;
    // A folder of the test's own, deleted with it, for libraries and databases.
    QString folder() const { return folder_.path(); }
    // Writes a file of that name into the folder; false when it cannot.
    bool writeFile(const QString& name, const QString& text) const;

private:
    QTemporaryDir folder_;
    QMap<QString, QByteArray> saved_;  // the system files as they were, by path
};

// The Access sample file of that name, or "" when the fixtures folder is absent.
QString accessFixture(const QString& fileName);
// The sample database the build makes.
QString sampleDatabase();

// A shared library that no test means to load, and whether this process has loaded it.
QString canaryLibrary();
bool canaryLoaded();

// The program that keeps a pane's journal until it is killed (support/journalwriter.cpp).
QString journalWriterProgram();

// The entries of a data source in the user's odbc.ini ($ODBCINI), read as plain text:
// key -> value, blanks around both dropped. Empty when the section is absent.
QMap<QString, QString> dataSourceEntries(const QString& dataSource);

}  // namespace tabrix::test
