#include "shell/recentconnection.h"

#include "platform/appsettings.h"
#include "shell/connectionrules.h"

namespace tabrix::shell {

namespace {

const QString kKey = QStringLiteral("RecentConn/ConnStr");

}  // namespace

QString readRecentConnection() {
    return platform::appSettings().value(kKey, QString()).toString();
}

void rememberConnection(const QString& connectionString) {
    platform::appSettings().setValue(kKey, withoutPasswordItems(connectionString));
}

}  // namespace tabrix::shell
