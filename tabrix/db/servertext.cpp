#include "db/servertext.h"

#include "db/querytext.h"

#include <QStringList>

#include <algorithm>

#include <sql.h>
#include <sqlext.h>

namespace tabrix::db {

namespace {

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
        // It writes a uuid in upper case; the server's text is in lower case.
        case SQL_GUID:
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
