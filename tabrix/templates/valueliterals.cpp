#include "templates/valueliterals.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "db/adotypes.h"
#include "db/valuetext.h"

namespace tabrix::templates {

namespace {

using db::Dbms;

const QString kNull = QStringLiteral("NULL");

QString quotedLiteral(const QString& text) {
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// The characters a text pane does not keep as they are: it makes a line break of a lone CR or
// LF, and cannot hold a NUL.
bool isPaneUnsafe(QChar ch) {
    return ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QChar(0);
}

// Characters within a quoted text, every quote doubled, and every backslash too where the
// DBMS reads it as an escape.
void appendQuotedChars(QString& out, QStringView text, bool doubleBackslashes) {
    for (const QChar ch : text) {
        out += ch;
        if (ch == QLatin1Char('\'') || (doubleBackslashes && ch == QLatin1Char('\\'))) {
            out += ch;
        }
    }
}

// The escape of a character in MySQL's quoted text and in PostgreSQL's E'' text.
QString backslashEscape(QChar ch) {
    return ch == QLatin1Char('\r')   ? QStringLiteral("\\r")
           : ch == QLatin1Char('\n') ? QStringLiteral("\\n")
                                     : QStringLiteral("\\0");
}

// One quoted text, its line breaks and NULs written as backslash escapes: PostgreSQL's E'' and
// MySQL's own quoted text where its sql_mode reads escapes.
QString escapedLiteral(QStringView text, const QString& opening) {
    QString literal = opening;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isPaneUnsafe(text[i])) {
            appendQuotedChars(literal, text.sliced(start, i - start), true);
            literal += backslashEscape(text[i]);
            start = i + 1;
        }
    }
    appendQuotedChars(literal, text.sliced(start), true);
    return literal + QLatin1Char('\'');
}

// How a DBMS joins texts and names characters by their codes.
struct CharacterSyntax {
    const char* join;         // between two parts: " || "
    const char* openCodes;    // before the codes of a run of characters: "char("
    const char* codeJoin;     // between two codes of a run: "," or ") + CHAR("
    const char* closeCodes;   // after them: ")"
    const char* openConcat;   // before the whole, where a function joins the parts: "CONCAT("
    const char* closeConcat;  // after the whole
};

CharacterSyntax characterSyntax(Dbms dbms) {
    switch (dbms) {
        case Dbms::Sqlite:
            return {" || ", "char(", ",", ")", "", ""};
        case Dbms::MySql:
            return {", ", "CHAR(", ",", " USING utf8mb4)", "CONCAT(", ")"};
        case Dbms::SqlServer:
            return {" + ", "CHAR(", ") + CHAR(", ")", "", ""};
        case Dbms::Access:
            return {" & ", "Chr(", ") & Chr(", ")", "", ""};
        case Dbms::Postgres:
        case Dbms::Other:
            break;
    }
    return {" || ", "CHR(", ") || CHR(", ")", "", ""};
}

// A text as quoted parts joined with the DBMS's character function for each run of line
// breaks and NULs: 'a' || char(13,10) || 'b'.
QString joinedLiteral(QStringView text, Dbms dbms) {
    const CharacterSyntax syntax = characterSyntax(dbms);
    QStringList parts;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = at;
        const bool unsafe = isPaneUnsafe(text[at]);
        while (end < text.size() && isPaneUnsafe(text[end]) == unsafe) {
            ++end;
        }
        QString part;
        if (unsafe) {
            part = QLatin1String(syntax.openCodes);
            for (qsizetype i = at; i < end; ++i) {
                if (i > at) {
                    part += QLatin1String(syntax.codeJoin);
                }
                part += QString::number(text[i].unicode());
            }
            part += QLatin1String(syntax.closeCodes);
        } else {
            part = QStringLiteral("'");
            appendQuotedChars(part, text.sliced(at, end - at), false);
            part += QLatin1Char('\'');
        }
        parts << part;
        at = end;
    }
    return QLatin1String(syntax.openConcat) + parts.join(QLatin1String(syntax.join)) +
           QLatin1String(syntax.closeConcat);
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

// Minus zero as a double: PostgreSQL reads -0 as the integer 0, so it takes the text.
QString minusZeroLiteral(Dbms dbms) {
    return dbms == Dbms::Postgres ? QStringLiteral("'-0'") : QStringLiteral("-0e0");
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
    return {kTypeMismatch, QStringLiteral("Type mismatch: \"") + db::valueText(value) +
                               QStringLiteral("\" is not a date.")};
}

bool writesDateOnly(Dbms dbms) {
    return dbms == Dbms::Access || dbms == Dbms::SqlServer;
}

QString dateLiteral(const QVariant& value, Dbms dbms) {
    if (value.typeId() == QMetaType::QTime) {
        if (!writesDateOnly(dbms)) {
            return quotedLiteral(db::valueText(value));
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
        if (number == 0 && std::signbit(number)) {
            return {minusZeroLiteral(dbms), std::nullopt};
        }
    }
    if (!isNumberValue(value)) {
        // SQLite keeps text in a number column as well: it stays text, never code.
        return {TextLiteral(value.toString(), dbms, backslash), std::nullopt};
    }
    return {db::valueText(value), std::nullopt};
}

}  // namespace

QString TextLiteral(QStringView text, db::Dbms dbms, db::Backslash backslash) {
    const bool escapes = dbms == db::Dbms::MySql && backslash == db::Backslash::Escape;
    const bool unsafe = std::any_of(text.begin(), text.end(), isPaneUnsafe);
    if (!unsafe) {
        QString literal = QStringLiteral("'");
        appendQuotedChars(literal, text, escapes);
        return literal + QLatin1Char('\'');
    }
    if (escapes) {
        return escapedLiteral(text, QStringLiteral("'"));
    }
    if (dbms == db::Dbms::Postgres) {
        // PostgreSQL's text holds no NUL, so its values never have one.
        return escapedLiteral(text, QStringLiteral("E'"));
    }
    return joinedLiteral(text, dbms);
}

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
    const QString time =
        withTime ? QLatin1Char(' ') + db::dateTimeText(QDate(), date.time()) : QString();
    if (dbms == Dbms::Access) {
        return QLatin1Char('#') + english.toString(date.date(), QStringLiteral("MMM/dd/yyyy")) +
               time + QLatin1Char('#');
    }
    if (dbms == Dbms::SqlServer) {
        return quotedLiteral(english.toString(date.date(), QStringLiteral("dd/MMM/yyyy")) + time);
    }
    return quotedLiteral(db::dateTimeText(date.date(), QTime()) + time);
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
    // A column of no type (SQLite's) holds each value as it came: a number stays a number, and
    // a text of digits stays a text.
    if (fieldType == db::AdoType::Variant && value.typeId() != QMetaType::QString &&
        isNumberValue(value)) {
        return numberLiteral(value, dbms, lostToNull, backslash);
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
    return {TextLiteral(db::valueText(value), dbms, backslash), std::nullopt};
}

}  // namespace tabrix::templates
