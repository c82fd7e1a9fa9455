#include "postgresfixture.h"

#include <QProcess>
#include <QTest>
#include <QUuid>

namespace tabrix::test {

namespace {

const QString kAdminDatabase = QStringLiteral("postgres");

QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

}  // namespace

PostgresFixture::PostgresFixture(const QString& sql) {
    const struct {
        const char* name;
        QString* value;
    } settings[] = {{"TABRIX_PG_HOST", &host_},
                    {"TABRIX_PG_PORT", &port_},
                    {"TABRIX_PG_USER", &user_},
                    {"TABRIX_PG_PASSWORD", &password_}};
    for (const auto& setting : settings) {
        *setting.value = qEnvironmentVariable(setting.name);
        if (setting.value->isEmpty()) {
            unavailableReason_ = QStringLiteral("no PostgreSQL test server (%1 unset)")
                                     .arg(QLatin1String(setting.name));
            return;
        }
    }

    const QString name =
        QStringLiteral("tabrix_") + QUuid::createUuid().toString(QUuid::Id128).toLower();
    QString output;
    QString error;
    if (!psql(kAdminDatabase, QStringLiteral("CREATE DATABASE %1;").arg(quoted(name)), &output,
              &error)) {
        unavailableReason_ = QStringLiteral("no PostgreSQL test server at %1:%2 (%3)")
                                 .arg(host_, port_, error.trimmed());
        return;
    }
    database_ = name;
    available_ = true;

    valid_ = sql.isEmpty() || psql(database_, sql, &output, &error);
    if (!valid_) {
        QTest::qFail(qPrintable(QStringLiteral("fixture SQL failed: ") + error), __FILE__,
                     __LINE__);
    }
}

PostgresFixture::~PostgresFixture() {
    if (!available_) {
        return;
    }
    QString output;
    QString error;
    if (!psql(kAdminDatabase,
              QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE);").arg(quoted(database_)),
              &output, &error)) {
        qWarning("the test database %s was not dropped: %s", qPrintable(database_),
                 qPrintable(error));
    }
}

QString PostgresFixture::connectionString() const {
    return connectionStringWithoutPassword() + QStringLiteral(";PWD=") + password_;
}

QString PostgresFixture::connectionStringWithoutPassword() const {
    return QStringLiteral("Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;UID=%4")
        .arg(host_, port_, database_, user_);
}

QString PostgresFixture::run(const QString& sql) const {
    QString output;
    QString error;
    if (!psql(database_, sql, &output, &error)) {
        QTest::qFail(qPrintable(QStringLiteral("psql failed: ") + error), __FILE__, __LINE__);
    }
    return output;
}

QString PostgresFixture::rows(const QString& sql) const {
    return run(sql).trimmed();
}

bool PostgresFixture::psql(const QString& database, const QString& sql, QString* output,
                           QString* error) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGPASSWORD"), password_);
    environment.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    QProcess psql;
    psql.setProcessEnvironment(environment);
    // -X: no ~/.psqlrc; -w: never ask for a password; -A -t: bare rows.
    psql.start(
        QStringLiteral("psql"),
        {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-w"), QStringLiteral("-A"),
         QStringLiteral("-t"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
         QStringLiteral("-h"), host_, QStringLiteral("-p"), port_, QStringLiteral("-U"), user_,
         QStringLiteral("-d"), database, QStringLiteral("-f"), QStringLiteral("-")});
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

}  // namespace tabrix::test
