#include "db/servertext.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

#include <sql.h>
#include <sqlext.h>

namespace tabrix::db {

namespace {

// The text after the blanks and comments that start it.
QStringView afterLeadingComments(QStringView text) {
    for (;;) {
        while (!text.isEmpty() && text.front().isSpace()) {
            text = text.mid(1);
        }
        if (text.startsWith(u"--")) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'));
            text = end < 0 ? QStringView() : text.mid(end + 1);
        } else if (text.startsWith(u"/*")) {
            const qsizetype end = text.indexOf(u"*/");
            text = end < 0 ? QStringView() : text.mid(end + 2);
        } else {
            return text;
        }
    }
}

// A WITH that changes data may only stand at the top of a statement.
bool changesData(QStringView sql) {
    static const QRegularExpression kChange(QStringLiteral("\\b(insert|update|delete|merge)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return kChange.match(sql).hasMatch();
}

bool isQuery(QStringView sql) {
    const QStringView text = afterLeadingComments(sql);
    qsizetype wordEnd = 0;
    while (wordEnd < text.size() && text.at(wordEnd).isLetter()) {
        ++wordEnd;
    }
    const QString word = text.left(wordEnd).toString().toLower();
    if (word == QLatin1String("with")) {
        return !changesData(text);
    }
    return word == QLatin1String("select") || word == QLatin1String("values") ||
           word == QLatin1String("table");
}

// The query without the blanks and semicolons that end it, which a subquery cannot hold.
QStringView withoutTrailingSemicolons(QStringView sql) {
    while (!sql.isEmpty() && (sql.back().isSpace() || sql.back() == QLatin1Char(';'))) {
        sql.chop(1);
    }
    return sql;
}

}  // namespace

bool isConvertedDateColumn(const Column& column) {
    switch (column.sqlType) {
        case SQL_TYPE_DATE:
        case SQL_DATE:
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIMESTAMP:
            return true;
        default:
            return false;
    }
}

std::optional<QString> withDatesAsServerText(const QString& sql, const Columns& columns) {
    if (std::none_of(columns.begin(), columns.end(), isConvertedDateColumn) || !isQuery(sql)) {
        return std::nullopt;
    }
    QStringList selected;
    QStringList names;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString name = QStringLiteral("\"c%1\"").arg(i + 1);
        names << name;
        selected << (isConvertedDateColumn(columns.at(i)) ? name + QStringLiteral("::text") : name);
    }
    // The query stands on lines of its own, so that a comment at its end ends there.
    return QStringLiteral("select ") + selected.join(QStringLiteral(", ")) +
           QStringLiteral(" from (\n") + withoutTrailingSemicolons(sql).toString() +
           QStringLiteral("\n) as q(") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}  // namespace tabrix::db
