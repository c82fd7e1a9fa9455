#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "db/column.h"
#include "db/storageblock.h"

namespace tabrix::db {

// The rows of one result, stored compactly: one 16-byte cell per value, numbers and dates
// inline, text as UTF-8 in large shared blocks. Values come back as typed QVariants; NULL
// comes back as an invalid QVariant, distinct from empty text.
class RowSet {
public:
    explicit RowSet(Columns columns);
    RowSet(const RowSet&) = delete;
    RowSet& operator=(const RowSet&) = delete;

    const Columns& columns() const { return columns_; }
    int columnCount() const { return static_cast<int>(columns_.size()); }
    qsizetype rowCount() const { return rowCount_; }

    bool isNull(qsizetype row, int column) const;
    // A decimal comes back as a double when a double holds it exactly, else as its digits.
    QVariant value(qsizetype row, int column) const;
    // The value as exactValue() gives it, but a text or binary value of more than maxBytes bytes
    // only as far as its first maxBytes bytes (a UTF-8 character is never split), with *cut
    // set: what a grid cell shows of a long value, without reading the rest of it.
    QVariant valuePrefix(qsizetype row, int column, qsizetype maxBytes, bool* cut) const;
    // Like value(), but a decimal always comes back as its digits ("0.1000"), as written out
    // to another database.
    QVariant exactValue(qsizetype row, int column) const;
    // The UTF-8 of a text value, without making a QString of it; false for any other value.
    bool textUtf8(qsizetype row, int column, QByteArrayView* text) const;
    // Approximate bytes held by the stored rows.
    std::size_t memoryUsage() const {
        return textBytesHeld_ +
               static_cast<std::size_t>(rowCount_) * columns_.size() * sizeof(Cell);
    }

    // The double a cell holds; nothing for a cell of another kind.
    std::optional<double> storedDouble(qsizetype row, int column) const;
    // Puts a more exact reading in place of the double a cell holds.
    void replaceDouble(qsizetype row, int column, double value);

    // Filling: startRow() opens a row whose cells are NULL until set.
    void startRow();
    void setInteger(int column, qint64 value);
    void setUnsigned(int column, quint64 value);
    void setDouble(int column, double value);
    void setBoolean(int column, bool value);
    void setText(int column, QStringView text);
    void setUtf8(int column, QByteArrayView utf8);
    void setDecimal(int column, QByteArrayView digits);
    void setBytes(int column, QByteArrayView bytes);
    void setDate(int column, QDate date);
    void setTime(int column, QTime time);
    void setDateTime(int column, QDate date, QTime time);

private:
    enum class Kind : std::uint8_t {
        Null,
        Integer,
        Unsigned,
        Double,
        Boolean,
        Text,
        Decimal,
        Bytes,
        Date,
        Time,
        DateTime
    };
    struct TextRef {
        std::uint32_t block;
        std::uint32_t offset;
    };
    union Payload {
        qint64 integer;
        quint64 unsignedInteger;
        double real;
        TextRef text;
    };
    struct Cell {
        Payload value;
        std::uint32_t length;
        Kind kind;
    };
    static_assert(sizeof(Cell) == 16);

    // A chunk of cells and a text block fill a huge page; the first of each is held in small
    // pages, so that the many small row sets touch little memory.
    static constexpr std::size_t kCellsPerChunk = kHugePageBytes / 16;
    static constexpr std::size_t kTextBlockSize = kHugePageBytes;

    Cell& cell(qsizetype row, int column);
    const Cell& cell(qsizetype row, int column) const;
    Cell& current(int column);
    void storeBytes(int column, Kind kind, QByteArrayView bytes);
    QByteArrayView bytesOf(const Cell& c) const;

    Columns columns_;
    qsizetype rowCount_ = 0;
    std::vector<StorageBlock<Cell>> cellChunks_;
    std::vector<StorageBlock<char>> textBlocks_;
    std::vector<std::size_t> textBlockSizes_;
    std::size_t textUsedInLastBlock_ = 0;
    std::size_t textBytesHeld_ = 0;
};

}  // namespace tabrix::db
