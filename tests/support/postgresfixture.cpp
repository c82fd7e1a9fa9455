#include "postgresfixture.h"

#include <QProcess>

namespace tabrix::test {

namespace {

const QString kAdminDatabase = QStringLiteral("postgres");

QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

bool psql(const ServerAddress& address, const QString& database, const QString& sql,
          QString* output, QString* error) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGPASSWORD"), address.password);
    environment.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    QProcess psql;
    psql.setProcessEnvironment(environment);
    // -X: no ~/.psqlrc; -w: never ask for a password; -A -t: bare rows.
    psql.start(QStringLiteral("psql"),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-w"),
                QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-v"),
                QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), address.host,
                QStringLiteral("-p"), address.port, QStringLiteral("-U"), address.user,
                QStringLiteral("-d"), database.isEmpty() ? kAdminDatabase : database,
                QStringLiteral("-f"), QStringLiteral("-")});
    if (!psql.waitForStarted()) {
        *error = QStringLiteral("psql could not be started");
        return false;
    }
    psql.write(sql.toUtf8());
    psql.closeWriteChannel();
    psql.waitForFinished(-1);
    *output = QString::fromUtf8(psql.readAllStandardOutput());
    *error = QString::fromUtf8(psql.readAllStandardError());
    return psql.exitStatus() == QProcess::NormalExit && psql.exitCode() == 0;
}

const ServerKind kPostgreSql{
    "PostgreSQL",
    "TABRIX_PG",
    "PostgreSQL Unicode",
    [](const QString& name) { return QStringLiteral("CREATE DATABASE %1;").arg(quoted(name)); },
    [](const QString& name) {
        return QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE);").arg(quoted(name));
    },
    psql,
    [](QString output) { return output.trimmed(); },
};

}  // namespace

PostgresFixture::PostgresFixture(const QString& sql) : ServerFixture(kPostgreSql, sql) {}

}  // namespace tabrix::test
