#include "db/dsnregistrar.h"

#include <odbcinst.h>

#include <QHash>
#include <QMutex>
#include <QStringList>

#include "db/connectionstring.h"

namespace tabrix::db {

namespace {

QString installerError() {
    QStringList messages;
    for (WORD record = 1; record <= 8; ++record) {
        DWORD code = 0;
        char text[SQL_MAX_MESSAGE_LENGTH] = {};
        WORD length = 0;
        const RETCODE rc = SQLInstallerError(record, &code, text, sizeof text, &length);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
            break;
        }
        messages << QString::fromUtf8(text);
    }
    return messages.isEmpty() ? QStringLiteral("The data source could not be written.")
                              : messages.join(QLatin1Char('\n'));
}

bool writeValue(const QByteArray& section, const QString& key, const QString& value) {
    return SQLWritePrivateProfileString(section.constData(), key.toUtf8().constData(),
                                        value.toUtf8().constData(), "odbc.ini") != 0;
}

using Attribute = QPair<QString, QString>;

QList<Attribute> attributeList(const QString& attributes) {
    QList<Attribute> list;
    for (const QString& item : attributes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            continue;
        }
        const QString key = item.left(equals).trimmed();
        const QString value = item.mid(equals + 1).trimmed();
        list << Attribute{key, value};
        // The Access drivers here read the file from "Database"; Windows' own reads "DBQ".
        if (key.compare(QLatin1String("DBQ"), Qt::CaseInsensitive) == 0) {
            list << Attribute{QStringLiteral("Database"), value};
        }
    }
    return list;
}

// Data sources written by this process: name (upper case) -> driver connection items.
QHash<QString, QString>& registered() {
    static QHash<QString, QString> sources;
    return sources;
}

QMutex& registeredMutex() {
    static QMutex mutex;
    return mutex;
}

}  // namespace

bool DsnRegistrar::RegisterDsn(const QString& dsnName, const QString& driver,
                               const QString& description, const QString& attributes,
                               QString* error) {
    const QByteArray section = dsnName.toUtf8();
    const QList<Attribute> list = attributeList(attributes);
    SQLSetConfigMode(ODBC_USER_DSN);
    bool ok = SQLWriteDSNToIni(section.constData(), driver.toUtf8().constData()) != 0 &&
              writeValue(section, QStringLiteral("Description"), description);
    QString items = QStringLiteral("DRIVER={") + driver + QLatin1Char('}');
    for (const auto& [key, value] : list) {
        if (!ok) {
            break;
        }
        ok = writeValue(section, key, value);
        items += QLatin1Char(';') + key + QLatin1Char('=') + connectionValue(value);
    }
    SQLSetConfigMode(ODBC_BOTH_DSN);
    const QMutexLocker lock(&registeredMutex());
    if (ok) {
        registered().insert(dsnName.toUpper(), items);
    } else {
        registered().remove(dsnName.toUpper());
        if (error != nullptr) {
            *error = installerError();
        }
    }
    return ok;
}

QString DsnRegistrar::resolveRegistered(const QString& connectionString) {
    QStringList kept;
    QString driverItems;
    bool sawDataSource = false;
    const QMutexLocker lock(&registeredMutex());
    for (const ConnectionItem& item : connectionItems(connectionString)) {
        if (!sawDataSource && item.hasValue &&
            item.key.compare(QLatin1String("DSN"), Qt::CaseInsensitive) == 0) {
            // As for drivers, the first data source named is the one that counts.
            sawDataSource = true;
            driverItems = registered().value(item.value.toUpper());
            if (!driverItems.isEmpty()) {
                continue;
            }
        }
        if (!item.text.trimmed().isEmpty()) {
            kept << item.text;
        }
    }
    if (driverItems.isEmpty()) {
        return connectionString;
    }
    return kept.isEmpty() ? driverItems
                          : driverItems + QLatin1Char(';') + kept.join(QLatin1Char(';'));
}

}  // namespace tabrix::db
