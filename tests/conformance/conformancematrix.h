#pragma once

// One table of types and shapes of values, the same on every engine: what each engine's own
// client stores and reads back is the truth Tabrix's reading and writing are compared with.
// Every value becomes a canonical text, "kind:payload", on both sides:
//   null                        NULL
//   text:C3BA / blob:00FF        text (its UTF-8) and binary data, in hexadecimal
//   integer:-1 / decimal:0.10    integers and decimals, as their digits
//   real:1e+308 / real:-0       doubles, in their shortest exact form (nan, inf, -inf)
//   date:2024-03-05 10:11:12.25 dates and times, without the zeros that end a fraction

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tabrix::test::conformance {

enum class Engine { Sqlite, Postgres, MariaDb };
QString engineName(Engine engine);

// How the values of a type are made canonical. On SQLite the storage class decides, whatever
// the kind.
enum class Kind { Text, Binary, Integer, Real, Single, Decimal, Date, Boolean };

// One value of a type: its name and SQL literal.
struct Shape {
    QString name;
    QString literal;
};

// A column of one engine's matrix and the values it is tried with, one a row.
struct Type {
    QString column;
    QString declaration;
    Kind kind;
    QList<Shape> shapes;
    // The client's canonical text of a value of the column, %1 standing for the column's name;
    // "" for the one of its kind.
    QString truth;
};

QList<Type> matrixOf(Engine engine);

// The rows are spread over tables of at most 10 rows, which Copy Tables copies whole; a row's
// id is the number of its shape, from 1.
int tableCount(const QList<Type>& types);
QString tableName(int table);
// The empty table, of an id and that column, which INSERTSQL writes the column's values into.
QString columnTable(int column);
// The table of a shape, from 0, and its row there, from 0.
int tableOf(int shape);
int rowOf(int shape);

// The engine's SQL that makes every table and fills it.
QString setupSql(Engine engine, const QList<Type>& types);
// The engine client's query of a table's ids and values as canonical texts: one line a row,
// split by "|".
QString truthQuery(Engine engine, const QList<Type>& types, const QString& table);
// The same for a copy Copy Tables made in SQLite.
QString sqliteTruthQuery(const QList<Type>& types, const QString& table);
// The client's lines as canonical texts, by id.
QMap<int, QStringList> truthRows(const QString& output, const QList<Kind>& kinds, Engine engine);

// A value of Tabrix's result as canonical text.
QString canonical(const QVariant& value, Kind kind, Engine engine);
// What SQLite holds after Copy Tables of a value of that canonical text, and the copy's value
// as canonical text in the same terms.
QString copiedToSqlite(const QString& value, Kind kind, Engine engine);
QString readFromSqliteCopy(const QString& value, Kind kind, Engine engine);

}  // namespace tabrix::test::conformance
