#include "db/connectionstring.h"

#include <QStringList>

namespace tabrix::db {

namespace {

bool isStandardKey(const QString& key) {
    static const QStringList kKeys = {QStringLiteral("DSN"),     QStringLiteral("DRIVER"),
                                      QStringLiteral("UID"),     QStringLiteral("PWD"),
                                      QStringLiteral("FILEDSN"), QStringLiteral("SAVEFILE")};
    return kKeys.contains(key.trimmed(), Qt::CaseInsensitive);
}

}  // namespace

QString withStandardKeys(const QString& connectionString) {
    QString result;
    result.reserve(connectionString.size());
    qsizetype itemStart = 0;
    while (itemStart <= connectionString.size()) {
        const qsizetype equals = connectionString.indexOf(QLatin1Char('='), itemStart);
        const qsizetype semicolon = connectionString.indexOf(QLatin1Char(';'), itemStart);
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            // An item without a value: copy it up to its end.
            const qsizetype end = semicolon < 0 ? connectionString.size() : semicolon + 1;
            result += connectionString.mid(itemStart, end - itemStart);
            if (semicolon < 0) {
                break;
            }
            itemStart = end;
            continue;
        }
        const QString key = connectionString.mid(itemStart, equals - itemStart);
        result += isStandardKey(key) ? key.toUpper() : key;
        // The value runs to the next ";" outside braces.
        qsizetype pos = equals + 1;
        while (pos < connectionString.size() && connectionString.at(pos) == QLatin1Char(' ')) {
            ++pos;
        }
        qsizetype end = -1;
        if (pos < connectionString.size() && connectionString.at(pos) == QLatin1Char('{')) {
            const qsizetype close = connectionString.indexOf(QLatin1Char('}'), pos);
            end = close < 0 ? -1 : connectionString.indexOf(QLatin1Char(';'), close);
        } else {
            end = connectionString.indexOf(QLatin1Char(';'), pos);
        }
        const qsizetype valueEnd = end < 0 ? connectionString.size() : end + 1;
        result += connectionString.mid(equals, valueEnd - equals);
        if (end < 0) {
            break;
        }
        itemStart = valueEnd;
    }
    return result;
}

}  // namespace tabrix::db
