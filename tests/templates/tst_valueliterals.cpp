/*
 * Checks how field values become SQL literals for each kind of DBMS, and how grid rows become
 * INSERT statements. FormatSqlValue takes a value, an ADO field type and a Dbms, plus optionally a
 * backslash rule read from MySQL's sql_mode. It returns a BuiltText that is either a literal or a
 * numbered failure. InsertSqlText builds on it: target() supplies the table, separator and
 * identifier style for a Dbms, kCust supplies the column names and types, and each row of values
 * becomes one statement. Expected strings are literal, so they fix quoting, number forms, date
 * forms and escaping exactly.
 */
#include <QLocale>
#include <QTest>

#include <limits>

#include "db/adotypes.h"
#include "support/testregistry.h"
#include "templates/insertsql.h"
#include "templates/valueliterals.h"

using namespace tabrix;
using db::Dbms;
using templates::BuiltText;
using templates::GridColumn;
namespace AdoType = db::AdoType;

namespace {

// A fixed day in UTC, so only the time parts vary between rows and no time zone shifts the text.
QDateTime moment(int hour, int minute, int second, int msec = 0) {
    return QDateTime(QDate(2024, 3, 5), QTime(hour, minute, second, msec), Qt::UTC);
}

// The column types pick the literal form: Integer bare, VarWChar quoted, Date in the DBMS's date
// form.
const templates::GridColumns kCust = {GridColumn{"ID", 600, AdoType::Integer},
                                      GridColumn{"Name", 2000, AdoType::VarWChar},
                                      GridColumn{"Joined", 1440, AdoType::Date}};

// The trailing blank in the name is kept in the INSERT output, unlike QuoteSqlText's trimmed
// result.
const QVariantList kOBrien = {qint64{7}, QStringLiteral("O'Brien "), QDate(2024, 3, 5)};

// Maps a Dbms to the numeric kind that identifierStyle takes: Access 0, SQL Server 2, every other
// Dbms 1.
int kindOf(Dbms dbms) {
    return dbms == Dbms::Access ? 0 : dbms == Dbms::SqlServer ? 2 : 1;
}

templates::InsertTarget target(Dbms dbms) {
    templates::InsertTarget made;
    made.table = QStringLiteral("Cust");
    made.dbms = dbms;
    // InsertSqlText writes this after each statement.
    made.separator = dbms == Dbms::SqlServer ? QStringLiteral("GO") : QStringLiteral("**");
    // With an empty DBMS name the kind alone picks the naming style; insertSqlQuotesColumnNames
    // overrides it with a named one.
    made.names = browser::identifierStyle(kindOf(dbms), QString());
    return made;
}

// How a connection to the DBMS reads a backslash: as MySQL's sql_mode says, or as itself.
db::Backslash backslashOf(Dbms dbms, const QString& sqlMode) {
    return dbms == Dbms::MySql ? db::backslashOfSqlMode(sqlMode) : db::Backslash::Plain;
}

// Infinity and NaN have no common SQL literal; the formatSqlValue rows fix what each DBMS gets.
const double kInfinity = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// SQL literals of values by field type and connection kind, and the INSERT statements of grid
// rows.
Q_DECLARE_METATYPE(tabrix::db::Dbms)

class TestValueLiterals : public QObject {
    Q_OBJECT

private slots:
    // QuoteSqlText both returns a literal body and changes the text it is given. The result is
    // trimmed of blanks and has its quotes doubled, while the caller's text gets the doubled
    // quotes but keeps its blanks. "O'Brien " returns O''Brien and leaves "O''Brien " behind. Only
    // blanks are trimmed; tabs and line breaks stay.
    void quoteSqlText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        QTest::addColumn<QString>("changed");  // what the caller's text becomes
        QTest::newRow("one quote") << "it's"
                                   << "it''s"
                                   << "it''s";
        QTest::newRow("two quotes") << "''"
                                    << "''''"
                                    << "''''";
        QTest::newRow("blanks trimmed, kept in the text") << "  a  "
                                                          << "a"
                                                          << "  a  ";
        QTest::newRow("trailing blank after a quote") << "O'Brien "
                                                      << "O''Brien"
                                                      << "O''Brien ";
        QTest::newRow("only blanks") << "   "
                                     << ""
                                     << "   ";
        QTest::newRow("tabs and line breaks stay") << "\ta\r\n"
                                                   << "\ta\r\n"
                                                   << "\ta\r\n";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void quoteSqlText() {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QFETCH(QString, changed);
        QCOMPARE(templates::QuoteSqlText(text), quoted);
        // The argument is checked after the call because the function writes the doubled quotes
        // back into it.
        QCOMPARE(text, changed);
    }

    // Integer and Double are written bare, while BigInt and UnsignedTinyInt are quoted as text.
    // Numeric is copied as its digit string, so its scale and precision stay, and text in a number
    // column is quoted. A null QVariant gives NULL whatever the type.
    void formatSqlValue_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<Dbms>("dbms");
        QTest::addColumn<QString>("literal");
        QTest::newRow("integer") << QVariant(qint64{7}) << AdoType::Integer << Dbms::Access << "7";
        // The smallest qint64 is quoted, as BigInt values are in every row.
        QTest::newRow("int64 extreme")
            << QVariant(std::numeric_limits<qint64>::min()) << AdoType::BigInt << Dbms::Sqlite
            << "'-9223372036854775808'";
        QTest::newRow("double") << QVariant(2.5) << AdoType::Double << Dbms::Sqlite << "2.5";
        QTest::newRow("shortest double")
            << QVariant(0.1) << AdoType::Double << Dbms::Sqlite << "0.1";
        // Doubles use the shortest digits that read back to the same value: 0.1 stays 0.1, while
        // 0.1+0.2 needs all seventeen significant digits.
        QTest::newRow("every digit of a double")
            << QVariant(0.1 + 0.2) << AdoType::Double << Dbms::Postgres << "0.30000000000000004";
        QTest::newRow("sixteen digits") << QVariant(3.141592653589793) << AdoType::Double
                                        << Dbms::Postgres << "3.141592653589793";
        QTest::newRow("largest doubles")
            << QVariant(1e308) << AdoType::Double << Dbms::Sqlite << "1e+308";
        // Minus zero keeps its sign: quoted for PostgreSQL, and with an exponent for SQLite. Plain
        // zero is 0.
        QTest::newRow("minus zero, PostgreSQL")
            << QVariant(-0.0) << AdoType::Double << Dbms::Postgres << "'-0'";
        QTest::newRow("minus zero, SQLite")
            << QVariant(-0.0) << AdoType::Double << Dbms::Sqlite << "-0e0";
        QTest::newRow("zero") << QVariant(0.0) << AdoType::Double << Dbms::Postgres << "0";
        // The largest quint64 is written bare for MySQL with every digit.
        QTest::newRow("largest unsigned")
            << QVariant(std::numeric_limits<quint64>::max()) << AdoType::UnsignedBigInt
            << Dbms::MySql << "18446744073709551615";
        // A text in a number column is quoted even when it reads as a number name or as digits.
        QTest::newRow("SQLite's text 'Inf' in a number column")
            << QVariant(QStringLiteral("Inf")) << AdoType::Double << Dbms::Sqlite << "'Inf'";
        QTest::newRow("an integer in a SQLite column of no type")
            << QVariant(qint64{7}) << AdoType::Variant << Dbms::Sqlite << "7";
        QTest::newRow("a double in a SQLite column of no type")
            << QVariant(1.5) << AdoType::Variant << Dbms::Sqlite << "1.5";
        QTest::newRow("a text of digits in a SQLite column of no type")
            << QVariant(QStringLiteral("7")) << AdoType::Variant << Dbms::Sqlite << "'7'";
        QTest::newRow("a MariaDB year as its digits")
            << QVariant(QStringLiteral("0000")) << AdoType::Char << Dbms::MySql << "'0000'";
        QTest::newRow("decimal kept as digits")
            << QVariant(QStringLiteral("12345678901234567890.5")) << AdoType::Numeric
            << Dbms::SqlServer << "12345678901234567890.5";
        QTest::newRow("decimal keeps its scale")
            << QVariant(QStringLiteral("0.1000")) << AdoType::Numeric << Dbms::Postgres << "0.1000";
        // For non-finite values, PostgreSQL gets its quoted names. SQLite gets an exponent too
        // large for a double for the infinities and NULL for NaN, and MySQL gets NULL.
        QTest::newRow("NaN, PostgreSQL")
            << QVariant(kNaN) << AdoType::Double << Dbms::Postgres << "'NaN'";
        QTest::newRow("infinity, PostgreSQL")
            << QVariant(kInfinity) << AdoType::Double << Dbms::Postgres << "'Infinity'";
        QTest::newRow("minus infinity, PostgreSQL")
            << QVariant(-kInfinity) << AdoType::Single << Dbms::Postgres << "'-Infinity'";
        QTest::newRow("infinity, SQLite")
            << QVariant(kInfinity) << AdoType::Double << Dbms::Sqlite << "9e999";
        QTest::newRow("minus infinity, SQLite")
            << QVariant(-kInfinity) << AdoType::Double << Dbms::Sqlite << "-9e999";
        QTest::newRow("NaN, SQLite") << QVariant(kNaN) << AdoType::Double << Dbms::Sqlite << "NULL";
        QTest::newRow("infinity, MySQL")
            << QVariant(kInfinity) << AdoType::Double << Dbms::MySql << "NULL";
        // The whole text becomes one quoted literal, so nothing in it is read as SQL.
        QTest::newRow("text in a number column is text, not code")
            << QVariant(QStringLiteral("1); DROP TABLE Cust; --")) << AdoType::Integer
            << Dbms::Sqlite << "'1); DROP TABLE Cust; --'";
        QTest::newRow("empty text in a number column")
            << QVariant(QString()) << AdoType::Double << Dbms::Sqlite << "''";
        QTest::newRow("NULL number") << QVariant() << AdoType::Integer << Dbms::Access << "NULL";
        QTest::newRow("text keeps its blanks")
            << QVariant(QStringLiteral(" O'Brien ")) << AdoType::VarWChar << Dbms::Access
            << "' O''Brien '";
        QTest::newRow("only blanks")
            << QVariant(QStringLiteral("   ")) << AdoType::VarChar << Dbms::Access << "'   '";
        QTest::newRow("NULL text") << QVariant() << AdoType::VarChar << Dbms::Postgres << "NULL";
        QTest::newRow("NULL Boolean") << QVariant() << AdoType::Boolean << Dbms::Postgres << "NULL";
        QTest::newRow("NULL big int") << QVariant() << AdoType::BigInt << Dbms::Postgres << "NULL";
        QTest::newRow("NULL GUID") << QVariant() << AdoType::Guid << Dbms::Postgres << "NULL";
        QTest::newRow("tabs kept")
            << QVariant(QStringLiteral("\ta\t")) << AdoType::WChar << Dbms::Sqlite << "'\ta\t'";
        // Booleans are 'True' or 'False' for Access, SQL Server and PostgreSQL, and 1 or 0 for
        // SQLite and MySQL.
        QTest::newRow("Boolean true")
            << QVariant(true) << AdoType::Boolean << Dbms::Access << "'True'";
        QTest::newRow("Boolean false")
            << QVariant(false) << AdoType::Boolean << Dbms::SqlServer << "'False'";
        QTest::newRow("Boolean, PostgreSQL")
            << QVariant(true) << AdoType::Boolean << Dbms::Postgres << "'True'";
        QTest::newRow("Boolean, SQLite")
            << QVariant(true) << AdoType::Boolean << Dbms::Sqlite << "1";
        QTest::newRow("Boolean, MySQL")
            << QVariant(false) << AdoType::Boolean << Dbms::MySql << "0";
        QTest::newRow("unsigned tiny int")
            << QVariant(qint64{5}) << AdoType::UnsignedTinyInt << Dbms::Access << "'5'";
        // 9007199254740993 is 2^53+1, which a double cannot hold; quoting it as text keeps the
        // last digit.
        QTest::newRow("big int") << QVariant(qint64{9007199254740993}) << AdoType::BigInt
                                 << Dbms::Postgres << "'9007199254740993'";
        // Bytes go out as hex: X'..' in upper case for SQLite and MySQL, '\x..' in lower case for
        // PostgreSQL, and 0x.. for SQL Server and Access.
        QTest::newRow("binary, SQLite") << QVariant(QByteArray("\x00\xff\x10", 3))
                                        << AdoType::VarBinary << Dbms::Sqlite << "X'00FF10'";
        QTest::newRow("binary, PostgreSQL")
            << QVariant(QByteArray("\x00\xff\x10", 3)) << AdoType::LongVarBinary << Dbms::Postgres
            << "'\\x00ff10'";
        QTest::newRow("binary, SQL Server") << QVariant(QByteArray("\x00\xff\x10", 3))
                                            << AdoType::Binary << Dbms::SqlServer << "0x00FF10";
        QTest::newRow("binary, Access") << QVariant(QByteArray("\x00\xff\x10", 3))
                                        << AdoType::VarBinary << Dbms::Access << "0x00FF10";
        // 70 bytes of 01 must give all 140 hex digits. The expected text is 140 zeros with each
        // pair turned into 01.
        QTest::newRow("binary, whole")
            << QVariant(QByteArray(70, '\x01')) << AdoType::VarBinary << Dbms::Sqlite
            << "X'" + QString(140, QLatin1Char('0')).replace(QStringLiteral("00"), "01") + "'";
        QTest::newRow("empty binary")
            << QVariant(QByteArray("")) << AdoType::VarBinary << Dbms::MySql << "X''";
        // Access wraps dates in # as month name, day, year. SQL Server quotes them as day, month
        // name, year, and the other DBMSs get a quoted ISO form.
        QTest::newRow("date, Access")
            << QVariant(QDate(2024, 3, 5)) << AdoType::Date << Dbms::Access << "#Mar/05/2024#";
        QTest::newRow("date, SQL Server")
            << QVariant(QDate(2024, 3, 5)) << AdoType::Date << Dbms::SqlServer << "'05/Mar/2024'";
        QTest::newRow("date, other")
            << QVariant(QDate(2024, 3, 5)) << AdoType::DBDate << Dbms::Sqlite << "'2024-03-05'";
        QTest::newRow("time of day, Access") << QVariant(moment(10, 11, 12)) << AdoType::DBTimeStamp
                                             << Dbms::Access << "#Mar/05/2024 10:11:12#";
        QTest::newRow("time of day, SQL Server")
            << QVariant(moment(10, 11, 12)) << AdoType::DBTimeStamp << Dbms::SqlServer
            << "'05/Mar/2024 10:11:12'";
        // On Access a midnight time stamp is written as the date alone, while the other DBMSs keep
        // 00:00:00.
        QTest::newRow("midnight, Access")
            << QVariant(moment(0, 0, 0)) << AdoType::Date << Dbms::Access << "#Mar/05/2024#";
        QTest::newRow("time of day, other") << QVariant(moment(10, 11, 12)) << AdoType::DBTimeStamp
                                            << Dbms::Postgres << "'2024-03-05 10:11:12'";
        // Milliseconds appear as three digits, and only when they are not zero.
        QTest::newRow("milliseconds, other")
            << QVariant(moment(10, 11, 12, 250)) << AdoType::DBTimeStamp << Dbms::Sqlite
            << "'2024-03-05 10:11:12.250'";
        QTest::newRow("midnight of a time stamp, other")
            << QVariant(moment(0, 0, 0)) << AdoType::DBTimeStamp << Dbms::Postgres
            << "'2024-03-05 00:00:00'";
        QTest::newRow("time alone, other")
            << QVariant(QTime(8, 30)) << AdoType::DBTime << Dbms::Sqlite << "'08:30:00'";
        // On Access a bare time is placed on the fixed day shown, the zero of its date scale.
        QTest::newRow("time alone, Access") << QVariant(QTime(8, 30)) << AdoType::DBTime
                                            << Dbms::Access << "#Dec/30/1899 08:30:00#";
        // Texts that PostgreSQL reads as dates or times but QDate and QTime cannot hold are quoted
        // as given.
        QTest::newRow("a date PostgreSQL keeps as text")
            << QVariant(QStringLiteral("infinity")) << AdoType::DBTimeStamp << Dbms::Postgres
            << "'infinity'";
        QTest::newRow("a date before Christ")
            << QVariant(QStringLiteral("0044-03-15 BC")) << AdoType::DBDate << Dbms::Postgres
            << "'0044-03-15 BC'";
        QTest::newRow("the end of a day") << QVariant(QStringLiteral("24:00:00")) << AdoType::DBTime
                                          << Dbms::Postgres << "'24:00:00'";
        QTest::newRow("NULL date") << QVariant() << AdoType::Date << Dbms::Access << "NULL";
        QTest::newRow("NULL date, other")
            << QVariant() << AdoType::DBTimeStamp << Dbms::Sqlite << "NULL";
    }
    void formatSqlValue() {
        QFETCH(QVariant, value);
        QFETCH(int, type);
        QFETCH(Dbms, dbms);
        QFETCH(QString, literal);
        const BuiltText built = templates::FormatSqlValue(value, type, dbms);
        QVERIFY(built.ok());
        QCOMPARE(built.text, literal);
    }

    // MySQL and MariaDB read a backslash in a text as an escape unless their sql_mode says
    // not to; every other DBMS reads it as itself.
    void writesBackslashesAsTheServerReadsThem_data() {
        QTest::addColumn<Dbms>("dbms");
        QTest::addColumn<QString>("sqlMode");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("literal");
        const QString mode = QStringLiteral("STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO");
        // With backslash escapes in force, each backslash is doubled and the quote is doubled too,
        // whatever the column type, since the value is a text.
        QTest::newRow("text, MariaDB")
            << Dbms::MySql << mode << AdoType::VarWChar << "'C:\\\\new it\\\\''s \\\\'";
        QTest::newRow("text in a number column, MariaDB")
            << Dbms::MySql << mode << AdoType::Integer << "'C:\\\\new it\\\\''s \\\\'";
        QTest::newRow("a date that is no date, MariaDB")
            << Dbms::MySql << mode << AdoType::DBTime << "'C:\\\\new it\\\\''s \\\\'";
        // NO_BACKSLASH_ESCAPES anywhere in the mode turns the doubling off; the other flags in the
        // list do not matter.
        QTest::newRow("no backslash escapes, MariaDB")
            << Dbms::MySql << "NO_ZERO_DATE,NO_BACKSLASH_ESCAPES" << AdoType::VarWChar
            << "'C:\\new it\\''s \\'";
        QTest::newRow("PostgreSQL")
            << Dbms::Postgres << "" << AdoType::VarWChar << "'C:\\new it\\''s \\'";
    }
    void writesBackslashesAsTheServerReadsThem() {
        QFETCH(Dbms, dbms);
        QFETCH(QString, sqlMode);
        QFETCH(int, type);
        QFETCH(QString, literal);
        const db::Backslash backslash = backslashOf(dbms, sqlMode);
        // The pointer argument is left null, so only the backslash rule varies between rows.
        const BuiltText built = templates::FormatSqlValue(QStringLiteral("C:\\new it\\'s \\"), type,
                                                          dbms, nullptr, backslash);
        QVERIFY(built.ok());
        QCOMPARE(built.text, literal);
    }

    // The output pane makes a line break of a lone CR or LF and cannot hold a NUL: a text
    // holding them is written with the DBMS's escapes or character codes, none of them left in
    // the literal.
    void writesLineBreaksThatSurviveThePane_data() {
        QTest::addColumn<Dbms>("dbms");
        QTest::addColumn<QString>("sqlMode");  // MySQL's
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");
        const QString escapes = QStringLiteral("STRICT_TRANS_TABLES");
        const QString noEscapes = QStringLiteral("NO_BACKSLASH_ESCAPES");
        // SQLite joins quoted pieces and char() calls with ||. A CR LF pair becomes one
        // char(13,10) and empty pieces are left out, so a lone line break is just char(10).
        QTest::newRow("LF, SQLite") << Dbms::Sqlite << ""
                                    << "a\nb"
                                    << "'a' || char(10) || 'b'";
        QTest::newRow("CR LF first, SQLite") << Dbms::Sqlite << ""
                                             << "\r\nb "
                                             << "char(13,10) || 'b '";
        QTest::newRow("CR last, SQLite") << Dbms::Sqlite << ""
                                         << "it's\r"
                                         << "'it''s' || char(13)";
        QTest::newRow("only a line break, SQLite") << Dbms::Sqlite << ""
                                                   << "\n"
                                                   << "char(10)";
        QTest::newRow("NUL, SQLite")
            << Dbms::Sqlite << "" << QString::fromUtf8("a\0b", 3) << "'a' || char(0) || 'b'";
        // PostgreSQL gets one E'' literal, in which backslash escapes apply: the backslash is
        // doubled, and CR and LF become \r and \n.
        QTest::newRow("PostgreSQL") << Dbms::Postgres << ""
                                    << "it's C:\\\r\n\n"
                                    << "E'it''s C:\\\\\\r\\n\\n'";
        // With escapes, MariaDB keeps one literal and writes NUL, CR and LF as \0, \r and \n.
        QTest::newRow("MariaDB, escapes")
            << Dbms::MySql << escapes << QString::fromUtf8("C:\\new\n\r\0", 9)
            << "'C:\\\\new\\n\\r\\0'";
        // Without escapes, the pieces are joined by CONCAT, and the backslash stays single.
        QTest::newRow("MariaDB, no escapes")
            << Dbms::MySql << noEscapes << "a\r\nb\\ 'c'"
            << "CONCAT('a', CHAR(13,10 USING utf8mb4), 'b\\ ''c''')";
        // SQL Server writes CR and LF as separate CHAR calls joined with +. Access uses Chr joined
        // with &.
        QTest::newRow("SQL Server") << Dbms::SqlServer << ""
                                    << "a\r\nb"
                                    << "'a' + CHAR(13) + CHAR(10) + 'b'";
        QTest::newRow("Access") << Dbms::Access << ""
                                << "a\nb"
                                << "'a' & Chr(10) & 'b'";
        QTest::newRow("another DBMS") << Dbms::Other << ""
                                      << "a\nb"
                                      << "'a' || CHR(10) || 'b'";
    }
    void writesLineBreaksThatSurviveThePane() {
        QFETCH(Dbms, dbms);
        QFETCH(QString, sqlMode);
        QFETCH(QString, text);
        QFETCH(QString, literal);
        const db::Backslash backslash = backslashOf(dbms, sqlMode);
        const BuiltText built =
            templates::FormatSqlValue(text, AdoType::VarWChar, dbms, nullptr, backslash);
        QVERIFY(built.ok());
        QCOMPARE(built.text, literal);
        // Whatever the form, no CR, LF or NUL may remain in the literal.
        for (const QChar unsafe : {QChar(u'\r'), QChar(u'\n'), QChar(0)}) {
            QVERIFY(!built.text.contains(unsafe));
        }
    }

    // Month names and the decimal mark do not follow the user's language.
    void formatSqlValueWhateverTheLocale() {
        // The default locale is put back before any comparison, since a failing QCOMPARE returns
        // from the slot and would leave German as the default for the later tests. German is
        // picked because its month abbreviations and decimal mark differ from the expected Mar,
        // May and 1234.5.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString accessDate =
            templates::FormatSqlValue(QDate(2024, 3, 5), AdoType::Date, Dbms::Access).text;
        const QString serverDate =
            templates::FormatSqlValue(QDate(2024, 5, 1), AdoType::Date, Dbms::SqlServer).text;
        const QString number =
            templates::FormatSqlValue(1234.5, AdoType::Double, Dbms::Access).text;
        QLocale::setDefault(before);
        QCOMPARE(accessDate, QStringLiteral("#Mar/05/2024#"));
        QCOMPARE(serverDate, QStringLiteral("'01/May/2024'"));
        QCOMPARE(number, QStringLiteral("1234.5"));
    }

    // Access and SQL Server read dates only in their date forms.
    void aDateValueThatIsNoDateFails_data() {
        // Both values are texts that are no dates, sent to a DBDate column of a DBMS that takes
        // only its own date forms.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<Dbms>("dbms");
        QTest::newRow("text") << QVariant(QStringLiteral("soon")) << Dbms::Access;
        QTest::newRow("empty text") << QVariant(QString()) << Dbms::SqlServer;
    }
    void aDateValueThatIsNoDateFails() {
        QFETCH(QVariant, value);
        QFETCH(Dbms, dbms);
        // Fails with kTypeMismatch, and the description holds the value in quotes; for the empty
        // text that is two quotes.
        const BuiltText built = templates::FormatSqlValue(value, AdoType::DBDate, dbms);
        QVERIFY(!built.ok());
        QCOMPARE(built.failure->number, templates::kTypeMismatch);
        QVERIFY2(built.failure->description.contains(QLatin1Char('"') + value.toString() +
                                                     QLatin1Char('"')),
                 qPrintable(built.failure->description));
    }

    // Each statement is a line break, a blank, Insert into, two blanks, the table, the column
    // list, a line break, Values with the literals in parentheses, a line break and the separator.
    void insertSql_data() {
        QTest::addColumn<Dbms>("dbms");
        QTest::addColumn<QList<QVariantList>>("rows");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("text");
        const QString query = QStringLiteral("select ID, Name, Joined from Cust");
        QTest::newRow("Access") << Dbms::Access << QList<QVariantList>{kOBrien} << query
                                << "\r\n Insert into  Cust(ID,Name,Joined)\r\n"
                                   "Values (7,'O''Brien ',#Mar/05/2024#)\r\n**";
        QTest::newRow("SQL Server") << Dbms::SqlServer << QList<QVariantList>{kOBrien} << query
                                    << "\r\n Insert into  Cust(ID,Name,Joined)\r\n"
                                       "Values (7,'O''Brien ','05/Mar/2024')\r\nGO";
        // Rows are written in the order given, one statement each, with NULL where a value is
        // null.
        QTest::newRow("three rows in the order given")
            << Dbms::Sqlite
            << QList<QVariantList>{{qint64{3}, "Cy", QDate(2023, 12, 25)},
                                   kOBrien,
                                   {qint64{1}, "Ann", QVariant()}}
            << query
            << "\r\n Insert into  Cust(ID,Name,Joined)\r\nValues (3,'Cy','2023-12-25')\r\n**"
               "\r\n Insert into  Cust(ID,Name,Joined)\r\nValues (7,'O''Brien ','2024-03-05')\r\n**"
               "\r\n Insert into  Cust(ID,Name,Joined)\r\nValues (1,'Ann',NULL)\r\n**";
        QTest::newRow("NULL number, text and date")
            << Dbms::Access << QList<QVariantList>{{QVariant(), QVariant(), QVariant()}} << query
            << "\r\n Insert into  Cust(ID,Name,Joined)\r\nValues (NULL,NULL,NULL)\r\n**";
        // With an empty grid query neither column names nor values are written, though each row
        // still gets its statement frame and separator.
        QTest::newRow("no grid query")
            << Dbms::Access << QList<QVariantList>{kOBrien, kOBrien} << ""
            << "\r\n Insert into  Cust()\r\n)\r\n**\r\n Insert into  Cust()\r\n)\r\n**";
        // No rows gives an empty text that still counts as success.
        QTest::newRow("no row selected") << Dbms::Access << QList<QVariantList>{} << query << "";
    }
    void insertSql() {
        QFETCH(Dbms, dbms);
        QFETCH(QList<QVariantList>, rows);
        QFETCH(QString, query);
        QFETCH(QString, text);
        const BuiltText built = templates::InsertSqlText(target(dbms), kCust, rows, query);
        QVERIFY(built.ok());
        QCOMPARE(built.text, text);
    }

    // A name that is no plain identifier is quoted as the connection quotes names.
    void insertSqlQuotesColumnNames_data() {
        // Names that are no plain identifier, such as one with a blank, a bracket or a keyword,
        // are quoted. Access and SQL Server use brackets with a closing bracket doubled, and
        // SQLite and PostgreSQL use double quotes. The PostgreSQL style also quotes ID, which the
        // row name calls folding.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dbms");
        QTest::addColumn<QString>("columnList");
        QTest::newRow("Access") << 0 << "ACCESS"
                                << "(ID,[Order Date],[x]]y],[Select])";
        QTest::newRow("SQL Server") << 2 << "Microsoft SQL Server"
                                    << "(ID,[Order Date],[x]]y],[Select])";
        QTest::newRow("SQLite") << 1 << "SQLite"
                                << "(ID,\"Order Date\",\"x]y\",\"Select\")";
        QTest::newRow("PostgreSQL folds") << 1 << "PostgreSQL"
                                          << "(\"ID\",\"Order Date\",\"x]y\",\"Select\")";
    }
    void insertSqlQuotesColumnNames() {
        QFETCH(int, kind);
        QFETCH(QString, dbms);
        QFETCH(QString, columnList);
        // The Dbms here only sets the table and the separator; the name style is replaced right
        // after from the kind and the DBMS name.
        templates::InsertTarget to = target(kind == 0   ? Dbms::Access
                                            : kind == 2 ? Dbms::SqlServer
                                                        : Dbms::Sqlite);
        to.names = browser::identifierStyle(kind, dbms);
        const templates::GridColumns columns = {
            GridColumn{"ID", 0, AdoType::Integer}, GridColumn{"Order Date", 0, AdoType::Integer},
            GridColumn{"x]y", 0, AdoType::Integer}, GridColumn{"Select", 0, AdoType::Integer}};
        const BuiltText built = templates::InsertSqlText(to, columns, {{1, 2, 3, 4}},
                                                         QStringLiteral("select * from Cust"));
        QVERIFY(built.ok());
        QCOMPARE(built.text, QStringLiteral("\r\n Insert into  Cust") + columnList +
                                 QStringLiteral("\r\nValues (1,2,3,4)\r\n") + to.separator);
    }

    // The count tells how many values were written as NULL because the DBMS has no literal for
    // them: two NaN for SQLite give 2. Each call sets the count anew, so the PostgreSQL call,
    // which writes 'NaN', leaves 0 after the earlier 2.
    void insertSqlSaysWhatBecameNull() {
        const templates::GridColumns columns = {GridColumn{"R", 0, AdoType::Double}};
        // Starts at -1 so that only a value set by the call can pass.
        int writtenAsNull = -1;
        const BuiltText built =
            templates::InsertSqlText(target(Dbms::Sqlite), columns, {{kNaN}, {1.5}, {kNaN}},
                                     QStringLiteral("select R"), &writtenAsNull);
        QVERIFY(built.ok());
        QVERIFY(built.text.contains(QStringLiteral("Values (NULL)")));
        QCOMPARE(writtenAsNull, 2);
        templates::InsertSqlText(target(Dbms::Postgres), columns, {{kNaN}},
                                 QStringLiteral("select R"), &writtenAsNull);
        QCOMPARE(writtenAsNull, 0);
    }

    // Rows before the one that cannot be written are kept; nothing of that row is.
    void insertSqlStopsAtAValueItCannotWrite() {
        // The second row's Joined value, soon, is no date for Access, so building stops there. The
        // failure names both value and column, the text keeps only the first row's statement, and
        // the third row is never written.
        const BuiltText built =
            templates::InsertSqlText(target(Dbms::Access), kCust,
                                     {kOBrien, {qint64{8}, "Ann", QStringLiteral("soon")}, kOBrien},
                                     QStringLiteral("select ID, Name, Joined from Cust"));
        QVERIFY(!built.ok());
        QCOMPARE(built.failure->number, templates::kTypeMismatch);
        QVERIFY2(built.failure->description.contains(QStringLiteral("\"soon\"")) &&
                     built.failure->description.contains(QStringLiteral("\"Joined\"")),
                 qPrintable(built.failure->description));
        QCOMPARE(built.text, QStringLiteral("\r\n Insert into  Cust(ID,Name,Joined)\r\n"
                                            "Values (7,'O''Brien ',#Mar/05/2024#)\r\n**"));
    }
};

TABRIX_TEST_CLASS(TestValueLiterals)
#include "tst_valueliterals.moc"
