/*
 * Reads the REAL columns of a SQLite result again, as text, and replaces each double stored on the
 * first read with the value parsed from that text. A replacement happens only when the two agree
 * to 15 significant digits. The realsQuery text runs on a new statement that fetches column-wise
 * arrays of 1024 rows, and those rows are matched in order against the RowSet. Any difference in
 * NULLs, parsing, row count or value ends the pass with false, and rows already replaced keep
 * their new values.
 */
#include "db/sqlitereals.h"

#include <sqlext.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "db/canceller.h"
#include "db/odbchandles.h"
#include "db/sqliteresult.h"

namespace tabrix::db::detail {

namespace {

// Rows taken by each SQLFetchScroll, into arrays bound by column.
constexpr SQLULEN kRowsAFetch = 1024;
// "-1.23456789012345678901e+308" and its terminator, with room to spare.
constexpr SQLLEN kTextSize = 40;

// The whole text must parse, so "1.5x" yields nothing.
std::optional<double> doubleOf(const char* text, std::size_t size) {
    const std::string_view view(text, size);
    if (view == "Inf") {
        return std::numeric_limits<double>::infinity();
    }
    if (view == "-Inf") {
        return -std::numeric_limits<double>::infinity();
    }
    double value = 0;
    const auto [end, failure] = std::from_chars(text, text + size, value);
    return failure == std::errc() && end == text + size ? std::optional(value) : std::nullopt;
}

// Whether the double read first is the exact one rounded to 15 significant digits, as a row of
// the same result would give it (an infinity, or the largest doubles that round beyond the
// largest double, only as itself).
bool matches(double first, double exact) {
    if (first == exact) {
        return true;
    }
    // A relative tolerance: exact 0.1 and first 0.1000000000000001 differ by about 1e-16, well
    // within 0.1 × 1e-14.
    constexpr double kFifteenDigits = 1e-14;
    // Infinities pass only through the equality check above, since any infinite operand fails
    // here.
    return std::isfinite(first) && std::isfinite(exact) &&
           std::fabs(first - exact) <= std::fabs(exact) * kFifteenDigits;
}

struct ColumnBuffer {
    int column = 0;
    std::vector<char> text;
    std::vector<SQLLEN> indicators;
};

}  // namespace

bool readSqliteRealsAgain(SQLHDBC connection, const QString& sql, RowSet& rows,
                          const std::vector<bool>& realColumns, Canceller* canceller) {
    QList<int> columns;
    for (int column = 0; column < static_cast<int>(realColumns.size()); ++column) {
        if (realColumns[column]) {
            columns << column;
        }
    }
    OdbcHandle statement = OdbcHandle::allocate(SQL_HANDLE_STMT, connection, nullptr);
    // With no REAL columns there is nothing to read, which counts as success; a statement that
    // cannot be allocated counts as failure.
    if (columns.isEmpty() || !statement) {
        return columns.isEmpty();
    }
    SQLHSTMT handle = statement.get();
    SQLULEN fetched = 0;
    std::vector<ColumnBuffer> buffers(static_cast<std::size_t>(columns.size()));
    bool bound =
        SQL_SUCCEEDED(SQLSetStmtAttr(handle, SQL_ATTR_ROW_BIND_TYPE,
                                     reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0)) &&
        SQL_SUCCEEDED(SQLSetStmtAttr(handle, SQL_ATTR_ROW_ARRAY_SIZE,
                                     reinterpret_cast<SQLPOINTER>(kRowsAFetch), 0)) &&
        SQL_SUCCEEDED(SQLSetStmtAttr(handle, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0));
    // Binding stops at the first failure, and then the query is never run.
    for (qsizetype i = 0; bound && i < columns.size(); ++i) {
        ColumnBuffer& buffer = buffers[static_cast<std::size_t>(i)];
        buffer.column = columns.at(i);
        buffer.text.resize(kRowsAFetch * kTextSize);
        buffer.indicators.resize(kRowsAFetch);
        // The i-th REAL column is bound as result column i+1, which assumes realsQuery returns the
        // chosen columns in that order.
        bound = SQL_SUCCEEDED(SQLBindCol(handle, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR,
                                         buffer.text.data(), kTextSize, buffer.indicators.data()));
    }
    QByteArray text = toSqlText(realsQuery(sql, rows.columnCount(), columns));
    if (canceller != nullptr) {
        // From here until detach, cancelling stops this statement.
        canceller->attach(handle);
    }
    bool same = bound && SQL_SUCCEEDED(SQLExecDirect(handle, sqlChars(text),
                                                     static_cast<SQLINTEGER>(text.size())));
    qsizetype row = 0;
    while (same) {
        const SQLRETURN rc = SQLFetchScroll(handle, SQL_FETCH_NEXT, 0);
        if (rc == SQL_NO_DATA) {
            break;
        }
        // A fetch that would run past the stored rows means the second read returned more rows,
        // which is a mismatch.
        same = SQL_SUCCEEDED(rc) && row + static_cast<qsizetype>(fetched) <= rows.rowCount();
        for (SQLULEN at = 0; same && at < fetched; ++at, ++row) {
            for (const ColumnBuffer& buffer : buffers) {
                const std::optional<double> first = rows.storedDouble(row, buffer.column);
                const SQLLEN length = buffer.indicators[at];
                if (length == SQL_NULL_DATA) {
                    // storedDouble gives nothing for a NULL cell, so a NULL read now must have
                    // been NULL on the first read.
                    same = !first;
                } else {
                    const char* digits = buffer.text.data() + at * kTextSize;
                    // A length of kTextSize or more means the driver cut the text, which counts as
                    // unreadable.
                    const auto exact = length < kTextSize
                                           ? doubleOf(digits, static_cast<std::size_t>(length))
                                           : std::nullopt;
                    same = first && exact && matches(*first, *exact);
                    if (same) {
                        rows.replaceDouble(row, buffer.column, *exact);
                    }
                }
                if (!same) {
                    break;
                }
            }
        }
    }
    // Detached on every path that attached, before returning.
    if (canceller != nullptr) {
        canceller->detach();
    }
    // Comparing the row count catches a second read that returned fewer rows than the first.
    return same && row == rows.rowCount();
}

}  // namespace tabrix::db::detail
