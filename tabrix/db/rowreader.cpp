#include "db/rowreader.h"

#include <cstring>

#include "db/isodatetime.h"
#include "db/textcodec.h"

namespace tabrix::db::detail {

namespace {

using FetchAs = RowReader::FetchAs;

FetchAs fetchAsFor(const Column& column) {
    switch (column.sqlType) {
        // Some drivers (mdbtools) convert no integer to SQL_C_SBIGINT: what fits 32 bits
        // is read as such.
        case SQL_TINYINT:
        case SQL_SMALLINT:
            return FetchAs::Integer32;
        case SQL_INTEGER:
            return column.isUnsigned ? FetchAs::Integer : FetchAs::Integer32;
        case SQL_BIGINT:
            return column.isUnsigned ? FetchAs::Unsigned : FetchAs::Integer;
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return FetchAs::Double;
        case SQL_BIT:
            return FetchAs::Boolean;
        case SQL_DECIMAL:
        case SQL_NUMERIC:
            return FetchAs::Decimal;
        case SQL_TYPE_DATE:
        case SQL_DATE:
            return FetchAs::Date;
        case SQL_TYPE_TIME:
        case SQL_TIME:
            return FetchAs::Time;
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIMESTAMP:
            return FetchAs::DateTime;
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            return FetchAs::Bytes;
        default:
            return FetchAs::Text;
    }
}

bool isFixed(FetchAs kind) {
    return kind != FetchAs::Decimal && kind != FetchAs::Bytes && kind != FetchAs::Text &&
           kind != FetchAs::DateText;
}

bool isTextual(FetchAs kind) {
    return kind == FetchAs::Text || kind == FetchAs::DateText;
}

bool isDateOrTime(FetchAs kind) {
    return kind == FetchAs::Date || kind == FetchAs::Time || kind == FetchAs::DateTime;
}

constexpr SQLULEN kLongestDateText = 40;

SQLSMALLINT fixedCType(FetchAs kind) {
    switch (kind) {
        case FetchAs::Integer32:
            return SQL_C_SLONG;
        case FetchAs::Integer:
            return SQL_C_SBIGINT;
        case FetchAs::Unsigned:
            return SQL_C_UBIGINT;
        case FetchAs::Double:
            return SQL_C_DOUBLE;
        case FetchAs::Boolean:
            return SQL_C_BIT;
        case FetchAs::Date:
            return SQL_C_TYPE_DATE;
        case FetchAs::Time:
            return SQL_C_TYPE_TIME;
        case FetchAs::DateTime:
            return SQL_C_TYPE_TIMESTAMP;
        default:
            return SQL_C_CHAR;
    }
}

// Bytes of a bound buffer for text of that many characters; 0 for text too long to bind.
std::size_t textBufferBytes(const Column& column, std::size_t bytesPerCharacter) {
    constexpr SQLULEN kLongestBound = 1024;
    if (column.size == 0 || column.size > kLongestBound) {
        return 0;
    }
    return (column.size + 1) * bytesPerCharacter;
}

bool isTruncated(SQLHSTMT statement) {
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLCHAR text[8];
    return SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_STMT, statement, 1, state, &native, text,
                                       sizeof text, &length)) &&
           QByteArrayView(reinterpret_cast<const char*>(state)) == "01004";
}

}  // namespace

RowReader::RowReader(SQLHSTMT statement, RowSet& rows, Options options)
    : statement_(statement), rows_(rows), narrowTextIsUtf8_(options.narrowTextIsUtf8) {
    const int count = rows.columnCount();
    bound_.resize(count);
    boundText_.resize(count);
    isBound_.resize(count, false);
    for (int column = 0; column < count; ++column) {
        plan_.push_back(fetchAsFor(rows.columns().at(column)));
        if (narrowTextIsUtf8_ && isDateOrTime(plan_[column])) {
            plan_[column] = FetchAs::DateText;
        }
        const auto number = static_cast<SQLUSMALLINT>(column + 1);
        if (options.bindFixedColumns && isFixed(plan_[column])) {
            FixedValue& value = bound_[column];
            isBound_[column] =
                SQL_SUCCEEDED(SQLBindCol(statement_, number, fixedCType(plan_[column]), &value,
                                         sizeof value, &value.indicator));
        } else if (options.bindShortText && isTextual(plan_[column])) {
            // UTF-8 takes up to 4 bytes a character, UTF-16 up to 2 units of 2 bytes.
            const std::size_t bytes = plan_[column] == FetchAs::DateText
                                          ? kLongestDateText
                                          : textBufferBytes(rows.columns().at(column), 4);
            if (bytes > 0) {
                BoundText& text = boundText_[column];
                text.buffer.resize(bytes);
                isBound_[column] = SQL_SUCCEEDED(
                    SQLBindCol(statement_, number, textCType(column), text.buffer.data(),
                               static_cast<SQLLEN>(bytes), &text.indicator));
            }
        }
    }
}

RowReader::~RowReader() {
    SQLFreeStmt(statement_, SQL_UNBIND);
}

bool RowReader::readRow() {
    rows_.startRow();
    for (int column = 0; column < static_cast<int>(plan_.size()); ++column) {
        if (isBound_[column] && isTextual(plan_[column])) {
            if (!readBoundText(column)) {
                return false;
            }
        } else if (isBound_[column]) {
            storeFixed(column, bound_[column]);
        } else if (!readUnbound(column)) {
            return false;
        }
    }
    return true;
}

bool RowReader::readUnbound(int column) {
    switch (plan_[column]) {
        case FetchAs::Decimal:
            return readPieces(column, SQL_C_CHAR, 1);
        case FetchAs::Bytes:
            return readPieces(column, SQL_C_BINARY, 0);
        case FetchAs::Text:
        case FetchAs::DateText:
            return readPieces(column, textCType(column), textTerminator(column));
        default: {
            FixedValue value{};
            if (!SQL_SUCCEEDED(SQLGetData(statement_, static_cast<SQLUSMALLINT>(column + 1),
                                          fixedCType(plan_[column]), &value, sizeof value,
                                          &value.indicator))) {
                return false;
            }
            storeFixed(column, value);
            return true;
        }
    }
}

bool RowReader::readBoundText(int column) {
    const BoundText& text = boundText_[column];
    if (text.indicator == SQL_NULL_DATA) {
        return true;
    }
    const std::size_t room = text.buffer.size() - textTerminator(column);
    if (text.indicator == SQL_NO_TOTAL || static_cast<std::size_t>(text.indicator) > room) {
        // Longer than its buffer: read it again, whole.
        return readPieces(column, textCType(column), textTerminator(column));
    }
    storeVariable(column, textCType(column), text.buffer.data(),
                  static_cast<std::size_t>(text.indicator));
    return true;
}

SQLSMALLINT RowReader::textCType(int column) const {
    return narrowTextIsUtf8_ || plan_[column] == FetchAs::DateText ? SQL_C_CHAR : SQL_C_WCHAR;
}

std::size_t RowReader::textTerminator(int column) const {
    return textCType(column) == SQL_C_CHAR ? 1 : sizeof(SQLWCHAR);
}

void RowReader::storeFixed(int column, const FixedValue& value) {
    if (value.indicator == SQL_NULL_DATA) {
        return;
    }
    switch (plan_[column]) {
        case FetchAs::Integer32:
            rows_.setInteger(column, value.integer32);
            break;
        case FetchAs::Integer:
            rows_.setInteger(column, value.integer);
            break;
        case FetchAs::Unsigned:
            rows_.setUnsigned(column, value.unsignedInteger);
            break;
        case FetchAs::Double:
            rows_.setDouble(column, value.real);
            break;
        case FetchAs::Boolean:
            rows_.setBoolean(column, value.bit != 0);
            break;
        case FetchAs::Date:
            rows_.setDate(column, QDate(value.date.year, value.date.month, value.date.day));
            break;
        case FetchAs::Time:
            rows_.setTime(column, QTime(value.time.hour, value.time.minute, value.time.second));
            break;
        case FetchAs::DateTime: {
            constexpr SQLUINTEGER kNanosPerMilli = 1000000;
            const SQL_TIMESTAMP_STRUCT& stamp = value.stamp;
            rows_.setDateTime(column, QDate(stamp.year, stamp.month, stamp.day),
                              QTime(stamp.hour, stamp.minute, stamp.second,
                                    static_cast<int>(stamp.fraction / kNanosPerMilli)));
            break;
        }
        default:
            break;
    }
}

// Character data ends every piece with a terminator of terminatorSize bytes. Most values fit
// the buffer at once; longer ones are gathered piece by piece.
bool RowReader::readPieces(int column, SQLSMALLINT cType, std::size_t terminatorSize) {
    const std::size_t room = buffer_.size() - terminatorSize;
    std::size_t total = 0;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(statement_, static_cast<SQLUSMALLINT>(column + 1), cType, buffer_.data(),
                       static_cast<SQLLEN>(buffer_.size()), &indicator);
        if (rc == SQL_NO_DATA) {
            break;
        }
        if (!SQL_SUCCEEDED(rc)) {
            return false;
        }
        if (indicator == SQL_NULL_DATA) {
            return true;
        }
        const bool more =
            rc == SQL_SUCCESS_WITH_INFO &&
            (indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) > room) &&
            isTruncated(statement_);
        const std::size_t got = more ? room : static_cast<std::size_t>(indicator);
        if (total == 0 && !more) {
            storeVariable(column, cType, buffer_.data(), got);
            return true;
        }
        if (pieces_.size() < total + got) {
            pieces_.resize(total + got);
        }
        std::memcpy(pieces_.data() + total, buffer_.data(), got);
        total += got;
        if (!more) {
            break;
        }
    }
    storeVariable(column, cType, pieces_.data(), total);
    return true;
}

void RowReader::storeVariable(int column, SQLSMALLINT cType, const char* data, std::size_t size) {
    const auto length = static_cast<qsizetype>(size);
    if (cType == SQL_C_WCHAR) {
        const qsizetype units = length / 2;
        if (utf8_.size() < static_cast<std::size_t>(units) * 3) {
            utf8_.resize(static_cast<std::size_t>(units) * 3);
        }
        const qsizetype written =
            utf16ToUtf8(reinterpret_cast<const char16_t*>(data), units, utf8_.data());
        rows_.setUtf8(column, QByteArrayView(utf8_.data(), written));
    } else if (plan_[column] == FetchAs::DateText) {
        const QByteArrayView text(data, length);
        const auto parsed = parseIsoDateTime(text);
        if (!parsed) {
            rows_.setUtf8(column, text);
        } else if (parsed->date.isNull()) {
            rows_.setTime(column, parsed->time);
        } else if (parsed->time.isNull()) {
            rows_.setDate(column, parsed->date);
        } else {
            rows_.setDateTime(column, parsed->date, parsed->time);
        }
    } else if (cType == SQL_C_CHAR && plan_[column] == FetchAs::Decimal) {
        rows_.setDecimal(column, QByteArrayView(data, length));
    } else if (cType == SQL_C_CHAR) {
        rows_.setUtf8(column, QByteArrayView(data, length));
    } else {
        rows_.setBytes(column, QByteArrayView(data, length));
    }
}

}  // namespace tabrix::db::detail
