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

// What one chosen column does with its field of every line.
struct ImportColumn {
    enum class Role { Value, Key, Skipped };
    Role role = Role::Value;
    // As statements write it: quoted where it needs it, a key column without its ending.
    QString name;
    // How the database reads a backslash in the quoted value.
    db::Backslash backslash = db::Backslash::Plain;
};
using ImportColumns = QList<ImportColumn>;

// The chosen column names in list order: "**" skips its field; a name ending in "_pkid", in
// any case, is a key column whose value is counted, not read.
ImportColumns importColumns(const QStringList& names, const browser::IdentifierStyle& style,
                            db::Backslash backslash = db::Backslash::Plain);
bool hasKeyColumn(const ImportColumns& columns);

// A line's fields, split at every ",", as views into the line; an empty line has none.
using Fields = QVarLengthArray<QStringView, 16>;
Fields splitFields(QStringView line);
QStringList fieldTexts(const Fields& fields);
// The last index that a line's statement uses: the smaller of the last column index and the
// last field index; -1 for a line without fields.
qsizetype lastUsedIndex(const ImportColumns& columns, qsizetype fieldCount);

// The INSERT of one line, in two parts, so that lines with the same head can go as one
// statement of several rows.
struct LineInsert {
    QString head;  // "INSERT into T (a,b) VALUES "
    QString row;   // "('x',17)"

    // The line's own statement: head, row, ";" and CR LF.
    QString statement() const;
};

// The INSERT of a line into `table` (written as given). `keys` holds the key of each key
// column, by column index. The single quotes of the fields that become values are doubled
// in `fields`, as a refused line's record shows them.
LineInsert lineInsert(const QString& table, const ImportColumns& columns, QStringList& fields,
                      const QList<qint64>& keys);
// The parts on their own, for a line that uses the columns up to `last`; the row is appended
// to `text`, and the fields stay as they are.
QString insertHead(const QString& table, const ImportColumns& columns, qsizetype last);
void appendInsertRow(QString& text, const ImportColumns& columns, const Fields& fields,
                     const QList<qint64>& keys, qsizetype last);
// Rows for SQLite as one JSON array bound to a single "?": the DBMS reads the statement once
// and the values with its JSON reader, not a literal each. The statement
//   INSERT into T (a,b) SELECT value->>0, value->>1 FROM json_each(?)
// and each row [17,"x"]: a key as a number, a field as the text its literal stands for, so
// that a column takes the same value as from the row's literal.
QString jsonInsertStatement(const QString& table, const ImportColumns& columns, qsizetype last);
void appendJsonRow(QString& json, const ImportColumns& columns, const Fields& fields,
                   const QList<qint64>& keys, qsizetype last);
// Doubles the single quotes of the fields that become values, in place.
void quoteValueFields(const ImportColumns& columns, QStringList& fields, qsizetype last);
// Appends what "Build Sql" writes for a line: CR LF, its statement, CR LF and "**".
void appendPaneEntry(QString& pane, const QString& head, const ImportColumns& columns,
                     const Fields& fields, const QList<qint64>& keys, qsizetype last);

// What the list of refused lines shows of a line: field 0, a tab, field 1, a tab and the
// error when the line used two columns or more; field 0 alone when it used one; nothing when
// it has no field.
QString refusedRecord(const QStringList& fields, qsizetype lastIndex, const QString& error);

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
    // A line used the columns up to `lastIndex`: the keys it took are spent.
    void spend(qsizetype lastIndex);

private:
    ImportColumns columns_;
    QList<qint64> keys_;
};

}  // namespace tabrix::transfer
