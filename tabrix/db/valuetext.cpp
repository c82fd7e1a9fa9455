#include "db/valuetext.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

#include "db/isodatetime.h"

namespace tabrix::db {

namespace {

// Beyond this range a double is clearer with an exponent.
constexpr double kLargestPlain = 1e15;
constexpr double kSmallestPlain = 1e-4;

}  // namespace

QString doubleText(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    if (value == 0) {
        // Qt writes both zeros as "0"; a server keeps minus zero apart.
        return std::signbit(value) ? QStringLiteral("-0") : QStringLiteral("0");
    }
    const double magnitude = std::abs(value);
    const bool plain = magnitude >= kSmallestPlain && magnitude < kLargestPlain;
    return QString::number(value, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
}

QString dateTimeText(QDate date, QTime time) {
    return QString::fromLatin1(isoDateTimeText({date, time}));
}

QString hexText(QByteArrayView bytes) {
    return QStringLiteral("0x") +
           QString::fromLatin1(QByteArray::fromRawData(bytes.data(), bytes.size()).toHex());
}

QString valueText(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::UnknownType:
            return {};
        case QMetaType::Double:
        case QMetaType::Float:
            return doubleText(value.toDouble());
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::QByteArray:
            return hexText(value.toByteArray());
        case QMetaType::QDate:
            return dateTimeText(value.toDate(), QTime());
        case QMetaType::QTime:
            return dateTimeText(QDate(), value.toTime());
        case QMetaType::QDateTime: {
            const QDateTime moment = value.toDateTime();
            return dateTimeText(moment.date(), moment.time());
        }
        default:
            return value.toString();
    }
}

}  // namespace tabrix::db
