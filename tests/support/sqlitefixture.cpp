#include "sqlitefixture.h"

#include <QProcess>
#include <QTest>

namespace tabrix::test {

namespace {

bool runSqlite(const QString& path, const QString& sql, QString* output, QString* error) {
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), path});
    if (!sqlite.waitForStarted()) {
        *error = QStringLiteral("sqlite3 could not be started");
        return false;
    }
    sqlite.write(sql.toUtf8());
    sqlite.closeWriteChannel();
    sqlite.waitForFinished(-1);
    *output = QString::fromUtf8(sqlite.readAllStandardOutput());
    *error = QString::fromUtf8(sqlite.readAllStandardError());
    return sqlite.exitStatus() == QProcess::NormalExit && sqlite.exitCode() == 0;
}

}  // namespace

SqliteFixture::SqliteFixture(const QString& sql, const QString& fileName)
    : path_(dir_.filePath(fileName)) {
    QString output;
    QString error;
    valid_ = runSqlite(path_, sql, &output, &error);
    if (!valid_) {
        QTest::qFail(qPrintable(QStringLiteral("fixture SQL failed: ") + error), __FILE__,
                     __LINE__);
    }
}

QString SqliteFixture::connectionString() const {
    return QStringLiteral("Driver=SQLite3;Database=") + path_;
}

QString SqliteFixture::run(const QString& sql) const {
    QString output;
    QString error;
    if (!runSqlite(path_, sql, &output, &error)) {
        QTest::qFail(qPrintable(QStringLiteral("sqlite3 failed: ") + error), __FILE__, __LINE__);
    }
    return output;
}

}  // namespace tabrix::test
