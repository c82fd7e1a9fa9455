#pragma once

#include <QString>

namespace tabrix::shell {

// The connection string remembered between runs (settings "Tabrix", section "RecentConn",
// key "ConnStr"), never with its password items.
QString readRecentConnection();
void rememberConnection(const QString& connectionString);

}  // namespace tabrix::shell
