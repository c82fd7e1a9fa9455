#include "runner/celltext.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>

#include "db/adotypes.h"

namespace tabrix::runner {

namespace {

// Enough of a long binary value to tell it apart from others in a cell.
constexpr qsizetype kShownBinaryBytes = 64;
// Beyond this range a double is clearer with an exponent.
constexpr double kLargestPlain = 1e15;
constexpr double kSmallestPlain = 1e-4;

QString doubleText(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    const double magnitude = std::abs(value);
    const bool plain = value == 0 || (magnitude >= kSmallestPlain && magnitude < kLargestPlain);
    return QString::number(value, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
}

QString timeText(QTime time) {
    return time.toString(time.msec() == 0 ? QStringLiteral("HH:mm:ss")
                                          : QStringLiteral("HH:mm:ss.zzz"));
}

QString bytesText(const QByteArray& bytes) {
    QString text =
        QStringLiteral("0x") + QString::fromLatin1(bytes.left(kShownBinaryBytes).toHex());
    if (bytes.size() > kShownBinaryBytes) {
        text += QStringLiteral("...");
    }
    return text;
}

}  // namespace

QString cellText(const QVariant& value) {
    if (!value.isValid()) {
        return kNullText;
    }
    switch (value.typeId()) {
        case QMetaType::Double:
            return doubleText(value.toDouble());
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::QByteArray:
            return bytesText(value.toByteArray());
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QTime:
            return timeText(value.toTime());
        case QMetaType::QDateTime: {
            const QDateTime moment = value.toDateTime();
            return moment.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                   timeText(moment.time());
        }
        default:
            return value.toString();
    }
}

QString wholeCellText(const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray) {
        return QStringLiteral("0x") + QString::fromLatin1(value.toByteArray().toHex());
    }
    return cellText(value);
}

bool isNumericType(int adoType) {
    using namespace db::AdoType;
    switch (adoType) {
        case SmallInt:
        case Integer:
        case Single:
        case Double:
        case Currency:
        case Decimal:
        case TinyInt:
        case UnsignedTinyInt:
        case UnsignedSmallInt:
        case UnsignedInt:
        case BigInt:
        case UnsignedBigInt:
        case Numeric:
        case VarNumeric:
            return true;
        default:
            return false;
    }
}

}  // namespace tabrix::runner
