/*
 * Binds every column of a statement's result, row by row, into one buffer that holds a block of
 * rows, and hands each fetched row's values to a CellStore that fills the RowSet. The constructor
 * lays out one slot per column (the value, then its indicator, each aligned), sizes the block,
 * sets the statement's block attributes and binds. readBlock fetches a block and calls storeRow
 * for each row. storeRow copies fixed values and stores variable ones that fit; for a longer value
 * it either stops with CutValue or calls readAgain, which reads the value whole and checks it
 * against the block. The destructor undoes the attributes.
 */
#include "db/blockreader.h"

#include <cstring>

namespace tabrix::db::detail {

namespace {

// What one block may take, and how many rows a block holds at most.
constexpr std::size_t kBlockBytes = std::size_t{4} << 20;
constexpr std::size_t kMostBlockRows = 1024;
// The longest text a column is bound for, in characters; longer or unknown columns get
// kUnknownTextBytes and have a longer value read again.
constexpr qulonglong kLongestBoundCharacters = 1024;
constexpr std::size_t kUnknownTextBytes = 256;
// Every slot offset and the row width are multiples of this, so each row's values begin at aligned
// addresses.
constexpr std::size_t kAlignment = alignof(FixedValue);

std::size_t aligned(std::size_t bytes) {
    // Rounds up to the alignment. With an alignment of 8, 13 becomes 16 and 16 stays 16.
    return (bytes + kAlignment - 1) / kAlignment * kAlignment;
}

bool isKnownLength(const Column& column) {
    // A size of 0 means the length is unknown; 0 and anything over 1024 characters both count as
    // not known.
    return column.size > 0 && column.size <= kLongestBoundCharacters;
}

// The buffer of a value of the column, and whether it is sure to hold every value.
std::size_t valueBytes(FetchAs plan, const Column& column, bool* holdsAll) {
    *holdsAll = true;
    switch (plan) {
        case FetchAs::Text:
            // UTF-8 takes up to 4 bytes a character, UTF-16 up to 2 units of 2 bytes.
            *holdsAll = isKnownLength(column);
            // A column of 10 characters gets (10 + 1) * 4 = 44 bytes.
            return *holdsAll ? (column.size + 1) * 4 : kUnknownTextBytes;
        case FetchAs::Decimal:
            *holdsAll = isKnownLength(column);
            // Digits, sign, point and terminator.
            return *holdsAll ? std::max<std::size_t>(column.size + 4, kLongestTypedText)
                             : kUnknownTextBytes;
        case FetchAs::Bytes:
            *holdsAll = isKnownLength(column);
            return *holdsAll ? std::max<std::size_t>(column.size, 1) : kUnknownTextBytes;
        case FetchAs::Tagged:
            *holdsAll = false;
            // A tagged value always counts as possibly longer than its buffer.
            return kUnknownTextBytes;
        case FetchAs::DateText:
        case FetchAs::NumberText:
        case FetchAs::BooleanText:
            // These keep holdsAll true with a fixed text buffer.
            return kLongestTypedText;
        default:
            // A fixed value takes a whole FixedValue; storeRow copies exactly these bytes into
            // one.
            return sizeof(FixedValue);
    }
}

// Decimals are read as narrow characters and bytes as binary. Other textual plans use the
// CellStore's text type, and fixed plans use fixedCType.
SQLSMALLINT cTypeOf(const CellStore& cells, int column) {
    switch (cells.plan(column)) {
        case FetchAs::Decimal:
            return SQL_C_CHAR;
        case FetchAs::Bytes:
            return SQL_C_BINARY;
        default:
            return isTextual(cells.plan(column)) ? cells.textCType(column)
                                                 : fixedCType(cells.plan(column));
    }
}

std::size_t terminatorOf(SQLSMALLINT cType) {
    // Binary data has no terminator, wide characters end with one SQLWCHAR, and other character
    // data ends with one byte.
    return cType == SQL_C_BINARY ? 0 : cType == SQL_C_WCHAR ? sizeof(SQLWCHAR) : 1;
}

// What a buffer holds of a value too long for it: character data up to its terminator, which
// a driver may set early so as not to split a character.
QByteArrayView boundPart(const char* data, std::size_t room, SQLSMALLINT cType) {
    std::size_t length = room;
    if (cType == SQL_C_CHAR) {
        // Narrow text stops at its first NUL within the room.
        length = qstrnlen(data, room);
    } else if (cType == SQL_C_WCHAR) {
        length = 0;
        // Steps by two-byte units until a zero unit or until the next unit would pass the room.
        // With a room of 5, at most 4 bytes are kept. Other C types keep the whole room.
        while (length + 1 < room && (data[length] != 0 || data[length + 1] != 0)) {
            length += 2;
        }
    }
    return {data, static_cast<qsizetype>(length)};
}

}  // namespace

bool BlockReader::suits(const Columns& columns, const Options& options) {
    if (options.values.family == DriverFamily::Mdbtools || options.values.tagged) {
        return false;
    }
    // When values can be read again, any length will do.
    if (options.readsValuesOfABlock) {
        return true;
    }
    // Otherwise every column's buffer must be sure to hold every value.
    for (const Column& column : columns) {
        bool holdsAll = true;
        valueBytes(fetchAsFor(column, options.values.family), column, &holdsAll);
        if (!holdsAll) {
            return false;
        }
    }
    return true;
}

BlockReader::BlockReader(SQLHSTMT statement, RowSet& rows, Options options)
    : statement_(statement), cells_(rows, options.values), options_(options) {
    // Example, with SQLLEN and the alignment both 8 bytes: a text slot of 44 bytes sits at offset
    // 0, its indicator at 48, and the row width becomes 56.
    for (int column = 0; column < cells_.columnCount(); ++column) {
        bool holdsAll = true;
        Slot slot;
        slot.cType = cTypeOf(cells_, column);
        slot.bytes = valueBytes(cells_.plan(column), cells_.column(column), &holdsAll);
        slot.offset = rowBytes_;
        rowBytes_ = aligned(rowBytes_ + slot.bytes);
        slot.indicatorOffset = rowBytes_;
        rowBytes_ = aligned(rowBytes_ + sizeof(SQLLEN));
        slots_.push_back(slot);
    }
    // Keeps the width above zero even with no columns, so the division below is defined.
    rowBytes_ = std::max(rowBytes_, kAlignment);
    // With a 56-byte row, 4 MiB / 56 = 74898, which is clamped to 1024 rows. A row wider than 4
    // MiB gives a block of 1 row.
    blockRows_ = std::clamp<std::size_t>(kBlockBytes / rowBytes_, 1, kMostBlockRows);
    buffer_.resize(rowBytes_ * blockRows_);
    rowStatus_.resize(blockRows_);
    // The driver keeps pointers to rowsFetched_ and rowStatus_, so neither may move or be resized
    // while the statement stays bound.
    ready_ =
        SQL_SUCCEEDED(SQLSetStmtAttr(statement_, SQL_ATTR_ROW_BIND_TYPE,
                                     reinterpret_cast<SQLPOINTER>(rowBytes_), 0)) &&
        SQL_SUCCEEDED(SQLSetStmtAttr(statement_, SQL_ATTR_ROW_ARRAY_SIZE,
                                     reinterpret_cast<SQLPOINTER>(blockRows_), 0)) &&
        SQL_SUCCEEDED(SQLSetStmtAttr(statement_, SQL_ATTR_ROWS_FETCHED_PTR, &rowsFetched_, 0)) &&
        SQL_SUCCEEDED(SQLSetStmtAttr(statement_, SQL_ATTR_ROW_STATUS_PTR, rowStatus_.data(), 0));
    SQLULEN taken = 0;
    // A driver may take a different array size and still succeed; the buffer only fits blockRows_
    // rows.
    ready_ =
        ready_ &&
        SQL_SUCCEEDED(SQLGetStmtAttr(statement_, SQL_ATTR_ROW_ARRAY_SIZE, &taken, 0, nullptr)) &&
        taken == blockRows_;
    for (int column = 0; ready_ && column < cells_.columnCount(); ++column) {
        const Slot& slot = slots_[column];
        // ODBC numbers columns from 1. Addresses are those of row 0; with row-wise binding the
        // driver adds row * rowBytes_ for each later row.
        ready_ = SQL_SUCCEEDED(
            SQLBindCol(statement_, static_cast<SQLUSMALLINT>(column + 1), slot.cType,
                       buffer_.data() + slot.offset, static_cast<SQLLEN>(slot.bytes),
                       reinterpret_cast<SQLLEN*>(buffer_.data() + slot.indicatorOffset)));
    }
}

BlockReader::~BlockReader() {
    // Unbinds and restores single-row, column-wise fetching, and clears the pointers into this
    // object. After that the statement no longer refers to freed buffers and can be read a row at
    // a time.
    SQLFreeStmt(statement_, SQL_UNBIND);
    SQLSetStmtAttr(statement_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
    SQLSetStmtAttr(statement_, SQL_ATTR_ROW_BIND_TYPE,
                   reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
    SQLSetStmtAttr(statement_, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    SQLSetStmtAttr(statement_, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
}

BlockReader::Step BlockReader::readBlock() {
    // Reset so that a fetch which does not set the count leaves no stale count behind.
    rowsFetched_ = 0;
    const SQLRETURN rc = SQLFetch(statement_);
    if (rc == SQL_NO_DATA) {
        return Step::End;
    }
    if (!SQL_SUCCEEDED(rc)) {
        return Step::Failed;
    }
    for (std::size_t row = 0; row < rowsFetched_; ++row) {
        // The first failing row ends the block.
        if (rowStatus_[row] == SQL_ROW_ERROR) {
            return Step::Failed;
        }
        const Step stored = storeRow(row);
        if (stored != Step::Rows) {
            return stored;
        }
    }
    return Step::Rows;
}

BlockReader::Step BlockReader::storeRow(std::size_t row) {
    const char* base = buffer_.data() + row * rowBytes_;
    cells_.startRow();
    for (int column = 0; column < cells_.columnCount(); ++column) {
        const Slot& slot = slots_[column];
        SQLLEN indicator = 0;
        // Copied into a local value rather than read through a cast pointer.
        std::memcpy(&indicator, base + slot.indicatorOffset, sizeof indicator);
        // A NULL stores nothing for that column.
        if (indicator == SQL_NULL_DATA) {
            continue;
        }
        const FetchAs plan = cells_.plan(column);
        if (isFixed(plan)) {
            FixedValue value{};
            std::memcpy(&value, base + slot.offset, slot.bytes);
            value.indicator = indicator;
            cells_.storeFixed(column, value);
            continue;
        }
        const std::size_t terminator = terminatorOf(slot.cType);
        // A UTF-8 slot of 44 bytes has room for 43. An indicator of 43 fits; 44, or SQL_NO_TOTAL,
        // takes the longer path.
        const std::size_t room = slot.bytes - terminator;
        if (indicator != SQL_NO_TOTAL && static_cast<std::size_t>(indicator) <= room) {
            cells_.storeVariable(column, slot.cType, base + slot.offset,
                                 static_cast<std::size_t>(indicator));
            continue;
        }
        // Longer than its buffer: read again whole, where the driver can.
        if (!options_.readsValuesOfABlock) {
            return Step::CutValue;
        }
        const Step read =
            readAgain(row, column, boundPart(base + slot.offset, room, slot.cType), indicator);
        if (read != Step::Rows) {
            return read;
        }
    }
    return Step::Rows;
}

BlockReader::Step BlockReader::readAgain(std::size_t row, int column, QByteArrayView bound,
                                         SQLLEN indicator) {
    const Slot& slot = slots_[column];
    QByteArrayView whole;
    // A value that does not come again, or not as the block showed it (as long as the driver
    // said, and beginning with what the buffer holds), was not read again.
    if (!SQL_SUCCEEDED(SQLSetPos(statement_, static_cast<SQLSETPOSIROW>(row + 1), SQL_POSITION,
                                 SQL_LOCK_NO_CHANGE)) ||
        !cells_.readWhole(statement_, column, slot.cType, terminatorOf(slot.cType), &whole)) {
        // A failure that readWhole recorded itself is kept.
        if (cells_.failure().isEmpty()) {
            cells_.noteAnotherValue(column);
        }
        return Step::Reread;
    }
    // A NULL now, a length other than the one the block gave, or a different beginning all mean
    // another value.
    if (whole.isNull() || (indicator != SQL_NO_TOTAL && whole.size() != indicator) ||
        !whole.startsWith(bound)) {
        cells_.noteAnotherValue(column);
        return Step::Reread;
    }
    cells_.storeVariable(column, slot.cType, whole.data(), static_cast<std::size_t>(whole.size()));
    return Step::Rows;
}

}  // namespace tabrix::db::detail
