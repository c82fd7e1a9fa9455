#include "db/cellstore.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

#include "db/isodatetime.h"
#include "db/textcodec.h"

namespace tabrix::db::detail {

namespace {

// How a column is read when its driver delivers what it describes.
FetchAs naturalFetch(const Column& column, bool wideIntegers) {
    switch (column.sqlType) {
        case SQL_TINYINT:
        case SQL_SMALLINT:
            return FetchAs::Integer32;
        case SQL_INTEGER:
            // Read as 64 bits: an unsigned or SQLite INTEGER does not fit 32.
            return wideIntegers ? FetchAs::Integer : FetchAs::Integer32;
        case SQL_BIGINT:
            return column.isUnsigned ? FetchAs::Unsigned : FetchAs::Integer;
        case SQL_REAL:
            return FetchAs::Single;
        case SQL_FLOAT:
            // mdbtools describes an Access Single so, and writes 4 bytes for it.
            return column.size == 4 ? FetchAs::Single : FetchAs::Double;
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

std::optional<qint64> integerFrom(QByteArrayView text) {
    qint64 value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    return failure == std::errc() && stop == end && !text.isEmpty() ? std::optional(value)
                                                                    : std::nullopt;
}

// SQLite writes a REAL with 15 significant digits; the largest doubles round to this text,
// which lies beyond the largest double. It stands for a finite value, never for an infinity.
constexpr long double kLargestRealText = 1.79769313486232e308L;

// A number as SQL writes one: digits with a sign, a point and an exponent, or the "Inf" and
// "-Inf" SQLite writes for the infinities; not "inf" or "nan", which from_chars would also
// take.
std::optional<double> realFrom(QByteArrayView text) {
    if (text == "Inf" || text == "-Inf") {
        return text.front() == '-' ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
    }
    if (text.isEmpty() ||
        !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.' ||
          (text.front() == '-' && text.size() > 1 &&
           (std::isdigit(static_cast<unsigned char>(text[1])) || text[1] == '.')))) {
        return std::nullopt;
    }
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    if (stop != end) {
        return std::nullopt;
    }
    if (failure == std::errc()) {
        return value;
    }
    long double wide = 0;
    if (std::from_chars(text.data(), end, wide).ec == std::errc() &&
        std::fabs(wide) <= kLargestRealText) {
        return std::copysign(std::numeric_limits<double>::max(), static_cast<double>(wide));
    }
    return std::nullopt;
}

// The digits of a number's text before its exponent, without the zeros that lead it or end a
// fraction: as many as SQLite writes of a REAL (15) or more.
int mantissaDigits(QByteArrayView text) {
    const qsizetype exponent = text.indexOf('e') >= 0 ? text.indexOf('e') : text.indexOf('E');
    QByteArrayView mantissa = exponent >= 0 ? text.first(exponent) : text;
    if (mantissa.contains('.')) {
        while (mantissa.endsWith('0')) {
            mantissa.chop(1);
        }
    }
    int digits = 0;
    bool leading = true;
    for (const char ch : mantissa) {
        if (ch < '0' || ch > '9' || (leading && ch == '0')) {
            continue;
        }
        leading = false;
        ++digits;
    }
    return digits;
}

// A SQLite REAL's text, as the driver writes it; more digits than SQLite writes make a text.
std::optional<double> sqliteRealFrom(QByteArrayView text) {
    constexpr int kSqliteRealDigits = 15;
    return mantissaDigits(text) <= kSqliteRealDigits ? realFrom(text) : std::nullopt;
}

bool isInfinityText(QByteArrayView text) {
    return text == "Inf" || text == "-Inf";
}

// The text the SQLite driver writes for a BLOB: X'00FF'.
bool looksLikeBlob(QByteArrayView text) {
    return text.size() >= 3 && text.startsWith("X'") && text.endsWith('\'');
}

// What a driver may write of a decimal: digits with a sign, a point and an exponent, or a
// word for NaN and the infinities. Anything else (money in a currency format) is text.
bool isDecimalText(QByteArrayView text) {
    if (text.startsWith('-') || text.startsWith('+')) {
        text = text.sliced(1);
    }
    if (text == "NaN" || text == "Infinity") {
        return true;
    }
    bool digits = false;
    for (const char ch : text) {
        if (ch >= '0' && ch <= '9') {
            digits = true;
        } else if (ch != '.' && ch != 'e' && ch != 'E' && ch != '-' && ch != '+') {
            return false;
        }
    }
    return digits;
}

// The double whose shortest text is that of the float: 0.15f reads as 0.15, not as
// 0.15000000596046448. Near the largest float that text lies beyond it, where a server
// refuses it for a float; there the float's own value stands.
double shortestDouble(float value) {
    char text[32];
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    double result = value;
    std::from_chars(std::begin(text), written.ptr, result);
    return std::fabs(result) > std::numeric_limits<float>::max() ? static_cast<double>(value)
                                                                 : result;
}

// Without the zeros that end a fraction of a second, and without a point left bare.
QByteArrayView withoutTrailingZeros(QByteArrayView text) {
    if (!text.contains('.')) {
        return text;
    }
    while (text.endsWith('0')) {
        text.chop(1);
    }
    return text.endsWith('.') ? text.chopped(1) : text;
}

// Whether text that parsed as the value is the very text isoDateTimeText() writes for it, told
// from its shape alone: reading a million time stamps, writing each again would cost more than
// the rest of their reading. Parsing took exactly four digits of year and two of the rest.
bool hasWrittenShape(QByteArrayView text, const DateAndTime& parsed) {
    qsizetype timeStart = 0;
    if (!parsed.date.isNull()) {
        if (parsed.time.isNull()) {
            return text.size() == 10;
        }
        if (text.size() < 11 || text[10] != ' ') {
            return false;
        }
        timeStart = 11;
    }
    const QByteArrayView time = text.sliced(timeStart);
    // "HH:MM:SS", or with the three digits of milliseconds that are not all zero.
    return time.size() == 8 || (time.size() == 12 && parsed.time.msec() != 0);
}

// Whether the date, time or time stamp read from the text holds all of it. SQLite keeps dates
// as text, so there only the very text Tabrix writes back counts ("2024-03-05T10:11:12" stays
// text); a server keeps the value, which "10:11:12.5" and "10:11:12.500" both are, but not a
// fraction finer than a millisecond or an offset.
bool holdsAllOf(QByteArrayView text, const DateAndTime& parsed, DriverFamily family) {
    if (family == DriverFamily::Sqlite) {
        return hasWrittenShape(text, parsed);
    }
    return withoutTrailingZeros(isoDateTimeText(parsed)) == withoutTrailingZeros(text);
}

QByteArray dateText(const SQL_DATE_STRUCT& date) {
    return QString::asprintf("%04d-%02u-%02u", date.year, date.month, date.day).toLatin1();
}

QByteArray timeText(const SQL_TIME_STRUCT& time) {
    return QString::asprintf("%02u:%02u:%02u", time.hour, time.minute, time.second).toLatin1();
}

QByteArray stampText(const SQL_TIMESTAMP_STRUCT& stamp) {
    return QString::asprintf("%04d-%02u-%02u %02u:%02u:%02u", stamp.year, stamp.month, stamp.day,
                             stamp.hour, stamp.minute, stamp.second)
        .toLatin1();
}

}  // namespace

FetchAs fetchAsFor(const Column& column, DriverFamily family) {
    const FetchAs natural = naturalFetch(column, family != DriverFamily::Mdbtools);
    if (family == DriverFamily::Mdbtools && column.sqlType == SQL_SMALLINT) {
        return FetchAs::Integer16;
    }
    const bool dateOrTime =
        natural == FetchAs::Date || natural == FetchAs::Time || natural == FetchAs::DateTime;
    if (family == DriverFamily::Sqlite) {
        if (natural == FetchAs::Boolean) {
            return FetchAs::BooleanText;
        }
        if (dateOrTime) {
            return FetchAs::DateText;
        }
        return natural == FetchAs::Text || natural == FetchAs::Bytes ? natural
                                                                     : FetchAs::NumberText;
    }
    if ((family == DriverFamily::Mdbtools || family == DriverFamily::Postgres ||
         family == DriverFamily::MySql) &&
        dateOrTime) {
        return FetchAs::DateText;
    }
    return natural;
}

bool isTextual(FetchAs kind) {
    return kind == FetchAs::Text || kind == FetchAs::DateText || kind == FetchAs::NumberText ||
           kind == FetchAs::BooleanText || kind == FetchAs::Tagged;
}

bool isFixed(FetchAs kind) {
    return kind != FetchAs::Decimal && kind != FetchAs::Bytes && !isTextual(kind);
}

SQLSMALLINT fixedCType(FetchAs kind) {
    switch (kind) {
        case FetchAs::Integer16:
            // mdbtools fails a negative value asked for as SQL_C_SSHORT.
            return SQL_C_SHORT;
        case FetchAs::Integer32:
            return SQL_C_SLONG;
        case FetchAs::Integer:
            return SQL_C_SBIGINT;
        case FetchAs::Unsigned:
            return SQL_C_UBIGINT;
        case FetchAs::Single:
            return SQL_C_FLOAT;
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

CellStore::CellStore(RowSet& rows, const ValueForms& forms) : rows_(rows), forms_(forms) {
    for (const Column& column : rows.columns()) {
        typedPlan_.push_back(fetchAsFor(column, forms.family));
        plan_.push_back(forms.tagged ? FetchAs::Tagged : typedPlan_.back());
    }
    if (forms_.notes != nullptr) {
        forms_.notes->textKept.assign(plan_.size(), false);
        forms_.notes->bytes.assign(plan_.size(), 0);
        forms_.notes->realRead.assign(plan_.size(), false);
    }
}

SQLSMALLINT CellStore::textCType(int column) const {
    return forms_.narrowTextIsUtf8 || plan_[column] != FetchAs::Text ? SQL_C_CHAR : SQL_C_WCHAR;
}

std::size_t CellStore::textTerminator(int column) const {
    return textCType(column) == SQL_C_CHAR ? 1 : sizeof(SQLWCHAR);
}

void CellStore::storeFixed(int column, const FixedValue& value) {
    if (value.indicator == SQL_NULL_DATA) {
        return;
    }
    switch (plan_[column]) {
        case FetchAs::Integer16:
            rows_.setInteger(column, value.integer16);
            break;
        case FetchAs::Integer32:
            rows_.setInteger(column, value.integer32);
            break;
        case FetchAs::Integer:
            rows_.setInteger(column, value.integer);
            break;
        case FetchAs::Unsigned:
            rows_.setUnsigned(column, value.unsignedInteger);
            break;
        case FetchAs::Single:
            rows_.setDouble(column, shortestDouble(value.single));
            noteReal(column);
            break;
        case FetchAs::Double:
            rows_.setDouble(column, value.real);
            noteReal(column);
            break;
        case FetchAs::Boolean:
            rows_.setBoolean(column, value.bit != 0);
            break;
        // A date the driver could not make a real one of is shown as it came, never as
        // another date.
        case FetchAs::Date: {
            const QDate date(value.date.year, value.date.month, value.date.day);
            date.isValid() ? rows_.setDate(column, date)
                           : rows_.setUtf8(column, dateText(value.date));
            break;
        }
        case FetchAs::Time: {
            const QTime time(value.time.hour, value.time.minute, value.time.second);
            time.isValid() ? rows_.setTime(column, time)
                           : rows_.setUtf8(column, timeText(value.time));
            break;
        }
        case FetchAs::DateTime: {
            constexpr SQLUINTEGER kNanosPerMilli = 1000000;
            const SQL_TIMESTAMP_STRUCT& stamp = value.stamp;
            const QDate date(stamp.year, stamp.month, stamp.day);
            const QTime time(stamp.hour, stamp.minute, stamp.second,
                             static_cast<int>(stamp.fraction / kNanosPerMilli));
            date.isValid() && time.isValid() ? rows_.setDateTime(column, date, time)
                                             : rows_.setUtf8(column, stampText(stamp));
            break;
        }
        default:
            break;
    }
}

bool CellStore::readPieces(SQLHSTMT statement, int column, SQLSMALLINT cType,
                           std::size_t terminatorSize) {
    QByteArrayView bytes;
    if (!readWhole(statement, column, cType, terminatorSize, &bytes)) {
        return false;
    }
    if (!bytes.isNull()) {
        storeVariable(column, cType, bytes.data(), static_cast<std::size_t>(bytes.size()));
    }
    return true;
}

// Character data ends every piece with a terminator of terminatorSize bytes. Most values fit
// the buffer at once; the rest of a longer one is read in one more call.
bool CellStore::readWhole(SQLHSTMT statement, int column, SQLSMALLINT cType,
                          std::size_t terminatorSize, QByteArrayView* bytes) {
    SQLLEN indicator = 0;
    const SQLRETURN rc =
        SQLGetData(statement, static_cast<SQLUSMALLINT>(column + 1), cType, buffer_.data(),
                   static_cast<SQLLEN>(buffer_.size()), &indicator);
    if (rc == SQL_NO_DATA && forms_.family == DriverFamily::Mdbtools) {
        // mdbtools gives no data for a NULL binary value (mdb-export writes it as NULL).
        *bytes = QByteArrayView();
        return true;
    }
    if (rc == SQL_NO_DATA) {
        // Nothing of this value was read yet: no data is no value, never an empty one.
        failure_ = QStringLiteral("The driver gave no data for the value of column %1 (%2).")
                       .arg(column + 1)
                       .arg(rows_.columns().at(column).name);
        return false;
    }
    if (!SQL_SUCCEEDED(rc)) {
        return false;
    }
    if (indicator == SQL_NULL_DATA) {
        *bytes = QByteArrayView();
        return true;
    }
    const std::size_t room = buffer_.size() - terminatorSize;
    // Whatever the return code says (mdbtools reports no truncation), a length beyond the
    // buffer means that the buffer holds only the first part.
    if (indicator != SQL_NO_TOTAL && static_cast<std::size_t>(indicator) <= room) {
        // Not null, also when empty.
        *bytes = QByteArrayView(buffer_.data(), static_cast<qsizetype>(indicator));
        return true;
    }
    return readRemainder(statement, column, cType, terminatorSize, indicator, bytes);
}

void CellStore::noteAnotherValue(int column) {
    failure_ = QStringLiteral(
                   "The driver gave another value of column %1 (%2) when it was read "
                   "again.")
                   .arg(column + 1)
                   .arg(rows_.columns().at(column).name);
}

// The buffer holds the first part of a longer value. The length the driver gave with it, when
// it gave one, tells how much is left, which one more call then reads; a driver that cannot
// tell is asked for ever larger pieces.
bool CellStore::readRemainder(SQLHSTMT statement, int column, SQLSMALLINT cType,
                              std::size_t terminatorSize, SQLLEN firstIndicator,
                              QByteArrayView* bytes) {
    std::size_t total = buffer_.size() - terminatorSize;
    pieces_.assign(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(total));
    SQLLEN left =
        firstIndicator == SQL_NO_TOTAL ? SQL_NO_TOTAL : firstIndicator - static_cast<SQLLEN>(total);
    for (;;) {
        const std::size_t room =
            left > 0 ? static_cast<std::size_t>(left) : qMax(total, buffer_.size());
        pieces_.resize(total + room + terminatorSize);
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(statement, static_cast<SQLUSMALLINT>(column + 1), cType,
                                        pieces_.data() + total,
                                        static_cast<SQLLEN>(room + terminatorSize), &indicator);
        if (rc == SQL_NO_DATA) {
            break;
        }
        if (!SQL_SUCCEEDED(rc)) {
            return false;
        }
        const bool cut = indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) > room;
        total += cut ? room : static_cast<std::size_t>(indicator);
        if (!cut) {
            break;
        }
        left = indicator == SQL_NO_TOTAL ? SQL_NO_TOTAL : indicator - static_cast<SQLLEN>(room);
    }
    *bytes = QByteArrayView(pieces_.data(), static_cast<qsizetype>(total));
    return true;
}

void CellStore::storeVariable(int column, SQLSMALLINT cType, const char* data, std::size_t size) {
    const auto length = static_cast<qsizetype>(size);
    if (forms_.notes != nullptr) {
        forms_.notes->bytes[column] += length;
    }
    if (cType == SQL_C_WCHAR) {
        const qsizetype units = length / 2;
        if (utf8_.size() < static_cast<std::size_t>(units) * 3) {
            utf8_.resize(static_cast<std::size_t>(units) * 3);
        }
        const qsizetype written =
            utf16ToUtf8(reinterpret_cast<const char16_t*>(data), units, utf8_.data());
        rows_.setUtf8(column, QByteArrayView(utf8_.data(), written));
    } else if (cType == SQL_C_BINARY) {
        rows_.setBytes(column, QByteArrayView(data, length));
    } else if (plan_[column] == FetchAs::Decimal) {
        const QByteArrayView digits(data, length);
        isDecimalText(digits) ? rows_.setDecimal(column, digits) : rows_.setUtf8(column, digits);
    } else if (plan_[column] == FetchAs::Text) {
        storeText(column, QByteArrayView(data, length));
    } else if (plan_[column] == FetchAs::Tagged) {
        storeTagged(column, QByteArrayView(data, length));
    } else {
        storeTyped(column, plan_[column], QByteArrayView(data, length));
    }
}

void CellStore::storeText(int column, QByteArrayView utf8) {
    rows_.setUtf8(column, utf8);
    noteText(column);
    if (forms_.notes != nullptr && looksLikeBlob(utf8)) {
        forms_.notes->ambiguous = true;
    }
}

void CellStore::noteReal(int column) {
    if (forms_.notes != nullptr) {
        forms_.notes->realRead[column] = true;
    }
}

void CellStore::noteText(int column) {
    if (forms_.notes != nullptr) {
        forms_.notes->textKept[column] = true;
    }
}

// The driver's text of a value of a SQLite column of that plan; SQLite keeps a number
// written into a numeric column (or a date column) as a number, and text that is no number
// as text.
void CellStore::storeTyped(int column, FetchAs plan, QByteArrayView text) {
    if (plan == FetchAs::DateText) {
        const auto parsed = parseIsoDateTime(text);
        if (parsed && holdsAllOf(text, *parsed, forms_.family)) {
            if (parsed->date.isNull()) {
                rows_.setTime(column, parsed->time);
            } else if (parsed->time.isNull()) {
                rows_.setDate(column, parsed->date);
            } else {
                rows_.setDateTime(column, parsed->date, parsed->time);
            }
            // A date read from text may have ended early at a NUL.
            noteText(column);
            return;
        }
        if (forms_.family != DriverFamily::Sqlite) {
            rows_.setUtf8(column, text);
            return;
        }
    }
    if (plan == FetchAs::BooleanText && (text == "0" || text == "1")) {
        rows_.setBoolean(column, text == "1");
    } else if (const auto integer = integerFrom(text)) {
        rows_.setInteger(column, *integer);
    } else if (const auto real = sqliteRealFrom(text)) {
        if (forms_.notes != nullptr && isInfinityText(text)) {
            forms_.notes->ambiguous = true;
        }
        rows_.setDouble(column, *real);
        noteReal(column);
    } else {
        storeText(column, text);
    }
}

void CellStore::storeTagged(int column, QByteArrayView text) {
    const char tag = text.isEmpty() ? '\0' : text.front();
    const QByteArrayView value = text.isEmpty() ? text : text.sliced(1);
    const FetchAs plan = typedPlan_[column];
    switch (tag) {
        case 'i':
            if (plan == FetchAs::BooleanText && (value == "0" || value == "1")) {
                rows_.setBoolean(column, value == "1");
            } else if (const auto integer = integerFrom(value)) {
                rows_.setInteger(column, *integer);
            } else {
                rows_.setUtf8(column, value);
            }
            return;
        case 'r':
            if (const auto real = realFrom(value)) {
                rows_.setDouble(column, *real);
            } else {
                rows_.setUtf8(column, value);
            }
            return;
        case 't': {
            const QByteArray utf8 = QByteArray::fromHex(value.toByteArray());
            if (plan == FetchAs::DateText) {
                const auto parsed = parseIsoDateTime(utf8);
                if (parsed && holdsAllOf(utf8, *parsed, forms_.family)) {
                    storeTyped(column, plan, utf8);
                    return;
                }
            }
            rows_.setUtf8(column, utf8);
            return;
        }
        case 'b':
            rows_.setBytes(column, QByteArray::fromHex(value.toByteArray()));
            return;
        default:
            rows_.setUtf8(column, text);
            return;
    }
}

}  // namespace tabrix::db::detail
