#include "db/driverchecks.h"

#include <array>
#include <cstring>

namespace tabrix::db::detail {

namespace {

constexpr int kProbeRows = 3;
constexpr std::size_t kProbeLength = 40;
// Shorter than the probe's values, so that each must be read again.
constexpr SQLLEN kBoundBytes = 8;

bool run(SQLHSTMT statement, const char* sql) {
    QByteArray text(sql);
    return SQL_SUCCEEDED(SQLExecDirect(statement, sqlChars(text), SQL_NTS));
}

// MariaDB's driver gives too short a length for some characters of its UTF-16 text (U+00D8 to
// U+00DB: 'ÚaÚb' as 4 bytes) and cuts it at a NUL; its narrow text is the connection's
// character set, which must then be UTF-8 to the last byte.
bool readsNarrowTextAsUtf8(SQLHDBC connection) {
    const OdbcHandle statement = OdbcHandle::allocate(SQL_HANDLE_STMT, connection, nullptr);
    // 'ÚaÚb', a NUL, 'b' and an emoji.
    const QByteArray expected = QByteArray::fromHex("c39a61c39a620062f09f9880");
    if (!statement ||
        !run(statement.get(), "select convert(X'c39a61c39a620062f09f9880' using utf8mb4)") ||
        !SQL_SUCCEEDED(SQLFetch(statement.get()))) {
        return false;
    }
    std::array<char, 64> value{};
    SQLLEN length = 0;
    return SQL_SUCCEEDED(SQLGetData(statement.get(), 1, SQL_C_CHAR, value.data(),
                                    static_cast<SQLLEN>(value.size()), &length)) &&
           length == expected.size() &&
           std::memcmp(value.data(), expected.constData(), expected.size()) == 0;
}

// Three rows whose values are longer than their buffers, fetched as one block: each value,
// read again row by row as the block reader does, must come back whole. MariaDB's driver
// claims it can and gives no data for every row after the first.
bool rereadsValuesOfABlock(SQLHDBC connection) {
    SQLUINTEGER extensions = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(connection, SQL_GETDATA_EXTENSIONS, &extensions,
                                  sizeof extensions, nullptr)) ||
        (extensions & SQL_GD_BLOCK) == 0 || (extensions & SQL_GD_BOUND) == 0) {
        return false;
    }
    const OdbcHandle handle = OdbcHandle::allocate(SQL_HANDLE_STMT, connection, nullptr);
    if (!handle) {
        return false;
    }
    SQLHSTMT statement = handle.get();
    std::array<QByteArray, kProbeRows> expected;
    QByteArray sql;
    for (int row = 0; row < kProbeRows; ++row) {
        expected[row] = QByteArray(kProbeLength, static_cast<char>('a' + row));
        sql += (row == 0 ? "select '" : " union all select '") + expected[row] + '\'';
    }
    std::array<char, kBoundBytes * kProbeRows> bound{};
    std::array<SQLLEN, kProbeRows> indicators{};
    SQLULEN fetched = 0;
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE,
                                      reinterpret_cast<SQLPOINTER>(kProbeRows), 0)) ||
        !SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0)) ||
        !SQL_SUCCEEDED(
            SQLExecDirect(statement, sqlChars(sql), static_cast<SQLINTEGER>(sql.size()))) ||
        !SQL_SUCCEEDED(
            SQLBindCol(statement, 1, SQL_C_CHAR, bound.data(), kBoundBytes, indicators.data())) ||
        !SQL_SUCCEEDED(SQLFetch(statement)) || fetched != kProbeRows) {
        return false;
    }
    for (int row = 0; row < kProbeRows; ++row) {
        std::array<char, 2 * kProbeLength> value{};
        SQLLEN length = 0;
        if (!SQL_SUCCEEDED(SQLSetPos(statement, static_cast<SQLSETPOSIROW>(row + 1), SQL_POSITION,
                                     SQL_LOCK_NO_CHANGE)) ||
            SQLGetData(statement, 1, SQL_C_CHAR, value.data(), static_cast<SQLLEN>(value.size()),
                       &length) != SQL_SUCCESS ||
            length != static_cast<SQLLEN>(kProbeLength) ||
            std::memcmp(value.data(), expected[row].constData(), kProbeLength) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

ReadForms checkReadForms(SQLHDBC connection, DriverFamily family) {
    ReadForms forms;
    switch (family) {
        case DriverFamily::Sqlite:
        case DriverFamily::Mdbtools:
            // Their narrow text is UTF-8, and mdbtools fails on some tables when asked for
            // wide text. Neither reads a row of a block again.
            forms.narrowTextIsUtf8 = true;
            return forms;
        case DriverFamily::MySql:
            forms.narrowTextIsUtf8 = readsNarrowTextAsUtf8(connection);
            break;
        case DriverFamily::Postgres:
        case DriverFamily::Standard:
            break;
    }
    forms.rereadsValuesOfABlock = rereadsValuesOfABlock(connection);
    return forms;
}

}  // namespace tabrix::db::detail
