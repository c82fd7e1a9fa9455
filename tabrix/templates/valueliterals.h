#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "db/dbms.h"
#include "templates/builttext.h"

namespace tabrix::templates {

// How a value of a field is written as a SQL literal, by the field's ADO type.
enum class LiteralClass { Number, Date, Text };

LiteralClass literalClassOf(int adoType);

// Doubles every single quote of `text`, in place, and returns the result without the blanks
// at either end; the caller's text keeps them. The import's quoting; INSERT statements keep
// every character of a text.
QString QuoteSqlText(QString& text);
// A text as the DBMS reads it back with every character: quotes doubled, backslashes doubled
// where the DBMS reads them as escapes, and line breaks and NULs, which the output pane would
// change, written as escapes or character codes.
QString TextLiteral(QStringView text, db::Dbms dbms, db::Backslash backslash);
// A date as the DBMS reads it: "#Mar/05/2024#" for Access and "'05/Mar/2024'" for SQL
// Server, with English month names, and "'2024-03-05'" for any other DBMS; a time of day
// follows the date (" 10:11:12", with milliseconds when it has them). Written with a time
// of day when `withTime`, midnight included.
QString FormatSqlDate(const QDateTime& date, db::Dbms dbms, bool withTime);

// The literal of a value (NULL as an invalid QVariant) of a field of that ADO type, as the
// DBMS reads it back as the same value:
// - NULL is NULL in every class;
// - numbers unquoted with the digits that read back as the same number (minus zero kept), NaN
//   and infinities in the DBMS's own form, or NULL where it has none (then `lostToNull` is
//   set);
// - a value of a number field that is no number (text in a SQLite column) as quoted text;
// - dates by FormatSqlDate, with their time of day when they were read with one;
// - binary values as the DBMS's binary literal, Booleans as the DBMS keeps them;
// - everything else as its whole text, blanks at its ends included: single quotes doubled,
//   every backslash doubled where the connection reads a backslash as an escape (MySQL's
//   default), and CR, LF and NUL, which the output pane does not keep as they are, as the
//   DBMS's escapes (E'a\nb' on PostgreSQL, 'a\nb' on MySQL) or character codes
//   ('a' || char(10) || 'b' on SQLite, CONCAT('a', CHAR(10 USING utf8mb4), 'b') on MySQL
//   without backslash escapes, 'a' + CHAR(10) + 'b' on SQL Server, 'a' & Chr(10) & 'b' on
//   Access).
// A date field's value that is no date fails on Access and SQL Server; any other DBMS gets it
// as the quoted text it is ('infinity', '0044-03-15 BC').
BuiltText FormatSqlValue(const QVariant& value, int fieldType, db::Dbms dbms,
                         bool* lostToNull = nullptr,
                         db::Backslash backslash = db::Backslash::Plain);

}  // namespace tabrix::templates
