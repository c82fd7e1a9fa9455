#include "templates/valueliterals.h"

#include <QLocale>

#include "db/adotypes.h"
#include "runner/celltext.h"

namespace tabrix::templates {

namespace {

constexpr int kKindAccess = 0;
constexpr int kKindOther = 1;

const QString kNull = QStringLiteral("NULL");

QString quotedLiteral(const QString& text) {
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString timeText(QTime time) {
    return time.toString(time.msec() == 0 ? QStringLiteral("HH:mm:ss")
                                          : QStringLiteral("HH:mm:ss.zzz"));
}

// The value's text: numbers in plain decimal with "." whatever the locale, Booleans as True
// or False, binary data whole in hexadecimal, NULL as empty text.
QString valueText(const QVariant& value) {
    if (!value.isValid()) {
        return {};
    }
    if (value.typeId() == QMetaType::QByteArray) {
        return QStringLiteral("0x") + QString::fromLatin1(value.toByteArray().toHex());
    }
    return runner::cellText(value);
}

bool isDateValue(const QVariant& value) {
    const int type = value.typeId();
    return type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime;
}

TemplateFailure notADate(const QVariant& value) {
    return {kTypeMismatch, QStringLiteral("Type mismatch: \"") + valueText(value) +
                               QStringLiteral("\" is not a date.")};
}

QString dateLiteral(const QVariant& value, int kind) {
    if (value.typeId() == QMetaType::QTime) {
        if (kind == kKindOther) {
            return quotedLiteral(timeText(value.toTime()));
        }
        // A time alone is a time of the day dates are counted from.
        return FormatSqlDate(QDateTime(QDate(1899, 12, 30), value.toTime(), Qt::UTC), kind);
    }
    if (value.typeId() == QMetaType::QDate) {
        return FormatSqlDate(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC), kind);
    }
    return FormatSqlDate(value.toDateTime(), kind);
}

}  // namespace

LiteralClass literalClassOf(int adoType) {
    using namespace db::AdoType;
    switch (adoType) {
        case SmallInt:
        case Integer:
        case Single:
        case Double:
        case Currency:
        case Decimal:
        case TinyInt:
        case UnsignedBigInt:
        case Numeric:
        case VarNumeric:
            return LiteralClass::Number;
        case Date:
        case DBDate:
        case DBTime:
        case DBTimeStamp:
            return LiteralClass::Date;
        default:
            return LiteralClass::Text;
    }
}

QString QuoteSqlText(QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first) == QLatin1Char(' ')) {
        ++first;
    }
    while (end > first && text.at(end - 1) == QLatin1Char(' ')) {
        --end;
    }
    return text.mid(first, end - first);
}

QString FormatSqlDate(const QDateTime& date, int kind) {
    const QLocale english = QLocale::c();
    if (kind == kKindAccess) {
        return QLatin1Char('#') + english.toString(date.date(), QStringLiteral("MMM/dd/yyyy")) +
               QLatin1Char('#');
    }
    if (kind == kKindOther) {
        const QString day = date.date().toString(Qt::ISODate);
        const QTime time = date.time();
        return quotedLiteral(time == QTime(0, 0) ? day : day + QLatin1Char(' ') + timeText(time));
    }
    return quotedLiteral(english.toString(date.date(), QStringLiteral("dd/MMM/yyyy")));
}

BuiltText FormatSqlValue(const QVariant& value, int fieldType, int kind) {
    switch (literalClassOf(fieldType)) {
        case LiteralClass::Number: {
            const QString text = valueText(value);
            return {text.isEmpty() ? kNull : text, std::nullopt};
        }
        case LiteralClass::Date:
            if (!value.isValid()) {
                return {kNull, std::nullopt};
            }
            if (!isDateValue(value)) {
                return {{}, notADate(value)};
            }
            return {dateLiteral(value, kind), std::nullopt};
        case LiteralClass::Text:
            break;
    }
    QString text = valueText(value);
    return {quotedLiteral(QuoteSqlText(text)), std::nullopt};
}

}  // namespace tabrix::templates
