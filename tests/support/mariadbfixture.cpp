#include "mariadbfixture.h"

#include <QProcess>

namespace tabrix::test {

namespace {

QString quoted(const QString& name) {
    return QLatin1Char('`') + name + QLatin1Char('`');
}

bool mariadb(const ServerAddress& address, const QString& database, const QString& sql,
             QString* output, QString* error) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MYSQL_PWD"), address.password);
    QProcess client;
    client.setProcessEnvironment(environment);
    // --no-defaults: no option file of the user; --batch --raw: rows as tab-separated values,
    // written as they are.
    QStringList arguments = {QStringLiteral("--no-defaults"),
                             QStringLiteral("--batch"),
                             QStringLiteral("--raw"),
                             QStringLiteral("--skip-column-names"),
                             QStringLiteral("--default-character-set=utf8mb4"),
                             QStringLiteral("--connect-timeout=10"),
                             QStringLiteral("--protocol=tcp"),
                             QStringLiteral("--host=") + address.host,
                             QStringLiteral("--port=") + address.port,
                             QStringLiteral("--user=") + address.user};
    if (!database.isEmpty()) {
        arguments << QStringLiteral("--database=") + database;
    }
    client.start(QStringLiteral("mariadb"), arguments);
    if (!client.waitForStarted()) {
        *error = QStringLiteral("the mariadb client could not be started");
        return false;
    }
    client.write(sql.toUtf8());
    client.closeWriteChannel();
    client.waitForFinished(-1);
    *output = QString::fromUtf8(client.readAllStandardOutput());
    *error = QString::fromUtf8(client.readAllStandardError());
    return client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
}

QString rowsSplitByBars(QString output) {
    // Only the line ends: a last empty value leaves a tab at the end of its row.
    while (output.endsWith(QLatin1Char('\n'))) {
        output.chop(1);
    }
    return output.replace(QLatin1Char('\t'), QLatin1Char('|'));
}

const ServerKind kMariaDb{
    "MariaDB",
    "TABRIX_MARIADB",
    "MariaDB Unicode",
    [](const QString& name) {
        return QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4;").arg(quoted(name));
    },
    [](const QString& name) {
        return QStringLiteral("DROP DATABASE IF EXISTS %1;").arg(quoted(name));
    },
    mariadb,
    rowsSplitByBars,
};

}  // namespace

MariaDbFixture::MariaDbFixture(const QString& sql) : ServerFixture(kMariaDb, sql) {}

}  // namespace tabrix::test
