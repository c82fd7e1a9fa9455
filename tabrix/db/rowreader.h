#pragma once

// Internal to the data layer: reads the rows of a statement's current result into a RowSet.

#include <vector>

#include "db/driverfamily.h"
#include "db/odbchandles.h"
#include "db/rowset.h"

namespace tabrix::db::detail {

// Values of fixed size (numbers, dates) are bound to buffers when the driver lets unbound
// columns be read in any order, and so is short text when the driver also lets bound columns
// be read again. Other values, and a bound text that did not fit its buffer, are read with
// SQLGetData, in as many pieces as they need, so that they always arrive whole.
class RowReader {
public:
    struct Options {
        bool bindFixedColumns = false;
        bool bindShortText = false;
        DriverFamily family = DriverFamily::Standard;
    };
    RowReader(SQLHSTMT statement, RowSet& rows, Options options);
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // Adds the row the cursor stands on; false when a value could not be read.
    bool readRow();

    enum class FetchAs {
        Integer32,
        Integer,
        Unsigned,
        Single,
        Double,
        Boolean,
        Date,
        Time,
        DateTime,
        Decimal,
        Bytes,
        Text,
        // Read as the driver's text and typed from it: a date when it is one, a number when
        // it is one, true or false for "1" and "0"; anything else stays the text it is.
        DateText,
        NumberText,
        BooleanText
    };
    struct FixedValue {
        union {
            SQLINTEGER integer32;
            SQLBIGINT integer;
            SQLUBIGINT unsignedInteger;
            SQLREAL single;
            SQLDOUBLE real;
            unsigned char bit;
            SQL_DATE_STRUCT date;
            SQL_TIME_STRUCT time;
            SQL_TIMESTAMP_STRUCT stamp;
        };
        SQLLEN indicator;
    };

private:
    bool readUnbound(int column);
    bool readBoundText(int column);
    SQLSMALLINT textCType(int column) const;
    std::size_t textTerminator(int column) const;
    bool readPieces(int column, SQLSMALLINT cType, std::size_t terminatorSize);
    bool readRemainder(int column, SQLSMALLINT cType, std::size_t terminatorSize,
                       SQLLEN firstIndicator);
    void storeFixed(int column, const FixedValue& value);
    void storeVariable(int column, SQLSMALLINT cType, const char* data, std::size_t size);
    void storeTyped(int column, QByteArrayView text);

    SQLHSTMT statement_;
    RowSet& rows_;
    std::vector<FetchAs> plan_;
    struct BoundText {
        std::vector<char> buffer;
        SQLLEN indicator = 0;
    };
    std::vector<FixedValue> bound_;
    std::vector<BoundText> boundText_;
    std::vector<bool> isBound_;
    DriverFamily family_;
    bool narrowTextIsUtf8_;
    std::vector<char> buffer_ = std::vector<char>(512);
    std::vector<char> pieces_;
    std::vector<char> utf8_;
};

}  // namespace tabrix::db::detail
