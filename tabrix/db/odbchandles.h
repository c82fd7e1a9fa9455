#pragma once

// Internal to the data layer: ODBC handles with owners, and reading a handle's diagnostics.

#include <sql.h>
#include <sqlext.h>

#include <QByteArray>
#include <QString>

#include "db/dberror.h"

namespace tabrix::db::detail {

// A handle freed when its owner goes. The environment outlives every connection.
class OdbcHandle {
public:
    OdbcHandle() = default;
    OdbcHandle(SQLSMALLINT type, SQLHANDLE handle) : type_(type), handle_(handle) {}
    ~OdbcHandle() { reset(); }
    OdbcHandle(const OdbcHandle&) = delete;
    OdbcHandle& operator=(const OdbcHandle&) = delete;
    OdbcHandle(OdbcHandle&& other) noexcept;
    OdbcHandle& operator=(OdbcHandle&& other) noexcept;

    SQLHANDLE get() const { return handle_; }
    SQLSMALLINT type() const { return type_; }
    explicit operator bool() const { return handle_ != SQL_NULL_HANDLE; }
    void reset();

    static OdbcHandle allocate(SQLSMALLINT type, SQLHANDLE parent, DbError* error);

private:
    SQLSMALLINT type_ = 0;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

// The process's one ODBC environment (ODBC 3 behaviour), made on first use.
SQLHENV environment(DbError* error);

// Every diagnostic record of the handle, joined line by line; SQLSTATE and native code
// are those of the first record.
DbError diagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

// The narrow ODBC calls take UTF-8: the driver manager passes it through to narrow drivers
// unchanged and converts it for wide ones, so characters outside the BMP survive either way.
inline QByteArray toSqlText(const QString& text) {
    return text.toUtf8();
}
inline QString fromSqlText(const SQLCHAR* text, qsizetype length) {
    return QString::fromUtf8(reinterpret_cast<const char*>(text), length);
}
inline SQLCHAR* sqlChars(QByteArray& bytes) {
    return reinterpret_cast<SQLCHAR*>(bytes.data());
}

}  // namespace tabrix::db::detail
