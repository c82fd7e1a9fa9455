#include "db/dsnregistrar.h"

#include <odbcinst.h>

#include <QStringList>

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

}  // namespace

bool DsnRegistrar::RegisterDsn(const QString& dsnName, const QString& driver,
                               const QString& description, const QString& attributes,
                               QString* error) {
    const QByteArray section = dsnName.toUtf8();
    SQLSetConfigMode(ODBC_USER_DSN);
    bool ok = SQLWriteDSNToIni(section.constData(), driver.toUtf8().constData()) != 0 &&
              writeValue(section, QStringLiteral("Description"), description);
    const QStringList items = attributes.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        if (!ok) {
            break;
        }
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            continue;
        }
        const QString key = item.left(equals).trimmed();
        const QString value = item.mid(equals + 1).trimmed();
        ok = writeValue(section, key, value);
        // The Access drivers here read the file from "Database"; Windows' own reads "DBQ".
        if (ok && key.compare(QLatin1String("DBQ"), Qt::CaseInsensitive) == 0) {
            ok = writeValue(section, QStringLiteral("Database"), value);
        }
    }
    SQLSetConfigMode(ODBC_BOTH_DSN);
    if (!ok && error != nullptr) {
        *error = installerError();
    }
    return ok;
}

}  // namespace tabrix::db
