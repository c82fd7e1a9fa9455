#include "mariadbfixture.h"

#include <QProcess>
#include <QTest>
#include <QUuid>

namespace tabrix::test {

namespace {

QString quoted(const QString& name) {
    return QLatin1Char('`') + name + QLatin1Char('`');
}

}  // namespace

MariaDbFixture::MariaDbFixture(const QString& sql) {
    const struct {
        const char* name;
        QString* value;
    } settings[] = {{"TABRIX_MARIADB_HOST", &host_},
                    {"TABRIX_MARIADB_PORT", &port_},
                    {"TABRIX_MARIADB_USER", &user_},
                    {"TABRIX_MARIADB_PASSWORD", &password_}};
    for (const auto& setting : settings) {
        *setting.value = qEnvironmentVariable(setting.name);
        if (setting.value->isEmpty()) {
            unavailableReason_ = QStringLiteral("no MariaDB test server (%1 unset)")
                                     .arg(QLatin1String(setting.name));
            return;
        }
    }

    const QString name =
        QStringLiteral("tabrix_") + QUuid::createUuid().toString(QUuid::Id128).toLower();
    QString output;
    QString error;
    if (!client(QString(),
                QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4;").arg(quoted(name)),
                &output, &error)) {
        unavailableReason_ = QStringLiteral("no MariaDB test server at %1:%2 (%3)")
                                 .arg(host_, port_, error.trimmed());
        return;
    }
    database_ = name;
    available_ = true;

    valid_ = sql.isEmpty() || client(database_, sql, &output, &error);
    if (!valid_) {
        QTest::qFail(qPrintable(QStringLiteral("fixture SQL failed: ") + error), __FILE__,
                     __LINE__);
    }
}

MariaDbFixture::~MariaDbFixture() {
    if (!available_) {
        return;
    }
    QString output;
    QString error;
    if (!client(QString(), QStringLiteral("DROP DATABASE IF EXISTS %1;").arg(quoted(database_)),
                &output, &error)) {
        qWarning("the test database %s was not dropped: %s", qPrintable(database_),
                 qPrintable(error));
    }
}

QString MariaDbFixture::connectionString() const {
    return connectionStringWithoutPassword() + QStringLiteral(";PWD=") + password_;
}

QString MariaDbFixture::connectionStringWithoutPassword() const {
    return QStringLiteral("Driver={MariaDB Unicode};Server=%1;Port=%2;Database=%3;UID=%4")
        .arg(host_, port_, database_, user_);
}

QString MariaDbFixture::run(const QString& sql) const {
    QString output;
    QString error;
    if (!client(database_, sql, &output, &error)) {
        QTest::qFail(qPrintable(QStringLiteral("mariadb failed: ") + error), __FILE__, __LINE__);
    }
    return output;
}

QString MariaDbFixture::rows(const QString& sql) const {
    QString output = run(sql);
    // Only the line ends: a last empty value leaves a tab at the end of its row.
    while (output.endsWith(QLatin1Char('\n'))) {
        output.chop(1);
    }
    return output.replace(QLatin1Char('\t'), QLatin1Char('|'));
}

bool MariaDbFixture::client(const QString& database, const QString& sql, QString* output,
                            QString* error) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MYSQL_PWD"), password_);
    QProcess mariadb;
    mariadb.setProcessEnvironment(environment);
    // --no-defaults: no option file of the user; --batch --raw: rows as tab-separated values,
    // written as they are.
    QStringList arguments = {QStringLiteral("--no-defaults"),
                             QStringLiteral("--batch"),
                             QStringLiteral("--raw"),
                             QStringLiteral("--skip-column-names"),
                             QStringLiteral("--default-character-set=utf8mb4"),
                             QStringLiteral("--connect-timeout=10"),
                             QStringLiteral("--protocol=tcp"),
                             QStringLiteral("--host=") + host_,
                             QStringLiteral("--port=") + port_,
                             QStringLiteral("--user=") + user_};
    if (!database.isEmpty()) {
        arguments << QStringLiteral("--database=") + database;
    }
    mariadb.start(QStringLiteral("mariadb"), arguments);
    if (!mariadb.waitForStarted()) {
        *error = QStringLiteral("the mariadb client could not be started");
        return false;
    }
    mariadb.write(sql.toUtf8());
    mariadb.closeWriteChannel();
    mariadb.waitForFinished(-1);
    *output = QString::fromUtf8(mariadb.readAllStandardOutput());
    *error = QString::fromUtf8(mariadb.readAllStandardError());
    return mariadb.exitStatus() == QProcess::NormalExit && mariadb.exitCode() == 0;
}

}  // namespace tabrix::test
