#include "transfer/importstatement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "templates/valueliterals.h"

namespace tabrix::transfer {

namespace {

const QString kSkipName = QStringLiteral("**");
const QString kKeyEnding = QStringLiteral("_pkid");
const QString kCrLf = QStringLiteral("\r\n");

// After entry j of a list that ends at `last`: a comma, unless j is the last or the only
// entry after it is a skipped one. Two skipped entries at the end leave a comma standing.
bool commaAfter(const ImportColumns& columns, qsizetype j, qsizetype last) {
    if (j >= last) {
        return false;
    }
    return !(j + 1 == last && columns.at(last).role == ImportColumn::Role::Skipped);
}

// A field without the blanks at its ends.
QStringView trimmedField(QStringView value) {
    while (!value.isEmpty() && value.front() == QLatin1Char(' ')) {
        value = value.sliced(1);
    }
    while (!value.isEmpty() && value.back() == QLatin1Char(' ')) {
        value.chop(1);
    }
    return value;
}

// The literal of a field: blanks at both ends dropped, single quotes doubled, "~" a line
// break, all between single quotes; a backslash doubled where it would start an escape.
void appendValueLiteral(QString& text, QStringView field, db::Backslash backslash) {
    const bool doubleBackslashes = backslash == db::Backslash::Escape;
    const QStringView value = trimmedField(field);
    text += QLatin1Char('\'');
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        const bool escaped = c == QLatin1Char('\\') && doubleBackslashes;
        if (c == QLatin1Char('\'') || c == QLatin1Char('~') || escaped) {
            text += value.sliced(start, i - start);
            text += c == QLatin1Char('~') ? QStringView(kCrLf)
                    : escaped             ? QStringView(u"\\\\")
                                          : QStringView(u"''");
            start = i + 1;
        }
    }
    text += value.sliced(start);
    text += QLatin1Char('\'');
}

// A field as a JSON string: blanks at both ends dropped, "~" a line break.
void appendJsonText(QString& json, QStringView field) {
    const QStringView value = trimmedField(field);
    json += QLatin1Char('"');
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        if (c != u'"' && c != u'\\' && c != u'~' && c >= 0x20) {
            continue;
        }
        json += value.sliced(start, i - start);
        if (c == u'~') {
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

}  // namespace

ImportColumns importColumns(const QStringList& names, const browser::IdentifierStyle& style,
                            db::Backslash backslash) {
    ImportColumns columns;
    columns.reserve(names.size());
    for (const QString& name : names) {
        ImportColumn column;
        column.backslash = backslash;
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

QStringList fieldTexts(const Fields& fields) {
    QStringList texts;
    texts.reserve(fields.size());
    for (const QStringView field : fields) {
        texts << field.toString();
    }
    return texts;
}

qsizetype lastUsedIndex(const ImportColumns& columns, qsizetype fieldCount) {
    return qMin(columns.size(), fieldCount) - 1;
}

QString LineInsert::statement() const {
    return head + row + QLatin1Char(';') + kCrLf;
}

QString insertHead(const QString& table, const ImportColumns& columns, qsizetype last) {
    QString head = QStringLiteral("INSERT into ") + table + QStringLiteral(" (");
    for (qsizetype j = 0; j <= last; ++j) {
        if (columns.at(j).role == ImportColumn::Role::Skipped) {
            continue;
        }
        head += columns.at(j).name;
        if (commaAfter(columns, j, last)) {
            head += QLatin1Char(',');
        }
    }
    return head + QStringLiteral(") VALUES ");
}

void appendInsertRow(QString& text, const ImportColumns& columns, const Fields& fields,
                     const QList<qint64>& keys, qsizetype last) {
    text += QLatin1Char('(');
    for (qsizetype j = 0; j <= last; ++j) {
        const ImportColumn& column = columns.at(j);
        if (column.role == ImportColumn::Role::Skipped) {
            continue;
        }
        if (column.role == ImportColumn::Role::Key) {
            text += QString::number(keys.at(j));
        } else {
            appendValueLiteral(text, fields.at(j), column.backslash);
        }
        if (commaAfter(columns, j, last)) {
            text += QLatin1Char(',');
        }
    }
    text += QLatin1Char(')');
}

QString jsonInsertStatement(const QString& table, const ImportColumns& columns, qsizetype last) {
    QString head = insertHead(table, columns, last);
    head.chop(QStringLiteral("VALUES ").size());
    QStringList values;
    for (qsizetype j = 0; j <= last; ++j) {
        if (columns.at(j).role != ImportColumn::Role::Skipped) {
            values << QStringLiteral("value->>%1").arg(values.size());
        }
    }
    return head + QStringLiteral("SELECT ") + values.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM json_each(?)");
}

void appendJsonRow(QString& json, const ImportColumns& columns, const Fields& fields,
                   const QList<qint64>& keys, qsizetype last) {
    json += QLatin1Char('[');
    bool first = true;
    for (qsizetype j = 0; j <= last; ++j) {
        const ImportColumn& column = columns.at(j);
        if (column.role == ImportColumn::Role::Skipped) {
            continue;
        }
        if (!first) {
            json += QLatin1Char(',');
        }
        first = false;
        if (column.role == ImportColumn::Role::Key) {
            json += QString::number(keys.at(j));
        } else {
            appendJsonText(json, fields.at(j));
        }
    }
    json += QLatin1Char(']');
}

void quoteValueFields(const ImportColumns& columns, QStringList& fields, qsizetype last) {
    for (qsizetype j = 0; j <= last; ++j) {
        if (columns.at(j).role == ImportColumn::Role::Value) {
            templates::QuoteSqlText(fields[j]);
        }
    }
}

void appendPaneEntry(QString& pane, const QString& head, const ImportColumns& columns,
                     const Fields& fields, const QList<qint64>& keys, qsizetype last) {
    pane += kCrLf;
    pane += head;
    appendInsertRow(pane, columns, fields, keys, last);
    pane += QLatin1Char(';');
    pane += kCrLf;
    pane += kCrLf;
    pane += kSkipName;
}

LineInsert lineInsert(const QString& table, const ImportColumns& columns, QStringList& fields,
                      const QList<qint64>& keys) {
    const qsizetype last = lastUsedIndex(columns, fields.size());
    LineInsert insert{insertHead(table, columns, last), {}};
    Fields views;
    for (const QString& field : std::as_const(fields)) {
        views.append(field);
    }
    appendInsertRow(insert.row, columns, views, keys, last);
    quoteValueFields(columns, fields, last);
    return insert;
}

QString refusedRecord(const QStringList& fields, qsizetype lastIndex, const QString& error) {
    if (fields.isEmpty()) {
        return {};
    }
    if (lastIndex < 1) {
        return fields.first();
    }
    const QChar tab(u'\t');
    return fields.at(0) + tab + fields.at(1) + tab + error;
}

std::optional<qint64> firstKeyAfter(const QVariant& greatest) {
    if (!greatest.isValid() || greatest.isNull()) {
        return 1;
    }
    const QString text = greatest.toString().trimmed();
    bool whole = false;
    const qint64 value = text.toLongLong(&whole);
    if (whole && value < std::numeric_limits<qint64>::max()) {
        return value + 1;
    }
    // A whole number kept in a floating-point column ("17.0").
    bool number = false;
    const double real = text.toDouble(&number);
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

void KeyCounter::spend(qsizetype lastIndex) {
    for (qsizetype j = 0; j <= lastIndex && j < columns_.size(); ++j) {
        if (columns_.at(j).role == ImportColumn::Role::Key) {
            ++keys_[j];
        }
    }
}

}  // namespace tabrix::transfer
