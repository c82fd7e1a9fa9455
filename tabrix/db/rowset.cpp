/*
 * Stores a result's values as 16-byte Cells in row-major order across fixed-size chunks. Text,
 * decimal digits and bytes are appended to text blocks, and their Cell addresses them by block,
 * offset and length. Filling starts with startRow, which grows the chunks and opens a row of NULL
 * cells; each set* method then writes to that last row only. Reading decodes a cell by its Kind.
 * Dates are held as Julian days, times as milliseconds of the day, and date-times as milliseconds
 * counted from Julian day 0.
 */
#include "db/rowset.h"

#include <cstring>
#include <utility>

namespace tabrix::db {

namespace {

// 24 × 60 × 60 × 1000 milliseconds in a day.
constexpr qint64 kMsecsPerDay = 86400000;
// A double keeps any decimal of 15 significant digits exactly.
constexpr int kExactDoubleDigits = 15;

// Counts digits without leading or trailing zeros and skips every other character. For "001.2300",
// the digits 1,2,3,0,0 give 5, minus 2 trailing zeros, so 3. For "1.05" the inner zero counts,
// giving 3.
int significantDigits(QByteArrayView number) {
    int count = 0;
    bool leading = true;
    int trailingZeros = 0;
    for (const char ch : number) {
        if (ch < '0' || ch > '9') {
            continue;
        }
        if (leading && ch == '0') {
            continue;
        }
        leading = false;
        ++count;
        trailingZeros = ch == '0' ? trailingZeros + 1 : 0;
    }
    return count - trailingZeros;
}

}  // namespace

RowSet::RowSet(Columns columns) : columns_(std::move(columns)) {}

RowSet::Cell& RowSet::cell(qsizetype row, int column) {
    // Row-major order: with 3 columns, row 2 column 1 is cell 7, found in chunk 7 / kCellsPerChunk
    // at slot 7 % kCellsPerChunk.
    const auto index = static_cast<std::size_t>(row) * columns_.size() + column;
    return cellChunks_[index / kCellsPerChunk][index % kCellsPerChunk];
}

const RowSet::Cell& RowSet::cell(qsizetype row, int column) const {
    const auto index = static_cast<std::size_t>(row) * columns_.size() + column;
    return cellChunks_[index / kCellsPerChunk][index % kCellsPerChunk];
}

RowSet::Cell& RowSet::current(int column) {
    // The set* methods write to the last opened row, so startRow must come before any of them.
    return cell(rowCount_ - 1, column);
}

void RowSet::startRow() {
    const auto first = static_cast<std::size_t>(rowCount_) * columns_.size();
    const auto end = first + columns_.size();
    // Loops rather than adding a single chunk, so that a row wider than what is left of the last
    // chunk still fits entirely.
    while (cellChunks_.size() * kCellsPerChunk < end) {
        cellChunks_.push_back(makeStorage<Cell>(kCellsPerChunk, !cellChunks_.empty()));
    }
    ++rowCount_;
    for (int column = 0; column < columns_.size(); ++column) {
        Cell& c = current(column);
        // Zeroing the integer clears the whole 8-byte payload that text references and doubles
        // share with it.
        c.value.integer = 0;
        c.length = 0;
        c.kind = Kind::Null;
    }
}

void RowSet::setInteger(int column, qint64 value) {
    Cell& c = current(column);
    c.value.integer = value;
    c.kind = Kind::Integer;
}

void RowSet::setUnsigned(int column, quint64 value) {
    Cell& c = current(column);
    c.value.unsignedInteger = value;
    c.kind = Kind::Unsigned;
}

void RowSet::setDouble(int column, double value) {
    Cell& c = current(column);
    c.value.real = value;
    c.kind = Kind::Double;
}

std::optional<double> RowSet::storedDouble(qsizetype row, int column) const {
    const Cell& c = cell(row, column);
    return c.kind == Kind::Double ? std::optional(c.value.real) : std::nullopt;
}

void RowSet::replaceDouble(qsizetype row, int column, double value) {
    Cell& c = cell(row, column);
    c.value.real = value;
    c.kind = Kind::Double;
}

void RowSet::setBoolean(int column, bool value) {
    Cell& c = current(column);
    c.value.integer = value ? 1 : 0;
    c.kind = Kind::Boolean;
}

void RowSet::setText(int column, QStringView text) {
    storeBytes(column, Kind::Text, text.toUtf8());
}

void RowSet::setUtf8(int column, QByteArrayView utf8) {
    storeBytes(column, Kind::Text, utf8);
}

void RowSet::setDecimal(int column, QByteArrayView digits) {
    storeBytes(column, Kind::Decimal, digits);
}

void RowSet::setBytes(int column, QByteArrayView bytes) {
    storeBytes(column, Kind::Bytes, bytes);
}

void RowSet::setDate(int column, QDate date) {
    Cell& c = current(column);
    c.value.integer = date.toJulianDay();
    c.kind = Kind::Date;
}

void RowSet::setTime(int column, QTime time) {
    Cell& c = current(column);
    c.value.integer = time.msecsSinceStartOfDay();
    c.kind = Kind::Time;
}

void RowSet::setDateTime(int column, QDate date, QTime time) {
    Cell& c = current(column);
    c.value.integer = date.toJulianDay() * kMsecsPerDay + time.msecsSinceStartOfDay();
    c.kind = Kind::DateTime;
}

void RowSet::storeBytes(int column, Kind kind, QByteArrayView bytes) {
    const auto size = static_cast<std::size_t>(bytes.size());
    // A value goes into the last block only if it fits in that block's remaining room; otherwise
    // that remainder is left unused.
    const bool fits = !textBlocks_.empty() && textUsedInLastBlock_ + size <= textBlockSizes_.back();
    if (!fits) {
        // A value larger than a standard block gets a block of exactly its own size.
        const std::size_t blockSize = qMax(size, kTextBlockSize);
        textBlocks_.push_back(makeStorage<char>(blockSize, !textBlocks_.empty()));
        textBlockSizes_.push_back(blockSize);
        // Counts whole blocks rather than the bytes used, so memoryUsage includes space reserved
        // but not yet filled.
        textBytesHeld_ += blockSize;
        textUsedInLastBlock_ = 0;
    }
    // An empty value still gets a cell of length 0; when it is the first value stored, it also
    // opens the first block.
    if (size > 0) {
        std::memcpy(textBlocks_.back().get() + textUsedInLastBlock_, bytes.data(), size);
    }
    Cell& c = current(column);
    c.value.text.block = static_cast<std::uint32_t>(textBlocks_.size() - 1);
    c.value.text.offset = static_cast<std::uint32_t>(textUsedInLastBlock_);
    c.length = static_cast<std::uint32_t>(size);
    c.kind = kind;
    textUsedInLastBlock_ += size;
}

QByteArrayView RowSet::bytesOf(const Cell& c) const {
    return {textBlocks_[c.value.text.block].get() + c.value.text.offset,
            static_cast<qsizetype>(c.length)};
}

bool RowSet::isNull(qsizetype row, int column) const {
    return cell(row, column).kind == Kind::Null;
}

QVariant RowSet::value(qsizetype row, int column) const {
    const Cell& c = cell(row, column);
    switch (c.kind) {
        case Kind::Null:
            return {};
        case Kind::Integer:
            return QVariant(c.value.integer);
        case Kind::Unsigned:
            return QVariant(c.value.unsignedInteger);
        case Kind::Double:
            return QVariant(c.value.real);
        case Kind::Boolean:
            return QVariant(c.value.integer != 0);
        case Kind::Text:
            return QVariant(QString::fromUtf8(bytesOf(c)));
        case Kind::Decimal: {
            const QByteArrayView digits = bytesOf(c);
            bool ok = false;
            const double number = digits.toDouble(&ok);
            // "123.45" has 5 significant digits and comes back as a double, while
            // "0.1234567890123456" has 16 and stays as text. Text that does not parse also stays
            // as text.
            if (ok && significantDigits(digits) <= kExactDoubleDigits) {
                return QVariant(number);
            }
            // A double would round it: keep the exact decimal text.
            return QVariant(QString::fromLatin1(digits));
        }
        case Kind::Bytes:
            return QVariant(bytesOf(c).toByteArray());
        case Kind::Date:
            return QVariant(QDate::fromJulianDay(c.value.integer));
        case Kind::Time:
            return QVariant(QTime::fromMSecsSinceStartOfDay(static_cast<int>(c.value.integer)));
        case Kind::DateTime: {
            // Rounded down, also before the first Julian day.
            const qint64 days =
                (c.value.integer - (c.value.integer < 0 ? kMsecsPerDay - 1 : 0)) / kMsecsPerDay;
            const QDate date = QDate::fromJulianDay(days);
            const QTime time = QTime::fromMSecsSinceStartOfDay(
                static_cast<int>(c.value.integer - days * kMsecsPerDay));
            // The stored milliseconds carry no zone, and they are read back as UTC.
            return QVariant(QDateTime(date, time, Qt::UTC));
        }
    }
    return {};
}

QVariant RowSet::exactValue(qsizetype row, int column) const {
    const Cell& c = cell(row, column);
    return c.kind == Kind::Decimal ? QVariant(QString::fromLatin1(bytesOf(c))) : value(row, column);
}

bool RowSet::textUtf8(qsizetype row, int column, QByteArrayView* text) const {
    const Cell& c = cell(row, column);
    if (c.kind != Kind::Text) {
        return false;
    }
    *text = bytesOf(c);
    return true;
}

QVariant RowSet::valuePrefix(qsizetype row, int column, qsizetype maxBytes, bool* cut) const {
    const Cell& c = cell(row, column);
    *cut = (c.kind == Kind::Text || c.kind == Kind::Bytes) && c.length > maxBytes;
    if (!*cut) {
        return exactValue(row, column);
    }
    const QByteArrayView bytes = bytesOf(c);
    if (c.kind == Kind::Bytes) {
        return QVariant(bytes.first(maxBytes).toByteArray());
    }
    // Back to the first byte of a character: continuation bytes are 10xxxxxx.
    qsizetype end = maxBytes;
    // bytes.at(end) is the first byte left out, and the value is longer than maxBytes, so it
    // exists. For "aé" (61 C3 A9) with maxBytes 2, at(2) is the continuation byte A9, so end moves
    // back to 1 and only "a" remains.
    while (end > 0 && (static_cast<unsigned char>(bytes.at(end)) & 0xC0) == 0x80) {
        --end;
    }
    return QVariant(QString::fromUtf8(bytes.first(end)));
}

}  // namespace tabrix::db
