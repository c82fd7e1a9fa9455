/*
 * Turns the lines of an import file into INSERT text for a chosen table. importColumns makes one
 * ImportColumn per chosen name, and placeByNames may then point those columns at the fields of a
 * first line of names. For each line, splitFields gives views of its fields and lineShape picks
 * the columns the line can fill. insertHead with appendInsertRow, or jsonInsertStatement with
 * appendJsonRow, then write the statement. KeyCounter holds the next value of every key column:
 * firstKeyAfter gives the value it starts from, and spend advances it once a line of that shape is
 * written. Fields are views into the line's text, which must outlive them.
 */
#include "transfer/importstatement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "templates/valueliterals.h"

namespace tabrix::transfer {

namespace {

// This is both the column name that skips a field and the statement separator that appendPaneEntry
// writes and endsWithSeparator looks for.
const QString kSkipName = QStringLiteral("**");
// Matched in any letter case and cut off by its length, so the chosen name "Order_PKID" gives the
// key column "Order".
const QString kKeyEnding = QStringLiteral("_pkid");
const QString kCrLf = QStringLiteral("\r\n");

// A field without the blanks at its ends.
QStringView trimmedField(QStringView value) {
    // Only the space character is dropped: a tab at either end stays part of the value.
    while (!value.isEmpty() && value.front() == QLatin1Char(' ')) {
        value = value.sliced(1);
    }
    while (!value.isEmpty() && value.back() == QLatin1Char(' ')) {
        value.chop(1);
    }
    return value;
}

// A CSV field holding any of these is written by templates::TextLiteral, not by the quoting loop
// of appendValueLiteral.
bool isLineBreakOrNul(QChar ch) {
    return ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QChar(0);
}

// The literal of a field: single quotes doubled, all between single quotes; a backslash
// doubled where it would start an escape. A plain field loses the blanks at its ends and
// has "~" for a line break; a CSV field is taken as it stands, NULL where it is null, its line
// breaks written so that the statement keeps them on its way through the output pane.
void appendValueLiteral(QString& text, QStringView field, const ImportColumn& column) {
    const bool plain = column.format == FieldFormat::Plain;
    // A null view is how a CSV field stands for NULL; an empty plain field still becomes ''.
    if (!plain && field.isNull()) {
        text += QStringLiteral("NULL");
        return;
    }
    if (!plain && std::any_of(field.begin(), field.end(), isLineBreakOrNul)) {
        text += templates::TextLiteral(field, column.dbms, column.backslash);
        return;
    }
    // Where the database reads a backslash as the start of an escape, each one is written twice so
    // that it stands for itself; otherwise it is copied once.
    const bool doubleBackslashes = column.backslash == db::Backslash::Escape;
    const QStringView value = plain ? trimmedField(field) : field;
    text += QLatin1Char('\'');
    // start marks the first character not yet copied, and the text between two special characters
    // is appended in one slice. Example: the plain field " it's~ok " is trimmed to "it's~ok" and
    // written as one literal holding it''s, then CR LF, then ok.
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        // Most characters are none of these: they are passed over at once.
        if (c != u'\'' && c != u'~' && c != u'\\') {
            continue;
        }
        // In a CSV field "~" is an ordinary character, and a backslash needs no doubling unless
        // the database escapes with it.
        if ((c == u'~' && !plain) || (c == u'\\' && !doubleBackslashes)) {
            continue;
        }
        text += value.sliced(start, i - start);
        text += c == u'~'    ? QStringView(kCrLf)
                : c == u'\\' ? QStringView(u"\\\\")
                             : QStringView(u"''");
        start = i + 1;
    }
    // This is the text after the last special character, or the whole value when there was none.
    text += value.sliced(start);
    text += QLatin1Char('\'');
}

// A field as a JSON string, standing for the text its literal stands for (see
// appendValueLiteral); a null CSV field as null.
void appendJsonText(QString& json, QStringView field, FieldFormat format) {
    // Unlike the literal, a single quote needs nothing here. A double quote and a backslash are
    // always escaped, whatever column.backslash says, because JSON strings escape with a
    // backslash.
    const bool plain = format == FieldFormat::Plain;
    if (!plain && field.isNull()) {
        json += QStringLiteral("null");
        return;
    }
    const QStringView value = plain ? trimmedField(field) : field;
    json += QLatin1Char('"');
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        // A character is copied as it stands unless it is a double quote, a backslash, a control
        // character below 0x20, or a "~" of a plain field.
        if ((c != u'"' && c != u'\\' && c != u'~' && c >= 0x20) || (c == u'~' && !plain)) {
            continue;
        }
        json += value.sliced(start, i - start);
        if (c == u'~') {
            // The JSON escape for CR LF gives the same two characters that kCrLf puts into a
            // literal.
            json += QStringLiteral("\\r\\n");
        } else if (c == u'"' || c == u'\\') {
            json += QLatin1Char('\\');
            json += QChar(c);
        } else {
            json += QStringLiteral("\\u%1").arg(c, 4, 16, QLatin1Char('0'));
        }
        start = i + 1;
    }
    json += value.sliced(start);
    json += QLatin1Char('"');
}

// The name a column is known by in a first line of names.
QString nameToMatch(const QString& chosen, const ImportColumn& column) {
    // The chosen names of key columns still carry the ending, which importColumns matched in any
    // case; only its length is cut here.
    return column.role == ImportColumn::Role::Key ? chosen.chopped(kKeyEnding.size()) : chosen;
}

}  // namespace

// Each column takes the field at its own index, since columns.size() is the index it is about to
// get. Example: {"id_pkid", "**", "City"} gives a key column id on field 0, a skipped column
// without a name on field 1 and a value column City on field 2.
ImportColumns importColumns(const QStringList& names, const browser::IdentifierStyle& style,
                            db::Backslash backslash, FieldFormat format, db::Dbms dbms) {
    ImportColumns columns;
    columns.reserve(names.size());
    for (const QString& name : names) {
        ImportColumn column;
        column.backslash = backslash;
        column.format = format;
        column.dbms = dbms;
        column.field = columns.size();
        if (name == kSkipName) {
            column.role = ImportColumn::Role::Skipped;
        } else if (name.endsWith(kKeyEnding, Qt::CaseInsensitive)) {
            column.role = ImportColumn::Role::Key;
            column.name = browser::sqlName(name.chopped(kKeyEnding.size()), style);
        } else {
            column.name = browser::sqlName(name, style);
        }
        columns << column;
    }
    return columns;
}

bool hasKeyColumn(const ImportColumns& columns) {
    return std::any_of(columns.cbegin(), columns.cend(), [](const ImportColumn& column) {
        return column.role == ImportColumn::Role::Key;
    });
}

// Works in two passes. First, each column that is not skipped claims the first unclaimed field
// whose trimmed text equals its name, letter case aside; named marks claimed fields, so two
// columns of the same name take two such fields in turn. Then the columns still without a field,
// skipped ones included, take the unclaimed fields from left to right. A skipped column uses up a
// field but does not count in byPlace.
NameMatch placeByNames(ImportColumns& columns, const QStringList& chosenNames,
                       const QStringList& firstLine) {
    NameMatch match;
    QList<bool> named(firstLine.size(), false);
    QList<qsizetype> unplaced;
    for (qsizetype j = 0; j < columns.size(); ++j) {
        ImportColumn& column = columns[j];
        // Every column starts unplaced, so no field given by importColumns survives a first line
        // of names.
        column.field = -1;
        if (column.role != ImportColumn::Role::Skipped) {
            // value() gives an empty name when chosenNames is shorter than columns.
            const QString name = nameToMatch(chosenNames.value(j), column);
            for (qsizetype i = 0; i < firstLine.size() && column.field < 0; ++i) {
                if (!named.at(i) &&
                    firstLine.at(i).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                    named[i] = true;
                    column.field = i;
                    ++match.byName;
                }
            }
        }
        if (column.field < 0) {
            unplaced << j;
        }
    }
    // next only moves forward, so no unclaimed field goes to two columns. Example: with the first
    // line City,x,id and columns [key id, **, City], id claims field 2 and City field 0 by name,
    // then ** takes field 1; byName is 2 and byPlace 0.
    qsizetype next = 0;
    for (const qsizetype j : std::as_const(unplaced)) {
        while (next < named.size() && named.at(next)) {
            ++next;
        }
        // No unclaimed field is left, so this column and the rest keep -1.
        if (next == named.size()) {
            break;
        }
        columns[j].field = next++;
        match.byPlace += columns.at(j).role == ImportColumn::Role::Skipped ? 0 : 1;
    }
    return match;
}

// No quoting is recognised: every comma ends a field. "a," gives two fields, "a" and an empty one,
// while an empty line gives none. The views share the line's storage.
Fields splitFields(QStringView line) {
    Fields fields;
    if (line.isEmpty()) {
        return fields;
    }
    qsizetype start = 0;
    for (;;) {
        const qsizetype comma = line.indexOf(QLatin1Char(','), start);
        if (comma < 0) {
            fields.append(line.sliced(start));
            return fields;
        }
        fields.append(line.sliced(start, comma - start));
        start = comma + 1;
    }
}

// Copies each view into a string of its own, so the texts no longer depend on the line.
QStringList fieldTexts(const Fields& fields) {
    QStringList texts;
    texts.reserve(fields.size());
    for (const QStringView field : fields) {
        texts << field.toString();
    }
    return texts;
}

// A column counts only when its field exists in this line, so a short line leaves out the columns
// whose fields it lacks.
LineShape lineShape(const ImportColumns& columns, qsizetype fieldCount) {
    LineShape shape;
    bool inPlace = true;
    // lastUsed counts skipped columns too, as trailingComma needs. With columns A,B,**,** in place
    // and four fields, shape.columns is {0,1} and lastUsed is 3, so 3 − 1 = 2 gives the comma;
    // with one ** at the end the difference is 1 and gives none.
    qsizetype lastUsed = -1;
    for (qsizetype j = 0; j < columns.size(); ++j) {
        const ImportColumn& column = columns.at(j);
        // This is checked for every column, even one whose field this line lacks, so any column
        // placed elsewhere by a first line of names turns the trailing comma off.
        inPlace = inPlace && column.field == j;
        if (column.field < 0 || column.field >= fieldCount) {
            continue;
        }
        lastUsed = j;
        if (column.role != ImportColumn::Role::Skipped) {
            shape.columns << j;
        }
    }
    // Columns in their own places are those of the delimited format, which writes a comma
    // after the last value when two skipped columns or more end the line's columns.
    shape.trailingComma =
        inPlace && !shape.columns.isEmpty() && lastUsed - shape.columns.last() >= 2;
    return shape;
}

// Returns the highest field any column takes, plus one, capped at the line's field count; unplaced
// columns add nothing. With fields 0 to 2 taken, lines of 3 and of 5 fields both give 3 and have
// the same shape, while a line of 2 fields gives 2.
qsizetype shapeKey(const ImportColumns& columns, qsizetype fieldCount) {
    qsizetype taken = 0;
    for (const ImportColumn& column : columns) {
        taken = qMax(taken, column.field + 1);
    }
    return qMin(fieldCount, taken);
}

QString LineInsert::statement() const {
    return head + row + QLatin1Char(';') + kCrLf;
}

QString insertHead(const QString& table, const ImportColumns& columns, const LineShape& shape) {
    QString head = QStringLiteral("INSERT into ") + table + QStringLiteral(" (");
    for (const qsizetype j : shape.columns) {
        if (j != shape.columns.first()) {
            head += QLatin1Char(',');
        }
        head += columns.at(j).name;
    }
    if (shape.trailingComma) {
        head += QLatin1Char(',');
    }
    return head + QStringLiteral(") VALUES ");
}

// Writes the values in the order of insertHead's columns. A key column takes keys.at(j) by column
// index, so keys needs an entry for every column up to the last key, as KeyCounter keeps. Any
// other column reads fields.at(column.field), which exists when the shape was made for this many
// fields.
void appendInsertRow(QString& text, const ImportColumns& columns, const LineShape& shape,
                     const Fields& fields, const QList<qint64>& keys) {
    text += QLatin1Char('(');
    for (const qsizetype j : shape.columns) {
        if (j != shape.columns.first()) {
            text += QLatin1Char(',');
        }
        const ImportColumn& column = columns.at(j);
        if (column.role == ImportColumn::Role::Key) {
            text += QString::number(keys.at(j));
        } else {
            appendValueLiteral(text, fields.at(column.field), column);
        }
    }
    if (shape.trailingComma) {
        text += QLatin1Char(',');
    }
    text += QLatin1Char(')');
}

QString jsonInsertStatement(const QString& table, const ImportColumns& columns,
                            const LineShape& shape) {
    QString head = insertHead(table, columns, shape);
    // The head from insertHead ends in "VALUES "; cutting that off lets the SELECT over the JSON
    // array stand in its place.
    head.chop(QStringLiteral("VALUES ").size());
    QStringList values;
    // value->>i reads element i of each row array, in the same order that appendJsonRow writes
    // them.
    for (qsizetype i = 0; i < shape.columns.size(); ++i) {
        values << QStringLiteral("value->>%1").arg(i);
    }
    return head + QStringLiteral("SELECT ") + values.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM json_each(?)");
}

void appendJsonRow(QString& json, const ImportColumns& columns, const LineShape& shape,
                   const Fields& fields, const QList<qint64>& keys) {
    // Writes one array per line: keys are bare JSON numbers, and fields are JSON strings or null.
    json += QLatin1Char('[');
    for (const qsizetype j : shape.columns) {
        if (j != shape.columns.first()) {
            json += QLatin1Char(',');
        }
        const ImportColumn& column = columns.at(j);
        if (column.role == ImportColumn::Role::Key) {
            json += QString::number(keys.at(j));
        } else {
            appendJsonText(json, fields.at(column.field), column.format);
        }
    }
    json += QLatin1Char(']');
}

void quoteValueFields(const ImportColumns& columns, const LineShape& shape, QStringList& fields) {
    for (const qsizetype j : shape.columns) {
        const ImportColumn& column = columns.at(j);
        // Only plain value columns are quoted: key values are counted, and CSV fields are shown as
        // the file holds them.
        if (column.role == ImportColumn::Role::Value && column.format == FieldFormat::Plain) {
            templates::QuoteSqlText(fields[column.field]);
        }
    }
}

void appendPaneEntry(QString& pane, const QString& head, const ImportColumns& columns,
                     const LineShape& shape, const Fields& fields, const QList<qint64>& keys) {
    // Opening with CR LF and closing with "**" keeps each entry a statement of its own when
    // entries follow one another in the pane.
    pane += kCrLf;
    pane += head;
    appendInsertRow(pane, columns, shape, fields, keys);
    pane += QLatin1Char(';');
    pane += kCrLf;
    pane += kCrLf;
    pane += kSkipName;
}

// The row is written from the fields as they came, and only then are their quotes doubled in
// place; in the other order a quote would be doubled twice. The views point into the strings of
// fields and are not read after quoteValueFields.
LineInsert lineInsert(const QString& table, const ImportColumns& columns, QStringList& fields,
                      const QList<qint64>& keys) {
    const LineShape shape = lineShape(columns, fields.size());
    LineInsert insert{insertHead(table, columns, shape), {}};
    Fields views;
    for (const QString& field : std::as_const(fields)) {
        views.append(field);
    }
    appendInsertRow(insert.row, columns, shape, views, keys);
    quoteValueFields(columns, shape, fields);
    return insert;
}

bool endsWithSeparator(QStringView text) {
    // trimmed() drops blanks and line breaks alike, and empty text counts as separated.
    const QStringView kept = text.trimmed();
    return kept.isEmpty() || kept.endsWith(kSkipName);
}

QString refusedRecord(const QStringList& fields) {
    return fields.join(QChar(u'\t'));
}

std::optional<qint64> firstKeyAfter(const QVariant& greatest) {
    // When a column's greatest value is SQL NULL or not given at all, keys start at 1.
    if (!greatest.isValid() || greatest.isNull()) {
        return 1;
    }
    const QString text = greatest.toString().trimmed();
    bool whole = false;
    const qint64 value = text.toLongLong(&whole);
    // At the qint64 maximum, one more would overflow, so that value goes on to the test below,
    // which refuses it. "41" gives 42.
    if (whole && value < std::numeric_limits<qint64>::max()) {
        return value + 1;
    }
    // A whole number kept in a floating-point column ("17.0").
    bool number = false;
    const double real = text.toDouble(&number);
    // Only whole values below 9.0e15 in size pass, a range in which a double holds every whole
    // number exactly. "17.0" gives 18, while "17.5" or any text that is not a number gives
    // nothing.
    if (number && real == std::floor(real) && std::abs(real) < 9.0e15) {
        return static_cast<qint64>(real) + 1;
    }
    return std::nullopt;
}

KeyCounter::KeyCounter(const ImportColumns& columns)
    : columns_(columns), keys_(columns.size(), 1) {}

void KeyCounter::start(qsizetype column, qint64 firstKey) {
    keys_[column] = firstKey;
}

// Only key columns in the shape advance. A key column whose field is -1 or missing from the line
// took no key, and keeps it for the next line.
void KeyCounter::spend(const LineShape& shape) {
    for (const qsizetype j : shape.columns) {
        if (columns_.at(j).role == ImportColumn::Role::Key) {
            ++keys_[j];
        }
    }
}

}  // namespace tabrix::transfer
