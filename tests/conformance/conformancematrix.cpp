/*
 * Builds, for each database engine, a matrix of column types, each with named shapes (a label plus
 * a SQL literal). From that matrix it writes the SQL that creates and fills the test tables. Shape
 * n goes to table n / `kRowsPerTable`, row n % `kRowsPerTable`, with id n + 1; a one-column
 * `conf_cN` table is also created for each type. Truth queries make the server report each cell as
 * a "prefix:payload" text. `truthRows` and `canonical` bring that output and the driver's
 * `QVariant`s into the same canonical form so the two can be compared cell by cell.
 * `copiedToSqlite` and `readFromSqliteCopy` adjust that form for values carried into SQLite.
 */
#include "conformancematrix.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tabrix::test::conformance {

namespace {

// Also the divisor behind `tableOf`, `rowOf` and `tableCount`.
constexpr int kRowsPerTable = 10;

// Characters of one to four bytes of UTF-8, cycled.
QByteArray cycledText(int characters) {
    // The entries are 1, 2, 3 and 4 bytes long, used in turn. Five characters give a, the
    // two-byte, the three-byte and the four-byte entry, then a again: 11 bytes.
    static const QList<QByteArray> kCycle = {"a", "\xC3\x9A", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"};
    QByteArray text;
    for (int i = 0; i < characters; ++i) {
        text += kCycle.at(i % kCycle.size());
    }
    return text;
}

// Byte i is (7i + 3) mod 256, so 0 gives 0x03, 1 gives 0x0A and 36 gives 0xFF. Because 7 is odd,
// every run of 256 consecutive bytes holds each value exactly once.
QByteArray cycledBytes(int bytes) {
    QByteArray data(bytes, '\0');
    for (int i = 0; i < bytes; ++i) {
        data[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    }
    return data;
}

// Code points U+0080 to U+00FF are 128 characters, each two bytes in UTF-8, so the result is 256
// bytes.
QByteArray latin1Range() {
    QString text;
    for (char16_t ch = 0x80; ch <= 0xFF; ++ch) {
        text += QChar(ch);
    }
    return text.toUtf8();
}

// The text travels as hex of its UTF-8 and is decoded by the engine, so no quote, backslash or NUL
// ever reaches the SQL parser. PostgreSQL reads the hex as bytea and then decodes it as UTF8.
QString textLiteral(Engine engine, const QByteArray& utf8) {
    const QString hex = QString::fromLatin1(utf8.toHex());
    switch (engine) {
        case Engine::Sqlite:
            return QStringLiteral("cast(x'%1' as text)").arg(hex);
        case Engine::Postgres:
            return QStringLiteral("convert_from('\\x%1'::bytea, 'UTF8')").arg(hex);
        case Engine::MariaDb:
            return QStringLiteral("convert(x'%1' using utf8mb4)").arg(hex);
    }
    return {};
}

// PostgreSQL takes a bytea hex escape; the others take x'...'. Empty bytes give x'' or
// '\x'::bytea.
QString binaryLiteral(Engine engine, const QByteArray& bytes) {
    const QString hex = QString::fromLatin1(bytes.toHex());
    return engine == Engine::Postgres ? QStringLiteral("'\\x%1'::bytea").arg(hex)
                                      : QStringLiteral("x'%1'").arg(hex);
}

// Its literal is SQL NULL, so the row stores NULL.
const Shape kNull{QStringLiteral("NULL"), QStringLiteral("NULL")};

// Texts of every length that matters to a buffer, and of every character that matters to a
// driver. Up to maxCharacters characters; with a NUL where the engine keeps one.
QList<Shape> textShapes(Engine engine, int maxCharacters, bool withNul) {
    QList<Shape> shapes;
    for (const int length : {1, 127, 128, 255, 4000, 4001, 65536, 1000000}) {
        if (length <= maxCharacters) {
            shapes << Shape{QStringLiteral("%L1 characters").arg(length),
                            textLiteral(engine, cycledText(length))};
        }
    }
    const auto text = [engine](const char* name, const QByteArray& utf8) {
        return Shape{QString::fromLatin1(name), textLiteral(engine, utf8)};
    };
    shapes << text("U+0080 to U+00FF", latin1Range())
           << text("CJK, emoji, U+00DA",
                   "\xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80\xF0\x9F\x91\x8D"
                   "\xF0\x9F\x8F\xBD \xC3\x9A"
                   "a\xC3\x9A"
                   "b \xC3\x9Altimo Pau-De-Arara");
    if (withNul) {
        shapes << text("NUL", QByteArray("a\0b", 3));
    }
    shapes << text("CR", "a\rb") << text("LF", "a\nb") << text("CR LF", "a\r\nb")
           << text("blanks at both ends", "  a b  ") << text("only blanks", "   ")
           << text("empty", "") << text("quote, backslash and **", "O'Brien C:\\new \\\\srv ** x")
           << kNull;
    return shapes;
}

// Binary shapes have no length cap, so all eight lengths are always present.
QList<Shape> binaryShapes(Engine engine) {
    QList<Shape> shapes;
    for (const int length : {1, 127, 128, 255, 4000, 4001, 65536, 1000000}) {
        shapes << Shape{QStringLiteral("%L1 bytes").arg(length),
                        binaryLiteral(engine, cycledBytes(length))};
    }
    shapes << Shape{QStringLiteral("00 FF 10"), binaryLiteral(engine, QByteArray("\0\xFF\x10", 3))}
           << Shape{QStringLiteral("empty"), binaryLiteral(engine, {})} << kNull;
    return shapes;
}

// Shapes given by their literals, which every engine reads alike.
QList<Shape> literals(const QList<std::pair<const char*, const char*>>& named) {
    QList<Shape> shapes;
    for (const auto& [name, literal] : named) {
        shapes << Shape{QString::fromUtf8(name), QString::fromUtf8(literal)};
    }
    return shapes;
}

// The limits of a 64-bit integer and of a double, which every engine's matrix tries.
QList<Shape> int64Limits() {
    return literals(
        {{"largest", "9223372036854775807"}, {"smallest", "-9223372036854775808"}, {"zero", "0"}});
}
QList<Shape> doubleLimits() {
    return literals({{"largest", "1.7976931348623157e308"},
                     {"most negative", "-1.7976931348623157e308"},
                     {"smallest normal", "2.2250738585072014e-308"},
                     {"smallest", "4.9406564584124654e-324"}});
}

// Each `Type` lists the column name, its declaration, its kind, its shapes and a truth override
// (left empty here). The override does not matter for SQLite anyway, since `truthOf` ignores it
// for that engine. The "u" column has an empty declaration, which `setupSql` trims away.
QList<Type> sqliteMatrix() {
    const Engine e = Engine::Sqlite;
    return {
        {"t", "TEXT", Kind::Text, textShapes(e, 1000000, true), {}},
        // SQLite keeps any length in a VARCHAR(8): values read in blocks do not fit.
        {"v", "VARCHAR(8)", Kind::Text, textShapes(e, 1000000, true), {}},
        {"b", "BLOB", Kind::Binary, binaryShapes(e) << Shape{"text in a BLOB column", "'abc'"}, {}},
        {"u",
         "",
         Kind::Text,
         {Shape{"integer", "7"}, Shape{"text of a digit", "'7'"}, Shape{"real", "1.5"},
          Shape{"blob", "x'00FF'"}, Shape{"text like a blob", "'X''00FF'''"},
          Shape{"text Inf", "'Inf'"}, Shape{"largest integer", "9223372036854775807"}, kNull},
         {}},
        {"i",
         "INTEGER",
         Kind::Integer,
         int64Limits() << literals(
             {{"minus one", "-1"}, {"text", "'abc'"}, {"blob", "x'01'"}, {"NULL", "NULL"}}),
         {}},
        {"r",
         "REAL",
         Kind::Real,
         doubleLimits() << literals({{"0.1", "0.1"},
                                     {"0.1 + 0.2", "0.1 + 0.2"},
                                     {"Infinity", "9e999"},
                                     {"-Infinity", "-9e999"},
                                     {"zero", "0.0"}})
                        << Shape{"text Inf", "'Inf'"} << kNull,
         {}},
        {"n",
         "NUMERIC",
         Kind::Decimal,
         literals({{"40 digits", "'1234567890123456789012345678901234567890'"},
                   {"decimal", "12.5"},
                   {"20 digits", "'12345678901234567890'"},
                   {"text", "'x'"},
                   {"text Inf", "'Inf'"},
                   {"Infinity", "9e999"},
                   {"largest double", "1.7976931348623157e308"},
                   {"NULL", "NULL"}}),
         {}},
        {"d",
         "DATE",
         Kind::Date,
         literals({{"first", "'0001-01-01'"},
                   {"last", "'9999-12-31'"},
                   {"leap day", "'2024-02-29'"},
                   {"no date", "'not a date'"},
                   {"Julian day", "2460000.5"}}),
         {}},
        {"ts",
         "DATETIME",
         Kind::Date,
         literals({{"time stamp", "'2024-03-05 10:11:12'"},
                   {"milliseconds", "'2024-03-05 10:11:12.250'"},
                   {"with T", "'2024-03-05T10:11:12'"},
                   {"last", "'9999-12-31 23:59:59.999'"},
                   {"zero", "'0000-00-00 00:00:00'"}}),
         {}},
        {"ok",
         "BOOLEAN",
         Kind::Boolean,
         literals({{"false", "0"}, {"true", "1"}, {"two", "2"}, {"NULL", "NULL"}}),
         {}},
        // The driver calls a.x "x" like the column x.
        {"a.x", "INTEGER", Kind::Integer, literals({{"1", "1"}, {"2", "2"}}), {}},
        {"x", "INTEGER", Kind::Integer, literals({{"100", "100"}, {"200", "200"}}), {}},
    };
}

// The money and boolean entries override the truth expression; %1 becomes the quoted column.
QList<Type> postgresMatrix() {
    const Engine e = Engine::Postgres;
    return {
        {"t", "text", Kind::Text, textShapes(e, 1000000, false), {}},
        {"vc", "varchar(300)", Kind::Text, textShapes(e, 300, false), {}},
        {"b", "bytea", Kind::Binary, binaryShapes(e), {}},
        {"i", "bigint", Kind::Integer, int64Limits() << kNull, {}},
        {"r",
         "double precision",
         Kind::Real,
         doubleLimits() << literals({{"0.1", "0.1"},
                                     {"0.1 + 0.2", "0.1::float8 + 0.2::float8"},
                                     {"NaN", "'NaN'"},
                                     {"Infinity", "'Infinity'"},
                                     {"-Infinity", "'-Infinity'"},
                                     {"-0", "'-0'"},
                                     {"NULL", "NULL"}}),
         {}},
        {"f",
         "real",
         Kind::Single,
         literals({{"largest", "3.4028235e38"},
                   {"smallest", "1.4e-45"},
                   {"0.15", "0.15"},
                   {"NaN", "'NaN'"},
                   {"-Infinity", "'-Infinity'"}}),
         {}},
        {"n",
         "numeric",
         Kind::Decimal,
         literals({{"49 digits", "1234567890123456789012345678901234567890.123456789"},
                   {"42 places", "-0.000000000000000000000000000000000000000001"},
                   {"kept zeros", "0.1000"},
                   {"41 nines", "99999999999999999999999999999999999999999"},
                   {"NaN", "'NaN'"}}),
         {}},
        {"m", "money", Kind::Decimal,
         literals({{"19 digits", "12345678901234567.89::numeric::money"},
                   {"smallest", "(-92233720368547758.08)::numeric::money"},
                   {"largest", "92233720368547758.07::numeric::money"},
                   {"zero", "0::numeric::money"}}),
         QStringLiteral("coalesce('decimal:' || %1::numeric, 'null')")},
        {"d",
         "date",
         Kind::Date,
         literals({{"first", "'4713-01-01 BC'"},
                   {"last", "'5874897-12-31'"},
                   {"infinity", "'infinity'"},
                   {"-infinity", "'-infinity'"},
                   {"leap day", "'2024-02-29'"},
                   {"before Christ", "'0044-03-15 BC'"}}),
         {}},
        {"ts",
         "timestamp",
         Kind::Date,
         literals({{"first", "'4713-01-01 00:00:00 BC'"},
                   {"last", "'294276-12-31 23:59:59.999999'"},
                   {"infinity", "'infinity'"},
                   {"microseconds", "'2024-03-05 10:11:12.123456'"},
                   {"milliseconds", "'2024-03-05 10:11:12.25'"}}),
         {}},
        {"tm",
         "time",
         Kind::Date,
         literals({{"end of day", "'24:00:00'"},
                   {"midnight", "'00:00:00'"},
                   {"microseconds", "'23:59:59.999999'"}}),
         {}},
        {"ok", "boolean", Kind::Boolean,
         literals({{"true", "true"}, {"false", "false"}, {"NULL", "NULL"}}),
         QStringLiteral("coalesce('integer:' || %1::int, 'null')")},
        {"u",
         "uuid",
         Kind::Text,
         literals({{"uuid", "'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'"}, {"NULL", "NULL"}}),
         {}},
    };
}

// The float and year entries override the truth expression with casts the server reports
// differently by default.
QList<Type> mariaDbMatrix() {
    const Engine e = Engine::MariaDb;
    return {
        {"t", "longtext", Kind::Text, textShapes(e, 1000000, true), {}},
        {"vc", "varchar(300)", Kind::Text, textShapes(e, 300, true), {}},
        {"b", "longblob", Kind::Binary, binaryShapes(e), {}},
        {"i", "bigint", Kind::Integer, int64Limits() << kNull, {}},
        {"ui",
         "bigint unsigned",
         Kind::Integer,
         literals(
             {{"largest", "18446744073709551615"}, {"2^63", "9223372036854775808"}, {"zero", "0"}}),
         {}},
        {"r",
         "double",
         Kind::Real,
         doubleLimits() << literals(
             {{"0.1", "0.1e0"}, {"0.1 + 0.2", "0.1e0 + 0.2e0"}, {"-0", "-0e0"}, {"NULL", "NULL"}}),
         {}},
        {"f", "float", Kind::Single,
         literals({{"largest", "3.402823466e38"}, {"smallest", "1.4e-45"}, {"0.15", "0.15"}}),
         QStringLiteral("coalesce(concat('real:', cast(%1 as double)), 'null')")},
        {"n",
         "decimal(65,25)",
         Kind::Decimal,
         literals(
             {{"65 digits", "1234567890123456789012345678901234567890.1234567890123456789012345"},
              {"25 places", "-0.0000000000000000000000001"},
              {"zero", "0"}}),
         {}},
        {"d",
         "date",
         Kind::Date,
         literals({{"first", "'1000-01-01'"},
                   {"last", "'9999-12-31'"},
                   {"zero", "'0000-00-00'"},
                   {"leap day", "'2024-02-29'"}}),
         {}},
        {"dt",
         "datetime(6)",
         Kind::Date,
         literals({{"first", "'1000-01-01 00:00:00'"},
                   {"last", "'9999-12-31 23:59:59.999999'"},
                   {"milliseconds", "'2024-03-05 10:11:12.250000'"},
                   {"zero", "'0000-00-00 00:00:00'"}}),
         {}},
        {"tm",
         "time(6)",
         Kind::Date,
         literals({{"most negative", "'-838:59:59'"},
                   {"largest", "'838:59:59'"},
                   {"a microsecond", "'00:00:00.000001'"},
                   {"a second before midnight", "'-00:00:01'"}}),
         {}},
        // A YEAR is its four digits, 0000 among them.
        {"y", "year", Kind::Text, literals({{"first", "1901"}, {"last", "2155"}, {"zero", "0000"}}),
         QStringLiteral("coalesce(concat('text:', hex(cast(%1 as char))), 'null')")},
        {"ok",
         "boolean",
         Kind::Boolean,
         literals({{"true", "true"}, {"false", "false"}, {"NULL", "NULL"}}),
         {}},
    };
}

// The name is wrapped as it stands, in backticks for MariaDB and double quotes otherwise.
QString quotedName(Engine engine, const QString& name) {
    return engine == Engine::MariaDb ? QLatin1Char('`') + name + QLatin1Char('`')
                                     : QLatin1Char('"') + name + QLatin1Char('"');
}

// Upper-case hex, the same form `cellOf` gives to the servers' hex payloads.
QString hexText(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// Tags each cell by `typeof`: 7 gives "integer:7", '7' gives "text:37", and NULL gives "null".
// Reals are printed with `printf` in %!.20e form, which `cellOf` later reduces to the shortest
// text.
QString sqliteTruth(const QString& column) {
    return QStringLiteral(
               "case typeof(%1) when 'null' then 'null' when 'integer' then 'integer:' || %1"
               " when 'real' then 'real:' || printf('%!.20e', %1)"
               " when 'text' then 'text:' || hex(%1) else 'blob:' || hex(%1) end")
        .arg(column);
}

// SQLite always uses `sqliteTruth` and ignores `type.truth`. Other engines use the override when
// it is set, or else a default expression for the kind. The `coalesce` turns NULL into 'null',
// since both || in PostgreSQL and `concat` in MariaDB yield NULL when any part is NULL.
QString truthOf(Engine engine, const Type& type) {
    const QString column = quotedName(engine, type.column);
    if (engine == Engine::Sqlite) {
        return sqliteTruth(column);
    }
    if (!type.truth.isEmpty()) {
        return type.truth.arg(column);
    }
    if (engine == Engine::Postgres) {
        switch (type.kind) {
            case Kind::Text:
                return QStringLiteral(
                           "coalesce('text:' || encode(convert_to(%1::text, 'UTF8'), 'hex'), "
                           "'null')")
                    .arg(column);
            case Kind::Binary:
                return QStringLiteral("coalesce('blob:' || encode(%1, 'hex'), 'null')").arg(column);
            case Kind::Integer:
            case Kind::Boolean:
                return QStringLiteral("coalesce('integer:' || %1, 'null')").arg(column);
            case Kind::Real:
            case Kind::Single:
                return QStringLiteral("coalesce('real:' || %1, 'null')").arg(column);
            case Kind::Decimal:
                return QStringLiteral("coalesce('decimal:' || %1, 'null')").arg(column);
            case Kind::Date:
                return QStringLiteral("coalesce('date:' || %1, 'null')").arg(column);
        }
    }
    // MariaDB defaults: text and blob go through `hex`; every other kind is concatenated raw after
    // its prefix.
    const char* prefix = "text:";
    switch (type.kind) {
        case Kind::Text:
            return QStringLiteral("coalesce(concat('text:', hex(%1)), 'null')").arg(column);
        case Kind::Binary:
            return QStringLiteral("coalesce(concat('blob:', hex(%1)), 'null')").arg(column);
        case Kind::Integer:
        case Kind::Boolean:
            prefix = "integer:";
            break;
        case Kind::Real:
        case Kind::Single:
            prefix = "real:";
            break;
        case Kind::Decimal:
            prefix = "decimal:";
            break;
        case Kind::Date:
            prefix = "date:";
            break;
    }
    return QStringLiteral("coalesce(concat('%1', %2), 'null')").arg(QLatin1String(prefix), column);
}

// Accepts "nan" in any case and "Infinity", "Inf" or "inf" with an optional minus sign. Anything
// else must be consumed whole by `from_chars`, so "1.5x" gives `nullopt`.
std::optional<double> realOf(const QString& text) {
    if (text.compare(QLatin1String("nan"), Qt::CaseInsensitive) == 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    for (const char* infinity : {"Infinity", "Inf", "inf"}) {
        if (text == QLatin1String(infinity)) {
            return std::numeric_limits<double>::infinity();
        }
        if (text == QLatin1Char('-') + QLatin1String(infinity)) {
            return -std::numeric_limits<double>::infinity();
        }
    }
    const QByteArray latin = text.toLatin1();
    double value = 0;
    const auto [end, failure] = std::from_chars(latin.data(), latin.data() + latin.size(), value);
    return failure == std::errc() && end == latin.data() + latin.size() ? std::optional(value)
                                                                        : std::nullopt;
}

// `to_chars` with no precision writes the shortest text that reads back to the same value: 0.1 +
// 0.2 gives 0.30000000000000004, and 0.15f gives 0.15. NaN and infinities get fixed spellings.
template <typename Number>
QString shortest(Number value) {
    if (std::isnan(value)) {
        return QStringLiteral("nan");
    }
    if (std::isinf(value)) {
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    }
    char text[64];
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    return QString::fromLatin1(text, written.ptr - text);
}

// Text that is not a number is returned unchanged. With `single` the value is first rounded to
// float, so a real printed with extra digits still matches the driver's float.
QString realText(const QString& text, bool single) {
    const auto value = realOf(text);
    if (!value) {
        return text;
    }
    return single ? shortest(static_cast<float>(*value)) : shortest(*value);
}

// Without the zeros that end a fraction of a second, and a point left bare.
QString normalizedDate(QString text) {
    // Captures ":ss", then lazily the fraction digits, dropping the zeros that end it.
    // "10:11:12.250" gives "10:11:12.25" and "10:11:12.000" gives "10:11:12". Only the first match
    // is rewritten.
    static const QRegularExpression kFraction(QStringLiteral("(:\\d\\d)\\.(\\d*?)0*(?!\\d)"));
    QRegularExpressionMatch match = kFraction.match(text);
    if (match.hasMatch()) {
        const QString kept = match.captured(2);
        text.replace(match.capturedStart(), match.capturedLength(),
                     match.captured(1) + (kept.isEmpty() ? QString() : QLatin1Char('.') + kept));
    }
    return text;
}

// Dates print as yyyy-MM-dd. Times carry milliseconds only when nonzero, so anything finer than a
// millisecond is lost. Every other type is read as a `QDateTime`.
QString isoText(const QVariant& value) {
    const auto timeText = [](QTime time) {
        return time.toString(time.msec() != 0 ? QStringLiteral("HH:mm:ss.zzz")
                                              : QStringLiteral("HH:mm:ss"));
    };
    switch (value.typeId()) {
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QTime:
            return timeText(value.toTime());
        default: {
            const QDateTime stamp = value.toDateTime();
            return stamp.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                   timeText(stamp.time());
        }
    }
}

QString decodedHex(const QString& hex) {
    return QString::fromUtf8(QByteArray::fromHex(hex.toLatin1()));
}

// Splits at the first colon. A cell with no colon, such as "null", has `indexOf` -1, so `left`
// returns the whole text and it comes back unchanged. SQLite reals are always reduced as doubles;
// other engines follow `kind`. Text and blob hex is uppercased to match `hexText`, and integer and
// decimal payloads pass through as they are.
QString cellOf(const QString& text, Kind kind, Engine engine) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const QString prefix = text.left(colon);
    const QString payload = text.mid(colon + 1);
    if (prefix == QLatin1String("real")) {
        if (engine == Engine::Sqlite) {
            const auto value = realOf(payload);
            return QStringLiteral("real:") + (value ? shortest(*value) : payload);
        }
        return QStringLiteral("real:") + realText(payload, kind == Kind::Single);
    }
    if (prefix == QLatin1String("date")) {
        return QStringLiteral("date:") + normalizedDate(payload);
    }
    if (prefix == QLatin1String("text") || prefix == QLatin1String("blob")) {
        return prefix + QLatin1Char(':') + payload.toUpper();
    }
    return text;
}

}  // namespace

QString engineName(Engine engine) {
    switch (engine) {
        case Engine::Sqlite:
            return QStringLiteral("SQLite");
        case Engine::Postgres:
            return QStringLiteral("PostgreSQL");
        case Engine::MariaDb:
            return QStringLiteral("MariaDB");
    }
    return {};
}

// An engine outside the switch gets an empty matrix.
QList<Type> matrixOf(Engine engine) {
    switch (engine) {
        case Engine::Sqlite:
            return sqliteMatrix();
        case Engine::Postgres:
            return postgresMatrix();
        case Engine::MariaDb:
            return mariaDbMatrix();
    }
    return {};
}

// Shape 23 is in table 2 (conf3), row 3, with id 24.
int tableOf(int shape) {
    return shape / kRowsPerTable;
}

int rowOf(int shape) {
    return shape % kRowsPerTable;
}

// The ceiling of the longest shape list divided by `kRowsPerTable`: 27 shapes give 3 tables, and
// no types give 0.
int tableCount(const QList<Type>& types) {
    qsizetype rows = 0;
    for (const Type& type : types) {
        rows = std::max(rows, type.shapes.size());
    }
    return static_cast<int>((rows + kRowsPerTable - 1) / kRowsPerTable);
}

// Tables are numbered from 1, so table 0 is conf1.
QString tableName(int table) {
    return QStringLiteral("conf%1").arg(table + 1);
}

QString columnTable(int column) {
    return QStringLiteral("conf_c%1").arg(column + 1);
}

// Each type first gets its own empty `conf_cN` table; then every wide table takes all the columns.
// The `trimmed()` lets an empty declaration leave just the quoted name. A type with fewer shapes
// than the row index gets NULL there, and a row is left out when no type has a shape at its index,
// so the last table can hold fewer than 10 rows.
QString setupSql(Engine engine, const QList<Type>& types) {
    QStringList columns = {QStringLiteral("id integer primary key")};
    QStringList names = {QStringLiteral("id")};
    QString sql;
    for (int column = 0; column < types.size(); ++column) {
        const Type& type = types.at(column);
        const QString definition =
            (quotedName(engine, type.column) + QLatin1Char(' ') + type.declaration).trimmed();
        columns << definition;
        names << quotedName(engine, type.column);
        sql += QStringLiteral("create table %1 (id integer, %2);\n")
                   .arg(columnTable(column), definition);
    }
    for (int table = 0; table < tableCount(types); ++table) {
        sql += QStringLiteral("create table %1 (%2);\n")
                   .arg(tableName(table), columns.join(QStringLiteral(", ")));
        for (int row = 0; row < kRowsPerTable; ++row) {
            const int shape = table * kRowsPerTable + row;
            QStringList values = {QString::number(shape + 1)};
            bool any = false;
            for (const Type& type : types) {
                const bool has = shape < type.shapes.size();
                any = any || has;
                values << (has ? type.shapes.at(shape).literal : QStringLiteral("NULL"));
            }
            if (any) {
                sql += QStringLiteral("insert into %1 (%2) values (%3);\n")
                           .arg(tableName(table), names.join(QStringLiteral(", ")),
                                values.join(QStringLiteral(", ")));
            }
        }
    }
    return sql;
}

// Cells follow the order of `types`, after id, so `truthRows` can pair them with a list of kinds
// in the same order.
QString truthQuery(Engine engine, const QList<Type>& types, const QString& table) {
    QStringList values = {QStringLiteral("id")};
    for (const Type& type : types) {
        values << truthOf(engine, type);
    }
    return QStringLiteral("select %1 from %2 order by id;\n")
        .arg(values.join(QStringLiteral(", ")), table);
}

// Applies `sqliteTruth` to every column whatever engine the types came from, and double-quotes the
// table name.
QString sqliteTruthQuery(const QList<Type>& types, const QString& table) {
    QStringList values = {QStringLiteral("id")};
    for (const Type& type : types) {
        values << sqliteTruth(quotedName(Engine::Sqlite, type.column));
    }
    return QStringLiteral("select %1 from \"%2\" order by id;\n")
        .arg(values.join(QStringLiteral(", ")), table);
}

// Each line is split on '|', and its first cell is taken as the id. Text and blob payloads are
// hex, so they hold no '|'. Cells beyond the number of kinds are kept uncanonicalized, and a
// repeated id replaces the earlier row.
QMap<int, QStringList> truthRows(const QString& output, const QList<Kind>& kinds, Engine engine) {
    QMap<int, QStringList> rows;
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList cells = line.split(QLatin1Char('|'));
        const int id = cells.takeFirst().toInt();
        for (qsizetype column = 0; column < cells.size() && column < kinds.size(); ++column) {
            cells[column] = cellOf(cells.at(column), kinds.at(column), engine);
        }
        rows.insert(id, cells);
    }
    return rows;
}

// An invalid `QVariant` gives "null". Outside SQLite, decimal and date strings keep their text,
// matching the servers' "decimal:" and "date:" truths, and any other string becomes UTF-8 hex. A
// bool gives integer:1 or integer:0. SQLite dates compare as hex text, since `typeof` reports them
// as text. Every other type, such as a 64-bit integer, falls to "integer:" plus its `toString`.
QString canonical(const QVariant& value, Kind kind, Engine engine) {
    if (!value.isValid()) {
        return QStringLiteral("null");
    }
    const bool sqlite = engine == Engine::Sqlite;
    switch (value.typeId()) {
        case QMetaType::QByteArray:
            return QStringLiteral("blob:") + hexText(value.toByteArray());
        case QMetaType::QString: {
            const QString text = value.toString();
            if (!sqlite && kind == Kind::Decimal) {
                return QStringLiteral("decimal:") + text;
            }
            if (!sqlite && kind == Kind::Date) {
                return QStringLiteral("date:") + normalizedDate(text);
            }
            return QStringLiteral("text:") + hexText(text.toUtf8());
        }
        case QMetaType::Bool:
            return QStringLiteral("integer:") +
                   (value.toBool() ? QLatin1Char('1') : QLatin1Char('0'));
        case QMetaType::Double:
            if (sqlite) {
                return QStringLiteral("real:") + shortest(value.toDouble());
            }
            return QStringLiteral("real:") + (kind == Kind::Single
                                                  ? shortest(static_cast<float>(value.toDouble()))
                                                  : shortest(value.toDouble()));
        case QMetaType::QDate:
        case QMetaType::QTime:
        case QMetaType::QDateTime:
            return sqlite ? QStringLiteral("text:") + hexText(isoText(value).toUtf8())
                          : QStringLiteral("date:") + normalizedDate(isoText(value));
        default:
            return QStringLiteral("integer:") + value.toString();
    }
}

// Maps an engine's canonical value to the value expected once it has been copied into SQLite;
// values from SQLite itself pass through unchanged.
QString copiedToSqlite(const QString& value, Kind kind, Engine engine) {
    Q_UNUSED(kind)
    if (engine == Engine::Sqlite) {
        return value;
    }
    // SQLite has no NaN, which becomes NULL, nor a negative zero.
    if (value == QLatin1String("real:nan")) {
        return QStringLiteral("null");
    }
    return value == QLatin1String("real:-0") ? QStringLiteral("real:0") : value;
}

// Outside SQLite, a "text:" cell is decoded from its hex and retagged by `kind`: "text:31322E35"
// with `Decimal` gives "decimal:12.5". Other kinds keep the text cell.
QString readFromSqliteCopy(const QString& value, Kind kind, Engine engine) {
    // A double written into SQLite is held whole: only SQLite's driver gives fewer digits.
    const QString cell = cellOf(value, kind, engine);
    if (engine == Engine::Sqlite || !cell.startsWith(QLatin1String("text:"))) {
        return cell;
    }
    // Decimals, dates and integers beyond SQLite's are kept as their text.
    const QString text = decodedHex(cell.mid(5));
    switch (kind) {
        case Kind::Decimal:
            return QStringLiteral("decimal:") + text;
        case Kind::Date:
            return QStringLiteral("date:") + normalizedDate(text);
        case Kind::Integer:
            return QStringLiteral("integer:") + text;
        default:
            return cell;
    }
}

}  // namespace tabrix::test::conformance
