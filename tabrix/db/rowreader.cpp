/*
 * Reads the row the cursor stands on into a RowSet through CellStore. The constructor binds
 * columns to buffers as Options allows: fixed-size columns to FixedValue and short text to byte
 * buffers. On each call, readRow takes every column either from its bound buffer or with
 * SQLGetData, so it must run after each fetch and before the next one overwrites the buffers. The
 * destructor unbinds the statement's columns before those buffers are freed.
 */
#include "db/rowreader.h"

namespace tabrix::db::detail {

RowReader::RowReader(SQLHSTMT statement, RowSet& rows, Options options)
    : statement_(statement), cells_(rows, options.values) {
    const int count = cells_.columnCount();
    // All three vectors are sized to the column count so that readRow can index them by column; a
    // column left with isBound_ false is read by readUnbound.
    bound_.resize(count);
    boundText_.resize(count);
    isBound_.resize(count, false);
    for (int column = 0; column < count; ++column) {
        const FetchAs plan = cells_.plan(column);
        // ODBC numbers columns from 1.
        const auto number = static_cast<SQLUSMALLINT>(column + 1);
        if (options.bindFixedColumns && isFixed(plan)) {
            FixedValue& value = bound_[column];
            // If binding fails, isBound_ stays false and the column falls back to SQLGetData, so
            // the constructor itself never fails.
            isBound_[column] = SQL_SUCCEEDED(SQLBindCol(statement_, number, fixedCType(plan),
                                                        &value, sizeof value, &value.indicator));
        } else if (options.bindShortText && isTextual(plan) && plan != FetchAs::Tagged) {
            // UTF-8 takes up to 4 bytes a character, UTF-16 up to 2 units of 2 bytes.
            const std::size_t bytes = plan == FetchAs::Text
                                          ? textBufferBytes(cells_.column(column), 4)
                                          : kLongestTypedText;
            // When textBufferBytes gives 0, the column stays unbound.
            if (bytes > 0) {
                BoundText& text = boundText_[column];
                text.buffer.resize(bytes);
                isBound_[column] = SQL_SUCCEEDED(
                    SQLBindCol(statement_, number, cells_.textCType(column), text.buffer.data(),
                               static_cast<SQLLEN>(bytes), &text.indicator));
            }
        }
    }
}

RowReader::~RowReader() {
    SQLFreeStmt(statement_, SQL_UNBIND);
}

bool RowReader::readRow() {
    cells_.startRow();
    for (int column = 0; column < cells_.columnCount(); ++column) {
        // Bound text and bound fixed values share isBound_, so the plan decides which reader takes
        // the column.
        if (isBound_[column] && isTextual(cells_.plan(column))) {
            if (!readBoundText(column)) {
                return false;
            }
        } else if (isBound_[column]) {
            cells_.storeFixed(column, bound_[column]);
        } else if (!readUnbound(column)) {
            return false;
        }
    }
    return true;
}

bool RowReader::readUnbound(int column) {
    switch (cells_.plan(column)) {
        case FetchAs::Decimal:
            // Decimal digits arrive as narrow text with a 1-byte terminator, while binary data has
            // no terminator.
            return cells_.readPieces(statement_, column, SQL_C_CHAR, 1);
        case FetchAs::Bytes:
            return cells_.readPieces(statement_, column, SQL_C_BINARY, 0);
        case FetchAs::Text:
        case FetchAs::Tagged:
        case FetchAs::DateText:
        case FetchAs::NumberText:
        case FetchAs::BooleanText:
            return cells_.readPieces(statement_, column, cells_.textCType(column),
                                     cells_.textTerminator(column));
        default: {
            // The indicator lives inside FixedValue, so one zeroed struct takes both the value and
            // its length.
            FixedValue value{};
            if (!SQL_SUCCEEDED(SQLGetData(statement_, static_cast<SQLUSMALLINT>(column + 1),
                                          fixedCType(cells_.plan(column)), &value, sizeof value,
                                          &value.indicator))) {
                return false;
            }
            cells_.storeFixed(column, value);
            return true;
        }
    }
}

bool RowReader::readBoundText(int column) {
    const BoundText& text = boundText_[column];
    // A NULL value stores nothing and leaves the cell as startRow opened it.
    if (text.indicator == SQL_NULL_DATA) {
        return true;
    }
    // The room excludes the terminator. With a 41-byte SQL_C_CHAR buffer, room is 40, so a 40-byte
    // value is taken as is and a 41-byte one is read again.
    const std::size_t room = text.buffer.size() - cells_.textTerminator(column);
    if (text.indicator == SQL_NO_TOTAL || static_cast<std::size_t>(text.indicator) > room) {
        // Longer than its buffer: read it again, whole.
        QByteArrayView whole;
        if (!cells_.readWhole(statement_, column, cells_.textCType(column),
                              cells_.textTerminator(column), &whole)) {
            return false;
        }
        const QByteArrayView bound(text.buffer.data(),
                                   static_cast<qsizetype>(qstrnlen(text.buffer.data(), room)));
        // The value is treated as a different one if no value comes back, if its length differs
        // from what the fetch reported, or if narrow text does not begin as the bound buffer did;
        // the row then fails.
        if (whole.isNull() || (text.indicator != SQL_NO_TOTAL && whole.size() != text.indicator) ||
            (cells_.textCType(column) == SQL_C_CHAR && !whole.startsWith(bound))) {
            cells_.noteAnotherValue(column);
            return false;
        }
        cells_.storeVariable(column, cells_.textCType(column), whole.data(),
                             static_cast<std::size_t>(whole.size()));
        return true;
    }
    // The indicator holds the value's byte length without its terminator.
    cells_.storeVariable(column, cells_.textCType(column), text.buffer.data(),
                         static_cast<std::size_t>(text.indicator));
    return true;
}

}  // namespace tabrix::db::detail
