#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "templates/builttext.h"

namespace tabrix::templates {

// How a value of a field is written as a SQL literal, by the field's ADO type.
enum class LiteralClass { Number, Date, Text };

LiteralClass literalClassOf(int adoType);

// Doubles every single quote of `text`, in place, and returns the result without the blanks
// at either end; the caller's text keeps them.
QString QuoteSqlText(QString& text);
// A date as the connection kind writes it: "#Mar/05/2024#" for Access (0) and "'05/Mar/2024'"
// for SQL Server (2), both without the time of day and with English month names; for any
// other DBMS (1) "'2024-03-05'", or "'2024-03-05 10:11:12'" when there is a time of day.
QString FormatSqlDate(const QDateTime& date, int kind);
// The literal of a value (NULL as an invalid QVariant) of a field of that ADO type: numbers
// unquoted, dates by FormatSqlDate, everything else quoted by QuoteSqlText. A NULL or empty
// number and a NULL date give NULL; a NULL text gives ''. A date-class value that is not a
// date fails.
BuiltText FormatSqlValue(const QVariant& value, int fieldType, int kind);

}  // namespace tabrix::templates
