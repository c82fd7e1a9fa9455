#include "db/dberror.h"

namespace tabrix::db {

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
