#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace tabrix::test {

// Gives a test process a home of its own: HOME, the user's odbc.ini ($ODBCINI) and the
// settings folder ($XDG_CONFIG_HOME) all point into a temporary folder, so tests never touch
// the real user's files.
class TestEnvironment {
public:
    TestEnvironment();
    QString home() const { return home_.path(); }

private:
    QTemporaryDir home_;
};

// The Access sample file of that name, or "" when the fixtures folder is absent.
QString accessFixture(const QString& fileName);
// The sample database the build makes.
QString sampleDatabase();

// A shared library that no test means to load, and whether this process has loaded it.
QString canaryLibrary();
bool canaryLoaded();

// The entries of a data source in the user's odbc.ini ($ODBCINI), read as plain text:
// key -> value, blanks around both dropped. Empty when the section is absent.
QMap<QString, QString> dataSourceEntries(const QString& dataSource);

}  // namespace tabrix::test
