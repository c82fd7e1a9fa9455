#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "db/connection.h"
#include "db/rowset.h"

namespace tabrix::window {

// What the window's common file dialog remembers between uses.
struct FileDialogState {
    QString fileName;
};

// The state the window's subsystems share, in one place. The names are those the code of
// every subsystem uses for it.
struct WindowState {
    // Connection
    QString gsConnstring;  // "" while no database has been chosen
    int giDbKind = 0;      // 0 Access (MSysObjects), 1 any other DBMS, 2 SQL Server
    std::unique_ptr<db::Connection> cnMain;
    bool bConnected = false;
    QString sStmtSep;  // written after generated statements: "**", or "GO" for SQL Server
    // What the driver and the server told of their SQL when the connection was last opened:
    // how names are quoted and how a backslash in a text reads. Kept while no connection is
    // open, so that the builders write for the database they were listed from.
    db::SqlDialect dialect;
    // A statement may have changed how the open session reads a backslash (SET sql_mode): the
    // session is asked again. Kept as it was while no connection is open.
    void followSqlMode() {
        if (cnMain && bConnected) {
            if (const auto backslash = cnMain->sessionBackslash()) {
                dialect.backslash = *backslash;
            }
        }
    }
    FileDialogState Cdlg1;
    // What the window calls the database it works on, for the user to tell it from any
    // other: "shop on 127.0.0.1", a file's path; "" while no connection string is known.
    QString databaseName;
    // The user's switch, kept for each database: every statement that writes is refused.
    bool readOnly = false;

    // Schema browser
    QString gsSql;  // the last catalogue query
    bool bSelectingAll = false;
    QString sLastList;  // "T" after a click in the table list, "F" in the field list

    // Result view
    std::shared_ptr<const db::RowSet> rsGrid;
    QString sGridQuery;

    bool gbInTray = false;
};

}  // namespace tabrix::window
