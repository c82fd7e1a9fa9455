#include "serverfixture.h"

#include <QTest>
#include <QUuid>

#include "mariadbfixture.h"
#include "postgresfixture.h"

namespace tabrix::test {

ServerFixture::ServerFixture(const ServerKind& kind, const QString& sql) : kind_(kind) {
    const struct {
        const char* suffix;
        QString* value;
    } settings[] = {{"_HOST", &address_.host},
                    {"_PORT", &address_.port},
                    {"_USER", &address_.user},
                    {"_PASSWORD", &address_.password}};
    for (const auto& setting : settings) {
        const QString variable =
            QLatin1String(kind_.environmentPrefix) + QLatin1String(setting.suffix);
        *setting.value = qEnvironmentVariable(qPrintable(variable));
        if (setting.value->isEmpty()) {
            unavailableReason_ = QStringLiteral("no %1 test server (%2 unset)")
                                     .arg(QLatin1String(kind_.name), variable);
            return;
        }
    }

    const QString name =
        QStringLiteral("tabrix_") + QUuid::createUuid().toString(QUuid::Id128).toLower();
    QString output;
    QString error;
    if (!kind_.client(address_, QString(), kind_.createDatabase(name), &output, &error)) {
        unavailableReason_ =
            QStringLiteral("no %1 test server at %2:%3 (%4)")
                .arg(QLatin1String(kind_.name), address_.host, address_.port, error.trimmed());
        return;
    }
    database_ = name;
    available_ = true;

    valid_ = sql.isEmpty() || kind_.client(address_, database_, sql, &output, &error);
    if (!valid_) {
        QTest::qFail(qPrintable(QStringLiteral("fixture SQL failed: ") + error), __FILE__,
                     __LINE__);
    }
}

ServerFixture::~ServerFixture() {
    if (!available_) {
        return;
    }
    QString output;
    QString error;
    if (!kind_.client(address_, QString(), kind_.dropDatabase(database_), &output, &error)) {
        qWarning("the test database %s was not dropped: %s", qPrintable(database_),
                 qPrintable(error));
    }
}

QString ServerFixture::connectionString() const {
    return connectionStringWithoutPassword() + QStringLiteral(";PWD=") + address_.password;
}

QString ServerFixture::connectionStringWithoutPassword() const {
    return QStringLiteral("Driver={%1};Server=%2;Port=%3;Database=%4;UID=%5")
        .arg(QLatin1String(kind_.driver), address_.host, address_.port, database_, address_.user);
}

QString ServerFixture::run(const QString& sql) const {
    QString output;
    QString error;
    if (!kind_.client(address_, database_, sql, &output, &error)) {
        QTest::qFail(
            qPrintable(QStringLiteral("the %1 client failed: ").arg(QLatin1String(kind_.name)) +
                       error),
            __FILE__, __LINE__);
    }
    return output;
}

QString ServerFixture::rows(const QString& sql) const {
    return kind_.rows(run(sql));
}

std::unique_ptr<ServerFixture> serverFixture(const QString& server, const QString& sql) {
    if (server == QLatin1String("MariaDB")) {
        return std::make_unique<MariaDbFixture>(sql);
    }
    return std::make_unique<PostgresFixture>(sql);
}

}  // namespace tabrix::test
