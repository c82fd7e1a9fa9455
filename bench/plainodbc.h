#pragma once

#include <QString>

#include <sql.h>
#include <sqlext.h>

namespace tabrix::bench {

// A connection through straight ODBC calls and one statement handle, freed in order when it
// goes: what the minimal programs that Tabrix is measured against use.
struct PlainOdbc {
    PlainOdbc() = default;
    ~PlainOdbc();
    PlainOdbc(const PlainOdbc&) = delete;
    PlainOdbc& operator=(const PlainOdbc&) = delete;

    // Connects without any prompt and allocates the statement; false when it cannot connect.
    bool connect(const QString& connectionString);

    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
    SQLHSTMT statement = SQL_NULL_HSTMT;
};

}  // namespace tabrix::bench
