#include "db/dberror.h"

#include <algorithm>

namespace tabrix::db {

bool DbError::isLoginRefused() const {
    if (sqlState.startsWith(QLatin1String("28"))) {
        return true;
    }
    if (sqlState != QLatin1String("08001")) {
        return false;
    }
    // psqlODBC reports every failed connection as 08001 and passes on libpq's text, which
    // alone tells a refused or missing password from, say, a server that is not there.
    // Methods that take no password (peer, ident, certificates) are left out: asking for one
    // would not help.
    static const QStringList kPasswordRefusals = {
        QStringLiteral("password authentication failed"),
        QStringLiteral("no password supplied"),
        QStringLiteral("PAM authentication failed"),
        QStringLiteral("LDAP authentication failed"),
        QStringLiteral("RADIUS authentication failed"),
    };
    return std::any_of(
        kPasswordRefusals.begin(), kPasswordRefusals.end(),
        [this](const QString& phrase) { return message.contains(phrase, Qt::CaseInsensitive); });
}

QString DbError::text() const {
    if (explanation.isEmpty()) {
        return message;
    }
    return message.isEmpty() ? explanation : explanation + QStringLiteral("\r\n\r\n") + message;
}

qint64 DbError::number() const {
    constexpr qint64 kGeneralProviderFailure = -2147467259;
    return nativeCode != 0 ? nativeCode : kGeneralProviderFailure;
}

QString DbError::source() const {
    if (!origin.isEmpty()) {
        return origin;
    }
    QStringList parts;
    qsizetype pos = 0;
    while (pos < message.size() && message.at(pos) == QLatin1Char('[')) {
        const qsizetype close = message.indexOf(QLatin1Char(']'), pos);
        if (close < 0) {
            break;
        }
        parts << message.mid(pos + 1, close - pos - 1);
        pos = close + 1;
    }
    return parts.isEmpty() ? QStringLiteral("ODBC") : parts.join(QLatin1Char(' '));
}

DbError DbError::make(const QString& sqlState, const QString& message, int nativeCode) {
    DbError error;
    error.sqlState = sqlState;
    error.message = message;
    error.nativeCode = nativeCode;
    return error;
}

DbError DbError::fromTabrix(const QString& message) {
    DbError error = make(QStringLiteral("HY000"), message);
    error.origin = QStringLiteral("Tabrix");
    return error;
}

}  // namespace tabrix::db
