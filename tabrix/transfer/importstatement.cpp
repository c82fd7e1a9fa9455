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

QString valueLiteral(QString& field) {
    QString value = templates::QuoteSqlText(field);
    value.replace(QLatin1Char('~'), kCrLf);
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

}  // namespace

ImportColumns importColumns(const QStringList& names, const browser::IdentifierStyle& style) {
    ImportColumns columns;
    columns.reserve(names.size());
    for (const QString& name : names) {
        ImportColumn column;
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

QStringList splitFields(const QString& line) {
    if (line.isEmpty()) {
        return {};
    }
    return line.split(QLatin1Char(','));
}

qsizetype lastUsedIndex(const ImportColumns& columns, const QStringList& fields) {
    return qMin(columns.size(), fields.size()) - 1;
}

QString LineInsert::statement() const {
    return head + row + QLatin1Char(';') + kCrLf;
}

void LineInsert::appendPaneEntry(QString& pane) const {
    pane += kCrLf;
    pane += head;
    pane += row;
    pane += QLatin1Char(';');
    pane += kCrLf;
    pane += kCrLf;
    pane += kSkipName;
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

QString insertRow(const ImportColumns& columns, QStringList& fields, const QList<qint64>& keys,
                  qsizetype last) {
    QString row = QStringLiteral("(");
    for (qsizetype j = 0; j <= last; ++j) {
        const ImportColumn& column = columns.at(j);
        if (column.role == ImportColumn::Role::Skipped) {
            continue;
        }
        row += column.role == ImportColumn::Role::Key ? QString::number(keys.at(j))
                                                      : valueLiteral(fields[j]);
        if (commaAfter(columns, j, last)) {
            row += QLatin1Char(',');
        }
    }
    return row + QLatin1Char(')');
}

LineInsert lineInsert(const QString& table, const ImportColumns& columns, QStringList& fields,
                      const QList<qint64>& keys) {
    const qsizetype last = lastUsedIndex(columns, fields);
    return {insertHead(table, columns, last), insertRow(columns, fields, keys, last)};
}

QString multiRowInsert(const QString& head, const QStringList& rows) {
    qsizetype size = head.size() + 1;
    for (const QString& row : rows) {
        size += row.size() + 1;
    }
    QString statement;
    statement.reserve(size);
    statement += head;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            statement += QLatin1Char(',');
        }
        statement += rows.at(i);
    }
    statement += QLatin1Char(';');
    return statement;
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
