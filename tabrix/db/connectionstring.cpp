#include "db/connectionstring.h"

#include <QStringList>

#include <odbcinst.h>

namespace tabrix::db {

namespace {

QString standardKey(const QString& key) {
    static const QStringList kKeys = {QStringLiteral("DSN"),     QStringLiteral("DRIVER"),
                                      QStringLiteral("UID"),     QStringLiteral("PWD"),
                                      QStringLiteral("FILEDSN"), QStringLiteral("SAVEFILE")};
    const QString trimmed = key.trimmed();
    if (trimmed.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("PWD");
    }
    return kKeys.contains(trimmed, Qt::CaseInsensitive) ? trimmed.toUpper() : trimmed;
}

// The end of the value that starts at `from`: the next ";" outside braces, or the end.
qsizetype valueEnd(const QString& text, qsizetype from) {
    qsizetype pos = from;
    while (pos < text.size() && text.at(pos) == QLatin1Char(' ')) {
        ++pos;
    }
    if (pos < text.size() && text.at(pos) == QLatin1Char('{')) {
        const qsizetype close = text.indexOf(QLatin1Char('}'), pos);
        if (close >= 0) {
            pos = close;
        }
    }
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'), pos);
    return semicolon < 0 ? text.size() : semicolon;
}

QString valueOf(const QString& connectionString, const QString& key) {
    for (const QString& item : withStandardKeys(connectionString).split(QLatin1Char(';'))) {
        if (item.section(QLatin1Char('='), 0, 0).compare(key, Qt::CaseInsensitive) == 0) {
            QString value = item.section(QLatin1Char('='), 1);
            if (value.startsWith(QLatin1Char('{')) && value.endsWith(QLatin1Char('}'))) {
                value = value.mid(1, value.size() - 2)
                            .replace(QStringLiteral("}}"), QStringLiteral("}"));
            }
            return value;
        }
    }
    return {};
}

QString dataSourceValue(const QString& dataSource, const char* key) {
    char value[4096] = {};
    SQLGetPrivateProfileString(dataSource.toUtf8().constData(), key, "", value, sizeof value,
                               "odbc.ini");
    return QString::fromUtf8(value).trimmed();
}

}  // namespace

QString connectionValue(const QString& value) {
    const bool needsBraces = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) ||
                             value.contains(QLatin1Char('}')) || value != value.trimmed();
    if (!needsBraces) {
        return value;
    }
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

QString databaseFileOf(const QString& connectionString) {
    for (const QString& key : {QStringLiteral("Database"), QStringLiteral("DBQ")}) {
        const QString file = valueOf(connectionString, key);
        if (!file.isEmpty()) {
            return file;
        }
    }
    const QString dataSource = valueOf(connectionString, QStringLiteral("DSN"));
    if (dataSource.isEmpty()) {
        return {};
    }
    for (const char* key : {"Database", "DBQ"}) {
        const QString file = dataSourceValue(dataSource, key);
        if (!file.isEmpty()) {
            return file;
        }
    }
    return {};
}

QString withStandardKeys(const QString& connectionString) {
    QStringList items;
    qsizetype start = 0;
    while (start < connectionString.size()) {
        const qsizetype semicolon = connectionString.indexOf(QLatin1Char(';'), start);
        const qsizetype equals = connectionString.indexOf(QLatin1Char('='), start);
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            // An item without a value.
            const qsizetype end = semicolon < 0 ? connectionString.size() : semicolon;
            items << connectionString.mid(start, end - start);
            start = end + 1;
            continue;
        }
        const qsizetype end = valueEnd(connectionString, equals + 1);
        const QString key = standardKey(connectionString.mid(start, equals - start));
        const QString value = connectionString.mid(equals + 1, end - equals - 1).trimmed();
        items << key + QLatin1Char('=') + value;
        start = end + 1;
    }
    QString result = items.join(QLatin1Char(';'));
    if (connectionString.endsWith(QLatin1Char(';'))) {
        result += QLatin1Char(';');
    }
    return result;
}

}  // namespace tabrix::db
