#include "templates/valueliterals.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

#include "db/adotypes.h"
#include "runner/celltext.h"

namespace tabrix::templates {

namespace {

using db::Dbms;

const QString kNull = QStringLiteral("NULL");

QString quotedLiteral(const QString& text) {
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString quotedText(QString text, db::Backslash backslash) {
    QString quoted = QuoteSqlText(text);
    if (backslash == db::Backslash::Escape) {
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    }
    return quotedLiteral(quoted);
}

// A NUL cannot stand in a statement's text: the quoted pieces around it are joined by the
// DBMS's character 0. PostgreSQL keeps no NUL in a text.
QString textLiteral(const QString& text, Dbms dbms, db::Backslash backslash) {
    if (!text.contains(QChar(0)) || dbms == Dbms::Postgres) {
        return quotedText(text, backslash);
    }
    QStringList pieces;
    for (const QString& piece : text.split(QChar(0))) {
        pieces << quotedText(piece, backslash);
    }
    switch (dbms) {
        case Dbms::MySql:
            return QStringLiteral("concat(") +
                   pieces.join(QStringLiteral(", char(0 using utf8mb4), ")) + QLatin1Char(')');
        case Dbms::SqlServer:
            return pieces.join(QStringLiteral(" + char(0) + "));
        case Dbms::Access:
            return pieces.join(QStringLiteral(" & Chr(0) & "));
        default:
            return pieces.join(QStringLiteral(" || char(0) || "));
    }
}

QString timeText(QTime time) {
    return time.toString(time.msec() == 0 ? QStringLiteral("HH:mm:ss")
                                          : QStringLiteral("HH:mm:ss.zzz"));
}

// A number as SQL writes one, such as the exact digits of a decimal.
bool isNumberText(const QString& text) {
    static const QRegularExpression kNumber(
        QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)"));
    return kNumber.match(text).hasMatch();
}

bool isNumberValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        case QMetaType::QString:
            return isNumberText(value.toString());
        default:
            return false;
    }
}

// NaN and the infinities where the DBMS has them: PostgreSQL by name, SQLite as a number too
// large for a double; NULL elsewhere.
QString specialDoubleLiteral(double value, Dbms dbms) {
    const bool nan = std::isnan(value);
    if (dbms == Dbms::Postgres) {
        return nan ? QStringLiteral("'NaN'")
                   : (value > 0 ? QStringLiteral("'Infinity'") : QStringLiteral("'-Infinity'"));
    }
    if (dbms == Dbms::Sqlite && !nan) {
        return value > 0 ? QStringLiteral("9e999") : QStringLiteral("-9e999");
    }
    return {};
}

// Binary data whole, as the DBMS writes a binary literal.
QString binaryLiteral(const QByteArray& bytes, Dbms dbms) {
    switch (dbms) {
        case Dbms::Postgres:
            return QStringLiteral("'\\x") + QString::fromLatin1(bytes.toHex()) + QLatin1Char('\'');
        case Dbms::Access:
        case Dbms::SqlServer:
            return QStringLiteral("0x") + QString::fromLatin1(bytes.toHex().toUpper());
        case Dbms::Sqlite:
        case Dbms::MySql:
        case Dbms::Other:
            break;
    }
    return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex().toUpper()) + QLatin1Char('\'');
}

// SQLite and MySQL keep Booleans as the numbers 1 and 0; the others read 'True' and 'False'.
QString booleanLiteral(bool value, Dbms dbms) {
    if (dbms == Dbms::Sqlite || dbms == Dbms::MySql) {
        return value ? QStringLiteral("1") : QStringLiteral("0");
    }
    return quotedLiteral(value ? QStringLiteral("True") : QStringLiteral("False"));
}

bool isDateValue(const QVariant& value) {
    const int type = value.typeId();
    return type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime;
}

TemplateFailure notADate(const QVariant& value) {
    return {kTypeMismatch, QStringLiteral("Type mismatch: \"") + runner::cellText(value) +
                               QStringLiteral("\" is not a date.")};
}

bool writesDateOnly(Dbms dbms) {
    return dbms == Dbms::Access || dbms == Dbms::SqlServer;
}

QString dateLiteral(const QVariant& value, Dbms dbms) {
    if (value.typeId() == QMetaType::QTime) {
        if (!writesDateOnly(dbms)) {
            return quotedLiteral(timeText(value.toTime()));
        }
        // A time alone is a time of the day dates are counted from.
        return FormatSqlDate(QDateTime(QDate(1899, 12, 30), value.toTime(), Qt::UTC), dbms,
                             value.toTime() != QTime(0, 0));
    }
    if (value.typeId() == QMetaType::QDate) {
        return FormatSqlDate(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC), dbms, false);
    }
    const QDateTime moment = value.toDateTime();
    // Access and SQL Server read a date alone as its midnight; other DBMSes keep a time of
    // day apart from a date, so the value keeps the form it was read in.
    return FormatSqlDate(moment, dbms, !writesDateOnly(dbms) || moment.time() != QTime(0, 0));
}

BuiltText numberLiteral(const QVariant& value, Dbms dbms, bool* lostToNull,
                        db::Backslash backslash) {
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double number = value.toDouble();
        if (!std::isfinite(number)) {
            const QString special = specialDoubleLiteral(number, dbms);
            if (special.isEmpty() && lostToNull != nullptr) {
                *lostToNull = true;
            }
            return {special.isEmpty() ? kNull : special, std::nullopt};
        }
    }
    if (!isNumberValue(value)) {
        // SQLite keeps text in a number column as well: it stays text, never code.
        return {textLiteral(value.toString(), dbms, backslash), std::nullopt};
    }
    return {runner::cellText(value), std::nullopt};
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

QString FormatSqlDate(const QDateTime& date, Dbms dbms, bool withTime) {
    const QLocale english = QLocale::c();
    const QString time = withTime ? QLatin1Char(' ') + timeText(date.time()) : QString();
    if (dbms == Dbms::Access) {
        return QLatin1Char('#') + english.toString(date.date(), QStringLiteral("MMM/dd/yyyy")) +
               time + QLatin1Char('#');
    }
    if (dbms == Dbms::SqlServer) {
        return quotedLiteral(english.toString(date.date(), QStringLiteral("dd/MMM/yyyy")) + time);
    }
    return quotedLiteral(date.date().toString(Qt::ISODate) + time);
}

BuiltText FormatSqlValue(const QVariant& value, int fieldType, Dbms dbms, bool* lostToNull,
                         db::Backslash backslash) {
    if (!value.isValid()) {
        return {kNull, std::nullopt};
    }
    if (value.typeId() == QMetaType::QByteArray) {
        return {binaryLiteral(value.toByteArray(), dbms), std::nullopt};
    }
    if (value.typeId() == QMetaType::Bool) {
        return {booleanLiteral(value.toBool(), dbms), std::nullopt};
    }
    switch (literalClassOf(fieldType)) {
        case LiteralClass::Number:
            return numberLiteral(value, dbms, lostToNull, backslash);
        case LiteralClass::Date:
            if (isDateValue(value)) {
                return {dateLiteral(value, dbms), std::nullopt};
            }
            if (writesDateOnly(dbms)) {
                return {{}, notADate(value)};
            }
            break;
        case LiteralClass::Text:
            break;
    }
    return {textLiteral(runner::cellText(value), dbms, backslash), std::nullopt};
}

}  // namespace tabrix::templates
