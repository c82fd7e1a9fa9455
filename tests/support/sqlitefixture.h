#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tabrix::test {

// A SQLite database file made from SQL in a temporary folder, by the sqlite3 program,
// independently of the code under test.
class SqliteFixture {
public:
    // Fails the running test when the SQL cannot be applied.
    explicit SqliteFixture(const QString& sql, const QString& fileName = QStringLiteral("test.db"));

    bool isValid() const { return valid_; }
    QString path() const { return path_; }
    QString folder() const { return dir_.path(); }
    // "Driver=SQLite3;Database=<path>"
    QString connectionString() const;
    // Runs more SQL on the file with sqlite3; returns its output.
    QString run(const QString& sql) const;

private:
    QTemporaryDir dir_;
    QString path_;
    bool valid_ = false;
};

}  // namespace tabrix::test
