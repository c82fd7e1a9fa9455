#include "shell/recentconnection.h"

#include <QSettings>

#include "shell/connectionrules.h"

namespace tabrix::shell {

namespace {

const QString kKey = QStringLiteral("RecentConn/ConnStr");

QSettings settings() {
    return QSettings(QStringLiteral("Tabrix"), QStringLiteral("Tabrix"));
}

}  // namespace

QString readRecentConnection() {
    return settings().value(kKey, QString()).toString();
}

void rememberConnection(const QString& connectionString) {
    settings().setValue(kKey, withoutPasswordItems(connectionString));
}

}  // namespace tabrix::shell
