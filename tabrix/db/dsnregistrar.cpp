#include "db/dsnregistrar.h"

#include <odbcinst.h>

#include <algorithm>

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

// Why odbc.ini would not give this text back as it is, or "" when it would: the file has one
// entry a line, and its reader drops blanks at the ends of names and values.
QString notKept(const QString& what, const QString& text) {
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        return what + QStringLiteral(" \"") + text +
               QStringLiteral("\" holds a line break (CR or LF), which a data source cannot keep.");
    }
    if (text != text.trimmed()) {
        return what + QStringLiteral(" \"") + text +
               QStringLiteral("\" begins or ends with a blank, which a data source cannot keep.");
    }
    return {};
}

// The driver manager loads the library these keys name, whatever driver the entry names.
bool namesALibrary(const QString& key) {
    static const QStringList kKeys = {QStringLiteral("Driver"), QStringLiteral("Driver64"),
                                      QStringLiteral("Setup"), QStringLiteral("Setup64")};
    return kKeys.contains(key, Qt::CaseInsensitive);
}

QString attributeRefusal(const QString& key, const QString& value) {
    if (namesALibrary(key)) {
        return QStringLiteral("The attribute \"") + key +
               QStringLiteral(
                   "\" would choose the library the driver manager loads; a data "
                   "source gets only the name of its driver.");
    }
    const QString keyRefusal = notKept(QStringLiteral("The attribute name"), key);
    if (!keyRefusal.isEmpty()) {
        return keyRefusal;
    }
    static const QString kSeparators = QStringLiteral("=;[]{}");
    const bool plainKey = !key.isEmpty() && std::none_of(key.begin(), key.end(), [](QChar c) {
        return kSeparators.contains(c);
    });
    if (!plainKey) {
        return QStringLiteral("The attribute name \"") + key +
               QStringLiteral("\" cannot be written to a data source.");
    }
    return notKept(QStringLiteral("The ") + key + QStringLiteral(" value"), value);
}

QString refusal(const QString& dsnName, const QString& driver, const QString& description,
                const DsnAttributes& attributes) {
    if (driver != kAccessDriver && driver != kSqliteDriver) {
        return QStringLiteral("Tabrix writes data sources only for the drivers \"") +
               kAccessDriver + QStringLiteral("\" and \"") + kSqliteDriver +
               QStringLiteral("\", not for \"") + driver + QStringLiteral("\".");
    }
    QString why = notKept(QStringLiteral("The data source name"), dsnName);
    if (why.isEmpty() && (dsnName.isEmpty() || !SQLValidDSN(dsnName.toUtf8().constData()))) {
        why =
            QStringLiteral("\"") + dsnName + QStringLiteral("\" is not a valid data source name.");
    }
    if (why.isEmpty()) {
        why = notKept(QStringLiteral("The description"), description);
    }
    for (qsizetype i = 0; why.isEmpty() && i < attributes.size(); ++i) {
        why = attributeRefusal(attributes.at(i).first, attributes.at(i).second);
    }
    return why;
}

// The Access drivers here read the file from "Database"; Windows' own reads "DBQ".
DsnAttributes withDatabaseKey(const DsnAttributes& attributes) {
    DsnAttributes list;
    for (const DsnAttribute& attribute : attributes) {
        list << attribute;
        if (attribute.first.compare(QLatin1String("DBQ"), Qt::CaseInsensitive) == 0) {
            list << DsnAttribute{QStringLiteral("Database"), attribute.second};
        }
    }
    return list;
}

// A connection string that opens the data source as written, without its name where it can.
QString openingItems(const QString& dsnName, const QString& driver, const DsnAttributes& written) {
    QStringList items = {QStringLiteral("DRIVER={") + driver + QLatin1Char('}')};
    bool readFromDataSource = false;
    for (const auto& [key, value] : written) {
        if (connectionValue(value) == value) {
            items << key + QLatin1Char('=') + value;
        } else {
            readFromDataSource = true;
        }
    }
    if (readFromDataSource) {
        items.insert(1, QStringLiteral("DSN=") + dsnName);
    }
    return items.join(QLatin1Char(';'));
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
                               const QString& description, const DsnAttributes& attributes,
                               QString* error) {
    const QString refused = refusal(dsnName, driver, description, attributes);
    if (!refused.isEmpty()) {
        if (error != nullptr) {
            *error = refused;
        }
        return false;
    }
    const QByteArray section = dsnName.toUtf8();
    const DsnAttributes list = withDatabaseKey(attributes);
    SQLSetConfigMode(ODBC_USER_DSN);
    bool ok = SQLWriteDSNToIni(section.constData(), driver.toUtf8().constData()) != 0 &&
              writeValue(section, QStringLiteral("Description"), description);
    for (qsizetype i = 0; ok && i < list.size(); ++i) {
        ok = writeValue(section, list.at(i).first, list.at(i).second);
    }
    SQLSetConfigMode(ODBC_BOTH_DSN);
    const QMutexLocker lock(&registeredMutex());
    if (ok) {
        registered().insert(dsnName.toUpper(), openingItems(dsnName, driver, list));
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
