#include "runner/rowsort.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

#include "db/rowset.h"
#include "runner/celltext.h"

namespace tabrix::runner {

namespace {

constexpr qint64 kMsecsPerDay = 86400000;

// One value reduced to what its place in the order depends on.
struct SortKey {
    enum class Rank : std::uint8_t { Null, Number, Moment, Text, Binary };
    Rank rank = Rank::Null;
    bool integral = false;  // the number is `integer`, else `real`
    qint64 integer = 0;     // a whole number, or a moment in milliseconds
    double real = 0;
    QString text;  // case-folded text, or binary data one byte a character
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

SortKey textKey(SortKey::Rank rank, QString text) {
    SortKey key;
    key.rank = rank;
    key.text = std::move(text);
    return key;
}

qint64 msecsOf(QDate date, QTime time) {
    return date.toJulianDay() * kMsecsPerDay + time.msecsSinceStartOfDay();
}

SortKey keyOf(const QVariant& value, bool numericColumn) {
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
            return textKey(SortKey::Rank::Binary, QString::fromLatin1(value.toByteArray()));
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
    return textKey(SortKey::Rank::Text, text.toCaseFolded());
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

bool keyLess(const SortKey& a, const SortKey& b) {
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
            return a.text < b.text;
    }
    return false;
}

}  // namespace

namespace {

std::vector<int> sortedRows(const db::RowSet& rows, int column, bool descending) {
    if (column < 0 || column >= rows.columnCount()) {
        return {};
    }
    const bool numericColumn = isNumericType(rows.columns().at(column).adoType);
    const auto count = static_cast<int>(rows.rowCount());
    std::vector<SortKey> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        keys.push_back(keyOf(rows.value(row, column), numericColumn));
    }
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys, descending](int a, int b) {
        const SortKey& first = keys[static_cast<std::size_t>(a)];
        const SortKey& second = keys[static_cast<std::size_t>(b)];
        return descending ? keyLess(second, first) : keyLess(first, second);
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
