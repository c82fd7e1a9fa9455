#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>

#include <optional>

#include "browser/identifiers.h"
#include "db/dbms.h"

namespace tabrix::transfer {

// How a field's text becomes the value of its column.
enum class FieldFormat {
    // As the delimited format has it: blanks at both ends dropped, "~" a line break.
    Plain,
    // As a CSV file holds it, blanks and all; a field that stands for NULL is a null view
    // (an unquoted empty field).
    Csv,
};

// What one chosen column does with its field of every line.
struct ImportColumn {
    enum class Role { Value, Key, Skipped };
    Role role = Role::Value;
    // As statements write it: quoted where it needs it, a key column without its ending.
    QString name;
    // How the database reads a backslash in the quoted value.
    db::Backslash backslash = db::Backslash::Plain;
    FieldFormat format = FieldFormat::Plain;
    // Whose syntax writes a CSV value's line breaks, which the output pane would change.
    db::Dbms dbms = db::Dbms::Other;
    // Where its field stands in a line: the column's own place in the list, unless a first
    // line of names placed it elsewhere; -1 when no field of the file goes to it.
    qsizetype field = -1;
};
using ImportColumns = QList<ImportColumn>;

// The chosen column names in list order, each taking the field of its own place: "**" skips
// its field; a name ending in "_pkid", in any case, is a key column whose value is counted,
// not read.
ImportColumns importColumns(const QStringList& names, const browser::IdentifierStyle& style,
                            db::Backslash backslash = db::Backslash::Plain,
                            FieldFormat format = FieldFormat::Plain,
                            db::Dbms dbms = db::Dbms::Other);
bool hasKeyColumn(const ImportColumns& columns);

// How the chosen columns met a first line of names.
struct NameMatch {
    qsizetype byName = 0;   // columns that found a field of their name
    qsizetype byPlace = 0;  // columns that took a field no column had named, in order
};
// Places the fields of a file whose first line names them: a column (a key column by its name
// without the ending) takes the first field of the same name, letter case aside; the other
// columns take the fields that no column named, in order. A column left over takes none.
NameMatch placeByNames(ImportColumns& columns, const QStringList& chosenNames,
                       const QStringList& firstLine);

// A line's fields, as views into the line; an empty line has none.
using Fields = QVarLengthArray<QStringView, 16>;
// The fields of a line of the delimited format: split at every ",".
Fields splitFields(QStringView line);
QStringList fieldTexts(const Fields& fields);

// What the statement of a line with so many fields writes: the columns whose fields it holds,
// in list order, and whether a comma stands after the last of them (the delimited format's
// way with two skipped columns at the end of those a line uses).
struct LineShape {
    QList<qsizetype> columns;
    bool trailingComma = false;
};
LineShape lineShape(const ImportColumns& columns, qsizetype fieldCount);
// Lines of the same shape have the same number here: the fields a line holds, counted up to
// the last one a column takes.
qsizetype shapeKey(const ImportColumns& columns, qsizetype fieldCount);

// The INSERT of one line, in two parts, so that lines with the same head can go as one
// statement of several rows.
struct LineInsert {
    QString head;  // "INSERT into T (a,b) VALUES "
    QString row;   // "('x',17)"

    // The line's own statement: head, row, ";" and CR LF.
    QString statement() const;
};

// The INSERT of a line into `table` (written as given). `keys` holds the key of each key
// column, by column index. The single quotes of the fields that become plain values are
// doubled in `fields`, as a refused line's record shows them.
LineInsert lineInsert(const QString& table, const ImportColumns& columns, QStringList& fields,
                      const QList<qint64>& keys);
// The parts on their own, for a line of that shape; the row is appended to `text`, and the
// fields stay as they are.
QString insertHead(const QString& table, const ImportColumns& columns, const LineShape& shape);
void appendInsertRow(QString& text, const ImportColumns& columns, const LineShape& shape,
                     const Fields& fields, const QList<qint64>& keys);
// Rows for SQLite as one JSON array bound to a single "?": the DBMS reads the statement once
// and the values with its JSON reader, not a literal each. The statement
//   INSERT into T (a,b) SELECT value->>0, value->>1 FROM json_each(?)
// and each row [17,"x"]: a key as a number, a field as the text its literal stands for, so
// that a column takes the same value as from the row's literal.
QString jsonInsertStatement(const QString& table, const ImportColumns& columns,
                            const LineShape& shape);
void appendJsonRow(QString& json, const ImportColumns& columns, const LineShape& shape,
                   const Fields& fields, const QList<qint64>& keys);
// Doubles the single quotes of the fields that become plain values, in place.
void quoteValueFields(const ImportColumns& columns, const LineShape& shape, QStringList& fields);
// Appends what "Build Sql" writes for a line: CR LF, its statement, CR LF and "**".
void appendPaneEntry(QString& pane, const QString& head, const ImportColumns& columns,
                     const LineShape& shape, const Fields& fields, const QList<qint64>& keys);

// Whether the text ends with the statement separator "**", blanks and line breaks aside, or
// holds nothing but them: statements appended to it then run as statements of their own.
bool endsWithSeparator(QStringView text);

// What the list of refused lines shows of a line: its fields, a tab between two.
QString refusedRecord(const QStringList& fields);

// The first key to give after a column's greatest value: one more than it, 1 for a column
// without values; nothing when that value is not a whole number.
std::optional<qint64> firstKeyAfter(const QVariant& greatest);

// The keys of a run: each key column starts at its first key and moves on by one for every
// line that takes one.
class KeyCounter {
public:
    explicit KeyCounter(const ImportColumns& columns);

    void start(qsizetype column, qint64 firstKey);
    // The key each key column gives the next line, by column index.
    const QList<qint64>& keys() const { return keys_; }
    // A line of that shape was written: the keys it took are spent.
    void spend(const LineShape& shape);

private:
    ImportColumns columns_;
    QList<qint64> keys_;
};

}  // namespace tabrix::transfer
