/*
 * Splits ODBC connection strings into items and answers questions about them. connectionItems is
 * the one parser, and the lookups and withStandardKeys all read the string through it, mostly by
 * way of connectionStringValue. Lookups that may fall back to a data source (databaseFileOf,
 * valueOf) search the string first, then the DSN's section of odbc.ini through dataSourceValue.
 * databaseLabel combines these lookups into a name to show, and connectionValue writes a value so
 * that connectionItems reads it back unchanged.
 */
#include "db/connectionstring.h"

#include <QStringList>

#include <odbcinst.h>

namespace tabrix::db {

namespace {

// Only the six ODBC keys are upper-cased, matched in any case, and "Password" in any case becomes
// PWD. Any other key comes back as written, so "dsn" becomes "DSN" while "Server" stays "Server".
QString standardKey(const QString& key) {
    static const QStringList kKeys = {QStringLiteral("DSN"),     QStringLiteral("DRIVER"),
                                      QStringLiteral("UID"),     QStringLiteral("PWD"),
                                      QStringLiteral("FILEDSN"), QStringLiteral("SAVEFILE")};
    if (key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("PWD");
    }
    return kKeys.contains(key, Qt::CaseInsensitive) ? key.toUpper() : key;
}

// Reads the braced value that opens at `pos` into *value; returns where reading stopped,
// just past the closing brace or at the end of the text.
qsizetype readBraced(const QString& text, qsizetype pos, QString* value) {
    // Starts one past the opening brace, so the brace never reaches *value. A lone "}" ends the
    // value, while "}}" adds one "}" and skips the second brace. For "{a}}b}" the value is "a}b"
    // and the returned position is 6, the text's length.
    for (++pos; pos < text.size(); ++pos) {
        if (text.at(pos) != QLatin1Char('}')) {
            *value += text.at(pos);
        } else if (pos + 1 < text.size() && text.at(pos + 1) == QLatin1Char('}')) {
            *value += QLatin1Char('}');
            ++pos;
        } else {
            return pos + 1;
        }
    }
    // Reached only when no closing brace was found: the value keeps everything after "{", and pos
    // equals text.size().
    return pos;
}

QString dataSourceValue(const QString& dataSource, const char* key) {
    // The "" default comes back when the data source has no such entry, and callers treat an empty
    // result as unset.
    char value[4096] = {};
    SQLGetPrivateProfileString(dataSource.toUtf8().constData(), key, "", value, sizeof value,
                               "odbc.ini");
    return QString::fromUtf8(value).trimmed();
}

}  // namespace

QList<ConnectionItem> connectionItems(const QString& text) {
    QList<ConnectionItem> items;
    qsizetype start = 0;
    for (;;) {
        ConnectionItem item;
        qsizetype pos = start;
        // The key runs to the first "=" or ";", so a part with no "=" is all key and keeps
        // hasValue false.
        while (pos < text.size() && text.at(pos) != QLatin1Char('=') &&
               text.at(pos) != QLatin1Char(';')) {
            ++pos;
        }
        item.key = text.mid(start, pos - start).trimmed();
        if (pos < text.size() && text.at(pos) == QLatin1Char('=')) {
            item.hasValue = true;
            const qsizetype valueStart = pos + 1;
            pos = valueStart;
            // Blanks after "=" are skipped only to see whether the value opens with a brace;
            // valueText still starts right after "=".
            while (pos < text.size() && text.at(pos).isSpace()) {
                ++pos;
            }
            const bool braced = pos < text.size() && text.at(pos) == QLatin1Char('{');
            if (braced) {
                pos = readBraced(text, pos, &item.value);
            }
            // After a braced value, the search for ";" starts past the closing brace, so a ";"
            // inside braces does not split the item. Any text between that brace and the ";" stays
            // in valueText but not in value.
            const qsizetype semicolon = text.indexOf(QLatin1Char(';'), pos);
            pos = semicolon < 0 ? text.size() : semicolon;
            item.valueText = text.mid(valueStart, pos - valueStart).trimmed();
            if (!braced) {
                item.value = item.valueText;
            }
        }
        // The item's text runs from its start to the separator, which is what lets the joined
        // texts rebuild the input.
        item.text = text.mid(start, pos - start);
        items << item;
        // An empty input or a trailing ";" still yields an item with an empty key, so the list is
        // never empty. For "a=1;", the items are "a=1" and "", and joining them with ";" gives
        // "a=1;" back.
        if (pos >= text.size()) {
            return items;
        }
        start = pos + 1;
    }
}

// Only items with "=" count, and the first match wins, so a key repeated later is ignored. A key
// given an empty value returns "", just as an absent one does.
QString connectionStringValue(const QString& connectionString, const QString& key) {
    for (const ConnectionItem& item : connectionItems(connectionString)) {
        if (item.hasValue && item.key.compare(key, Qt::CaseInsensitive) == 0) {
            return item.value;
        }
    }
    return {};
}

QString connectionValue(const QString& value) {
    // Blanks at either end need braces because an unbraced value is trimmed when read back. For
    // example, " x" becomes "{ x}", and "a}b" becomes "{a}}b}", which connectionItems reads as
    // "a}b".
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
    // Both of the string's own keys are tried before any data source lookup, so a DSN's file is
    // used only when the string gives neither.
    for (const QString& key : {QStringLiteral("Database"), QStringLiteral("DBQ")}) {
        const QString file = connectionStringValue(connectionString, key);
        if (!file.isEmpty()) {
            return file;
        }
    }
    const QString dataSource = connectionStringValue(connectionString, QStringLiteral("DSN"));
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

namespace {

// The first value that the string, or else the data source it names, gives to one of the keys.
QString valueOf(const QString& connectionString, std::initializer_list<const char*> keys) {
    // Keys are tried in the caller's order, and all of them in the string before any in the data
    // source.
    for (const char* key : keys) {
        const QString value = connectionStringValue(connectionString, QString::fromLatin1(key));
        if (!value.isEmpty()) {
            return value;
        }
    }
    const QString dataSource = connectionStringValue(connectionString, QStringLiteral("DSN"));
    if (dataSource.isEmpty()) {
        return {};
    }
    for (const char* key : keys) {
        const QString value = dataSourceValue(dataSource, key);
        if (!value.isEmpty()) {
            return value;
        }
    }
    return {};
}

}  // namespace

LoginTarget loginTargetOf(const QString& connectionString) {
    // Each field is looked up on its own, so the user may come from the string while the server
    // comes from the DSN.
    return {valueOf(connectionString, {"UID", "User", "Username", "User ID", "User Name"}),
            valueOf(connectionString, {"Server", "Servername", "Host", "Hostname"}),
            valueOf(connectionString, {"Database", "DBQ", "DBName", "Initial Catalog"})};
}

QString databaseLabel(const QString& connectionString, const QString& currentCatalog,
                      bool fileDatabase) {
    // A file database prefers the string's file over the catalogue, while a server database
    // prefers currentCatalog over the string's database.
    if (fileDatabase) {
        const QString file = databaseFileOf(connectionString);
        return file.isEmpty() ? currentCatalog : file;
    }
    const LoginTarget target = loginTargetOf(connectionString);
    QString server = target.server.isEmpty() ? QStringLiteral("localhost") : target.server;
    const QString port = valueOf(connectionString, {"Port"});
    if (!port.isEmpty()) {
        server += QLatin1Char(':') + port;
    }
    const QString database = currentCatalog.isEmpty() ? target.database : currentCatalog;
    // With no server, port or database named anywhere, the result is "server localhost".
    return database.isEmpty() ? QStringLiteral("server ") + server
                              : database + QStringLiteral(" on ") + server;
}

QString withStandardKeys(const QString& connectionString) {
    QStringList parts;
    for (const ConnectionItem& item : connectionItems(connectionString)) {
        // A keyed item keeps valueText, so braces survive as written while the blanks around key
        // and value go. A part without "=" passes through unchanged, empty parts included, so the
        // separators stay where they were.
        parts << (item.hasValue ? standardKey(item.key) + QLatin1Char('=') + item.valueText
                                : item.text);
    }
    return parts.join(QLatin1Char(';'));
}

}  // namespace tabrix::db
