#include "db/odbchandles.h"

#include <langinfo.h>
#include <clocale>
#include <cstring>
#include <mutex>
#include <utility>

namespace tabrix::db::detail {

OdbcHandle::OdbcHandle(OdbcHandle&& other) noexcept
    : type_(other.type_), handle_(std::exchange(other.handle_, nullptr)) {}

OdbcHandle& OdbcHandle::operator=(OdbcHandle&& other) noexcept {
    if (this != &other) {
        reset();
        type_ = other.type_;
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

void OdbcHandle::reset() {
    if (handle_ != SQL_NULL_HANDLE) {
        SQLFreeHandle(type_, handle_);
        handle_ = SQL_NULL_HANDLE;
    }
}

OdbcHandle OdbcHandle::allocate(SQLSMALLINT type, SQLHANDLE parent, DbError* error) {
    SQLHANDLE handle = SQL_NULL_HANDLE;
    const SQLRETURN rc = SQLAllocHandle(type, parent, &handle);
    if (!SQL_SUCCEEDED(rc)) {
        if (error != nullptr) {
            const SQLSMALLINT parentType =
                type == SQL_HANDLE_STMT ? SQL_HANDLE_DBC : SQL_HANDLE_ENV;
            *error = parent != SQL_NULL_HANDLE ? diagnostics(parentType, parent) : DbError();
            if (!error->isError()) {
                *error = DbError::make(QStringLiteral("HY001"),
                                       QStringLiteral("Unable to allocate an ODBC handle."));
            }
        }
        return {};
    }
    return {type, handle};
}

namespace {

// The driver manager converts between UTF-8 and UTF-16 with the C library's character set;
// under the plain C locale it would cut every character to one byte.
void ensureUtf8CharacterSet() {
    const char* codeset = nl_langinfo(CODESET);
    if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
}

}  // namespace

SQLHENV environment(DbError* error) {
    static std::once_flag once;
    static OdbcHandle env;
    static DbError setupError;
    std::call_once(once, [] {
        ensureUtf8CharacterSet();
        env = OdbcHandle::allocate(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &setupError);
        if (env) {
            const SQLRETURN rc =
                SQLSetEnvAttr(env.get(), SQL_ATTR_ODBC_VERSION,
                              reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_OV_ODBC3)), 0);
            if (!SQL_SUCCEEDED(rc)) {
                setupError = diagnostics(SQL_HANDLE_ENV, env.get());
                env.reset();
            }
        }
    });
    if (!env && error != nullptr) {
        *error = setupError;
    }
    return env.get();
}

DbError diagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
    DbError result;
    QStringList messages;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        QByteArray text(1024, '\0');
        SQLRETURN rc = SQLGetDiagRec(handleType, handle, record, state, &native, sqlChars(text),
                                     static_cast<SQLSMALLINT>(text.size()), &length);
        if (rc == SQL_SUCCESS_WITH_INFO && length >= text.size()) {
            text.resize(length + 1);
            rc = SQLGetDiagRec(handleType, handle, record, state, &native, sqlChars(text),
                               static_cast<SQLSMALLINT>(text.size()), &length);
        }
        if (!SQL_SUCCEEDED(rc)) {
            break;
        }
        if (record == 1) {
            result.sqlState = QString::fromLatin1(reinterpret_cast<const char*>(state));
            result.nativeCode = native;
        }
        messages << QString::fromUtf8(text.constData(), qMin<qsizetype>(length, text.size() - 1));
    }
    result.message = messages.join(QLatin1Char('\n'));
    return result;
}

}  // namespace tabrix::db::detail
