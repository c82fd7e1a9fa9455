#include "db/servertext.h"

#include "db/adotypes.h"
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

QString serverCastOf(const Column& column) {
    switch (column.sqlType) {
        case SQL_TYPE_DATE:
        case SQL_DATE:
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIMESTAMP:
        case SQL_GUID:
            return QStringLiteral("::text");
        default:
            if (column.adoType == AdoType::Currency) {
                return QStringLiteral("::numeric");
            }
            return column.typeName == QLatin1String("uuid") ? QStringLiteral("::text") : QString();
    }
}

std::optional<QString> withServerValues(const QString& sql, const Columns& columns) {
    const bool needed = std::any_of(columns.begin(), columns.end(), [](const Column& column) {
        return !serverCastOf(column).isEmpty();
    });
    if (!needed || !isQuery(sql)) {
        return std::nullopt;
    }
    QStringList selected;
    QStringList names;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString name = QStringLiteral("\"c%1\"").arg(i + 1);
        names << name;
        selected << name + serverCastOf(columns.at(i));
    }
    // The query stands on lines of its own, so that a comment at its end ends there.
    return QStringLiteral("select ") + selected.join(QStringLiteral(", ")) +
           QStringLiteral(" from (\n") + withoutTrailingSemicolons(sql).toString() +
           QStringLiteral("\n) as q(") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}  // namespace tabrix::db
