#pragma once

#include <QString>

namespace tabrix::shell {

// The connection string remembered between runs (settings "Tabrix", section "RecentConn",
// key "ConnStr"), never with its password items.
QString readRecentConnection();
void rememberConnection(const QString& connectionString);

// Whether the user made this database read-only; databases are told apart by their
// connection string as it opens them, without passwords.
bool isReadOnlyDatabase(const QString& identity);
void rememberReadOnly(const QString& identity, bool readOnly);

}  // namespace tabrix::shell
