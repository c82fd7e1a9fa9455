#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include "db/dbms.h"

namespace tabrix::runner {

// How the connected session reads statement text: which quotes and comments it knows, and
// whether a backslash in a quoted text escapes the character after it.
struct SqlReading {
    db::Dbms dbms = db::Dbms::Other;
    db::Backslash backslash = db::Backslash::Plain;
};

// From the connection kind (0 Access, 1 any other DBMS, 2 SQL Server) and what the driver and
// the session tell of their SQL.
SqlReading sqlReading(int kind, const db::SqlDialect& dialect);

enum class SqlSpanKind { None, Comment, Text, Name };

// A stretch of statement text that holds no SQL of its own: a comment, a quoted text (a
// PostgreSQL dollar-quoted body too) or a quoted name.
struct SqlSpan {
    SqlSpanKind kind = SqlSpanKind::None;
    qsizetype end = 0;   // the position after it; the text's length when it is not closed
    bool closed = true;  // false when the text ends inside it
};

// What opens at `at`, read as the session reads it: a comment ("--", "/* */", nested on
// PostgreSQL; "#" and "-- " followed by a blank on MySQL), a literal ('...', E'...' with
// backslash escapes on PostgreSQL, '...' and "..." with them on MySQL unless the session
// reads backslashes plainly), a quoted name ("...", `...`, [...] where the DBMS has them) or
// a PostgreSQL dollar-quoted body ($tag$ ... $tag$). Kind None, ending at `at`, otherwise.
SqlSpan sqlSpanAt(QStringView text, qsizetype at, const SqlReading& reading);

// Letters, digits, "_" and "$": the characters of a name or keyword written bare.
bool isSqlWordCharacter(QChar ch);

// A piece of statement text: a span as above, a bare word, a blank or another character.
enum class SqlTokenKind { Blank, Comment, Text, Name, Word, Other };
struct SqlToken {
    SqlTokenKind kind = SqlTokenKind::Other;
    qsizetype end = 0;  // the position after it
    bool closed = true;
};
// The token that begins at `pos`, read as the session reads it.
SqlToken sqlTokenAt(QStringView text, qsizetype pos, const SqlReading& reading);

// One statement of a text, from its first character that is not blank up to and with the ";"
// that ends it, or up to its last character that is not blank.
struct SqlStatementSpan {
    qsizetype start = 0;
    qsizetype length = 0;
};

// The statements of a text, split at each ";" where the DBMS ends a statement: not inside a
// comment, quoted text or name, nor inside a SQLite CREATE TRIGGER's BEGIN ... END (read as
// sqlite3_complete reads it), nor, on PostgreSQL, inside parentheses or the BEGIN ATOMIC
// ... END body of a CREATE FUNCTION or PROCEDURE, nor, on MySQL, inside the BEGIN ... END of
// a CREATE statement. What holds only blanks and comments is no statement and is left out.
QList<SqlStatementSpan> splitStatements(QStringView text, const SqlReading& reading);

}  // namespace tabrix::runner
