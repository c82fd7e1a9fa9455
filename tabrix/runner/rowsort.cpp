#include "runner/rowsort.h"

#include <QDate>
#include <QDateTime>
#include <QStringDecoder>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

#include "db/rowset.h"
#include "runner/celltext.h"

namespace tabrix::runner {

namespace {

constexpr qint64 kMsecsPerDay = 86400000;

// One value reduced to what its place in the order depends on. Text is kept case-folded in
// one buffer for all the keys (TextKeys), so that a million keys are not a million strings.
struct SortKey {
    enum class Rank : std::uint8_t { Null, Number, Moment, Text, Binary };
    Rank rank = Rank::Null;
    bool integral = false;  // the number is `integer`, else `real`
    qint64 integer = 0;     // a whole number, a moment in milliseconds, or where text starts
    double real = 0;
    qsizetype length = 0;  // of the text
    // The first four characters of the text, so that most comparisons need not look further.
    quint64 prefix = 0;
};

// The text of the keys, one after the other: case-folded text, or binary data one byte a
// character.
class TextKeys {
public:
    SortKey add(SortKey::Rank rank, QStringView text) {
        SortKey key;
        key.rank = rank;
        key.integer = static_cast<qint64>(units_.size());
        units_.insert(units_.end(), text.utf16(), text.utf16() + text.size());
        return finish(key);
    }
    // The case-folded text of UTF-8 bytes, as QString::toCaseFolded folds it.
    SortKey addFolded(QByteArrayView utf8) {
        SortKey key;
        key.rank = SortKey::Rank::Text;
        key.integer = static_cast<qint64>(units_.size());
        if (std::all_of(utf8.begin(), utf8.end(), [](char byte) { return byte >= 0; })) {
            for (const char byte : utf8) {
                units_.push_back(
                    static_cast<char16_t>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte));
            }
            return finish(key);
        }
        decoded_.resize(static_cast<std::size_t>(utf8.size()));
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QChar* end = decoder.appendToBuffer(decoded_.data(), utf8);
        for (const QChar* at = decoded_.data(); at < end; ++at) {
            if (at->isHighSurrogate() && at + 1 < end && at[1].isLowSurrogate()) {
                const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(at[0], at[1]));
                units_.push_back(QChar::highSurrogate(folded));
                units_.push_back(QChar::lowSurrogate(folded));
                ++at;
            } else {
                units_.push_back(at->toCaseFolded().unicode());
            }
        }
        return finish(key);
    }
    QStringView text(const SortKey& key) const { return {units_.data() + key.integer, key.length}; }

private:
    SortKey finish(SortKey key) const {
        key.length = static_cast<qsizetype>(units_.size()) - key.integer;
        for (qsizetype i = 0; i < 4; ++i) {
            key.prefix = key.prefix << 16 |
                         (i < key.length ? units_[static_cast<std::size_t>(key.integer + i)] : 0);
        }
        return key;
    }

    std::vector<char16_t> units_;
    std::vector<QChar> decoded_;
};

SortKey numberKey(double value) {
    SortKey key;
    key.rank = SortKey::Rank::Number;
    key.real = value;
    return key;
}

SortKey wholeKey(qint64 value) {
    SortKey key;
    key.rank = SortKey::Rank::Number;
    key.integral = true;
    key.integer = value;
    return key;
}

SortKey momentKey(qint64 msecs) {
    SortKey key;
    key.rank = SortKey::Rank::Moment;
    key.integer = msecs;
    return key;
}

qint64 msecsOf(QDate date, QTime time) {
    return date.toJulianDay() * kMsecsPerDay + time.msecsSinceStartOfDay();
}

SortKey keyOf(const QVariant& value, bool numericColumn, TextKeys& texts) {
    switch (value.typeId()) {
        case QMetaType::UnknownType:
            return {};
        case QMetaType::Bool:
            return wholeKey(value.toBool() ? 1 : 0);
        case QMetaType::Int:
        case QMetaType::LongLong:
            return wholeKey(value.toLongLong());
        case QMetaType::UInt:
        case QMetaType::ULongLong: {
            const quint64 number = value.toULongLong();
            return number <= quint64{std::numeric_limits<qint64>::max()}
                       ? wholeKey(static_cast<qint64>(number))
                       : numberKey(static_cast<double>(number));
        }
        case QMetaType::Double:
            return numberKey(value.toDouble());
        case QMetaType::QDate:
            return momentKey(msecsOf(value.toDate(), QTime(0, 0)));
        case QMetaType::QTime:
            return momentKey(value.toTime().msecsSinceStartOfDay());
        case QMetaType::QDateTime: {
            const QDateTime moment = value.toDateTime();
            return momentKey(msecsOf(moment.date(), moment.time()));
        }
        case QMetaType::QByteArray:
            return texts.add(SortKey::Rank::Binary, QString::fromLatin1(value.toByteArray()));
        default:
            break;
    }
    const QString text = value.toString();
    if (numericColumn) {
        // A decimal too precise for a double comes as its digits.
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (ok) {
            return numberKey(number);
        }
    }
    return texts.add(SortKey::Rank::Text, text.toCaseFolded());
}

// NaN comes before every other number, so that the order stays strict.
bool numberLess(const SortKey& a, const SortKey& b) {
    if (a.integral && b.integral) {
        return a.integer < b.integer;
    }
    const long double left = a.integral ? static_cast<long double>(a.integer) : a.real;
    const long double right = b.integral ? static_cast<long double>(b.integer) : b.real;
    if (std::isnan(left) || std::isnan(right)) {
        return std::isnan(left) && !std::isnan(right);
    }
    return left < right;
}

bool keyLess(const SortKey& a, const SortKey& b, const TextKeys& texts) {
    if (a.rank != b.rank) {
        return a.rank < b.rank;
    }
    switch (a.rank) {
        case SortKey::Rank::Null:
            return false;
        case SortKey::Rank::Number:
            return numberLess(a, b);
        case SortKey::Rank::Moment:
            return a.integer < b.integer;
        case SortKey::Rank::Text:
        case SortKey::Rank::Binary:
            // A character 0 ends a prefix like the end of a shorter text: only equal prefixes
            // send the comparison to the whole texts.
            if (a.prefix != b.prefix) {
                return a.prefix < b.prefix;
            }
            return texts.text(a).compare(texts.text(b)) < 0;
    }
    return false;
}

std::vector<int> sortedRows(const db::RowSet& rows, int column, bool descending) {
    if (column < 0 || column >= rows.columnCount()) {
        return {};
    }
    const bool numericColumn = isNumericType(rows.columns().at(column).adoType);
    const auto count = static_cast<int>(rows.rowCount());
    std::vector<SortKey> keys;
    keys.reserve(static_cast<std::size_t>(count));
    TextKeys texts;
    for (int row = 0; row < count; ++row) {
        QByteArrayView utf8;
        // Text that is no number is folded straight from where the row set keeps it.
        if (!numericColumn && rows.textUtf8(row, column, &utf8)) {
            keys.push_back(texts.addFolded(utf8));
        } else {
            keys.push_back(keyOf(rows.value(row, column), numericColumn, texts));
        }
    }
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys, &texts, descending](int a, int b) {
        const SortKey& first = keys[static_cast<std::size_t>(a)];
        const SortKey& second = keys[static_cast<std::size_t>(b)];
        return descending ? keyLess(second, first, texts) : keyLess(first, second, texts);
    });
    return order;
}

}  // namespace

std::vector<int> ascendingRows(const db::RowSet& rows, int column) {
    return sortedRows(rows, column, false);
}

std::vector<int> descendingRows(const db::RowSet& rows, int column) {
    return sortedRows(rows, column, true);
}

}  // namespace tabrix::runner
