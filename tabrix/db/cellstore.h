#pragma once

// Internal to the data layer: how the values of a result's columns are read and kept.

#include <vector>

#include "db/driverfamily.h"
#include "db/odbchandles.h"
#include "db/rowset.h"

namespace tabrix::db::detail {

// How a column's values are asked of the driver.
enum class FetchAs {
    // mdbtools writes two bytes of an Access Integer, whatever the buffer.
    Integer16,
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
    // Read as the driver's text and typed from it: a date when it is one, a number when it is
    // one, true or false for "1" and "0"; anything else stays the text it is.
    DateText,
    NumberText,
    BooleanText,
    // SQLite's storage class and value as one text (see sqliteresult.h), kept as the column's
    // own plan says.
    Tagged
};

// A value of fixed size as a driver writes it, with its length or NULL indicator.
struct FixedValue {
    union {
        SQLSMALLINT integer16;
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

// Room for the text of any date, time or number a driver writes.
inline constexpr std::size_t kLongestTypedText = 64;

FetchAs fetchAsFor(const Column& column, DriverFamily family);
bool isTextual(FetchAs kind);
bool isFixed(FetchAs kind);
SQLSMALLINT fixedCType(FetchAs kind);
// Bytes of a bound buffer for text of that many characters; 0 for text too long to bind.
std::size_t textBufferBytes(const Column& column, std::size_t bytesPerCharacter);

// What the reading of a SQLite result saw that its text alone cannot tell (see
// sqliteresult.h).
struct ReadNotes {
    // A value may be a BLOB (the text X'...') or a text 'Inf' or '-Inf' in a numeric column.
    bool ambiguous = false;
    // By column: a REAL was read, of which the driver gives 15 significant digits, too few to
    // tell which double SQLite holds.
    std::vector<bool> realRead;
    // By column: a value was kept as text, which may have ended early at a NUL; and the bytes
    // of the text the driver gave of every value.
    std::vector<bool> textKept;
    std::vector<qint64> bytes;
};

// How a result's values are read and kept.
struct ValueForms {
    DriverFamily family = DriverFamily::Standard;
    // Text is read narrow, as UTF-8 (see driverchecks.h).
    bool narrowTextIsUtf8 = false;
    // Every value comes as SQLite's tagged text (see sqliteresult.h).
    bool tagged = false;
    // Where to note what SQLite's text left open; none when null.
    ReadNotes* notes = nullptr;
};

// Keeps the values read of a result in its RowSet, each as its column's plan says.
class CellStore {
public:
    CellStore(RowSet& rows, const ValueForms& forms);

    int columnCount() const { return static_cast<int>(plan_.size()); }
    FetchAs plan(int column) const { return plan_[column]; }
    const Column& column(int column) const { return rows_.columns().at(column); }
    SQLSMALLINT textCType(int column) const;
    std::size_t textTerminator(int column) const;

    void startRow() { rows_.startRow(); }
    void storeFixed(int column, const FixedValue& value);
    void storeVariable(int column, SQLSMALLINT cType, const char* data, std::size_t size);
    // Reads the column's value at the cursor with SQLGetData, in as many pieces as it needs,
    // so that it always arrives whole, and stores it.
    bool readPieces(SQLHSTMT statement, int column, SQLSMALLINT cType, std::size_t terminatorSize);
    // The same without storing: *bytes holds the value as the driver gave it (null for NULL)
    // until the next read.
    bool readWhole(SQLHSTMT statement, int column, SQLSMALLINT cType, std::size_t terminatorSize,
                   QByteArrayView* bytes);
    // Why the last read failed where the driver reported no failure of its own; "" otherwise.
    const QString& failure() const { return failure_; }
    // Notes that the value of the column, read again, was not the one first read.
    void noteAnotherValue(int column);

private:
    bool readRemainder(SQLHSTMT statement, int column, SQLSMALLINT cType,
                       std::size_t terminatorSize, SQLLEN firstIndicator, QByteArrayView* bytes);
    void storeTyped(int column, FetchAs plan, QByteArrayView text);
    void storeTagged(int column, QByteArrayView text);
    void storeText(int column, QByteArrayView utf8);
    void noteReal(int column);
    void noteText(int column);

    RowSet& rows_;
    std::vector<FetchAs> plan_;
    // The plan of each column as the driver describes it, which tagged values are kept by.
    std::vector<FetchAs> typedPlan_;
    ValueForms forms_;
    std::vector<char> buffer_ = std::vector<char>(512);
    std::vector<char> pieces_;
    std::vector<char> utf8_;
    QString failure_;
};

}  // namespace tabrix::db::detail
