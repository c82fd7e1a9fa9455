/*
 * Keeps the last connection string, with its password items stripped before it is stored, and a
 * list of database identities marked read-only. Both live in application settings.
 */
#include "shell/recentconnection.h"

#include "platform/appsettings.h"
#include "shell/connectionrules.h"

namespace tabrix::shell {

namespace {

const QString kKey = QStringLiteral("RecentConn/ConnStr");
const QString kReadOnlyKey = QStringLiteral("RecentConn/ReadOnly");

}  // namespace

QString readRecentConnection() {
    return platform::appSettings().value(kKey, QString()).toString();
}

void rememberConnection(const QString& connectionString) {
    platform::appSettings().setValue(kKey, withoutPasswordItems(connectionString));
}

// An empty identity is never read-only, and rememberReadOnly ignores it too.
bool isReadOnlyDatabase(const QString& identity) {
    return !identity.isEmpty() &&
           platform::appSettings().value(kReadOnlyKey).toStringList().contains(identity);
}

void rememberReadOnly(const QString& identity, bool readOnly) {
    if (identity.isEmpty()) {
        return;
    }
    QSettings settings = platform::appSettings();
    QStringList databases = settings.value(kReadOnlyKey).toStringList();
    // The identity is removed before it is appended, so it appears at most once: marking a
    // database twice leaves one entry, and unmarking the only entry removes the key entirely.
    databases.removeAll(identity);
    if (readOnly) {
        databases << identity;
    }
    if (databases.isEmpty()) {
        settings.remove(kReadOnlyKey);
    } else {
        settings.setValue(kReadOnlyKey, databases);
    }
}

}  // namespace tabrix::shell
