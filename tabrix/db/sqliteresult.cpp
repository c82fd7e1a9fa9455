/*
 * Builds the SQL texts that make SQLite report what its ODBC driver's text of a result loses. Each
 * rewrite wraps the query in a common table expression q whose columns are renamed c1, c2 and so
 * on, so the outer select can name them by position whatever the query called them. exactQuery,
 * lengthsQuery and realsQuery differ only in what they select from q. The three view statements
 * share one name, so the view must exist before its columns are read and must be dropped before it
 * can be made again; namesFromView then matches the view's names to the driver's by position.
 */
#include "db/sqliteresult.h"

#include <QRegularExpression>

namespace tabrix::db {

namespace {

constexpr auto kNamesView = "tabrix_result_names";

// Trims only the end: "select 1; \n" becomes "select 1", while a semicolon inside the text stays.
// A closing semicolon would end the statement inside the parentheses of overQuery or inside the
// view.
QString withoutTrailingSemicolons(QString sql) {
    while (!sql.isEmpty() && (sql.back().isSpace() || sql.back() == QLatin1Char(';'))) {
        sql.chop(1);
    }
    return sql;
}

// One-based: index 0 gives "c1".
QString columnName(int index) {
    return QStringLiteral("c%1").arg(index + 1);
}

// "with q(c1, c2) as (\n<query>\n) select " ...: the query stands on lines of its own, so that
// a comment at its end ends there.
QString overQuery(const QString& sql, int columnCount) {
    QStringList names;
    for (int i = 0; i < columnCount; ++i) {
        names << columnName(i);
    }
    return QStringLiteral("with q(") + names.join(QStringLiteral(", ")) +
           QStringLiteral(") as (\n") + withoutTrailingSemicolons(sql) +
           QStringLiteral("\n) select ");
}

// Doubles each single quote and adds the outer ones, so that a'b becomes 'a''b' and a table name
// cannot end the literal early.
QString quotedText(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace

bool holdsAnyStorageClass(const Column& column) {
    // SQLite's rules of a declared type's affinity, in their order.
    const auto holds = [&column](const char* word) {
        return column.typeName.contains(QLatin1String(word), Qt::CaseInsensitive);
    };
    // These are checked before BLOB, in the same order SQLite uses: a declared type "BLOBINT"
    // contains INT and gives false. Any type matched by none of the words, such as REAL or
    // NUMERIC, also gives false below.
    if (holds("INT") || holds("CHAR") || holds("CLOB") || holds("TEXT")) {
        return false;
    }
    return column.typeName.isEmpty() || holds("BLOB");
}

QString exactQuery(const QString& sql, int columnCount) {
    QStringList values;
    for (int i = 0; i < columnCount; ++i) {
        // 20 digits after the point: SQLite's own shorter texts of a REAL do not always read
        // back as the same double.
        values << QStringLiteral(
                      "case typeof(%1) when 'integer' then 'i' || %1"
                      " when 'real' then 'r' || printf('%!.20e', %1)"
                      " when 'text' then 't' || hex(%1)"
                      " when 'blob' then 'b' || hex(%1) end")
                      .arg(columnName(i));
    }
    return overQuery(sql, columnCount) + values.join(QStringLiteral(", ")) +
           QStringLiteral(" from q");
}

QString lengthsQuery(const QString& sql, int columnCount, const QList<int>& columns) {
    QStringList sums;
    for (const int column : columns) {
        // A text as a BLOB is its bytes, the length of a BLOB their count.
        sums << QStringLiteral("sum(length(cast(%1 as blob)))").arg(columnName(column));
    }
    // Result column i+1 sums the values of columns[i], so results follow the list's order, not the
    // query's column numbers.
    return overQuery(sql, columnCount) + sums.join(QStringLiteral(", ")) +
           QStringLiteral(" from q");
}

// The c-names still cover all columnCount columns of the query, because q must name every column
// even though only those listed are selected.
QString realsQuery(const QString& sql, int columnCount, const QList<int>& columns) {
    QStringList reals;
    for (const int column : columns) {
        reals << QStringLiteral("case typeof(%1) when 'real' then printf('%!.20e', %1) end")
                     .arg(columnName(column));
    }
    return overQuery(sql, columnCount) + reals.join(QStringLiteral(", ")) +
           QStringLiteral(" from q");
}

// Keeps what follows the last dot: "a.b.c" gives "c". A name with no dot has lastIndexOf -1 and is
// returned whole.
QString shortenedName(const QString& name) {
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

QString namesViewStatement(const QString& sql) {
    return QStringLiteral("create temp view %1 as\n").arg(QLatin1String(kNamesView)) +
           withoutTrailingSemicolons(sql) + QLatin1Char('\n');
}

QString namesViewColumnsStatement() {
    // Ordered by cid, the column's position in the view, so the names line up with the result's
    // columns by index.
    return QStringLiteral("select name from temp.pragma_table_info('%1') order by cid")
        .arg(QLatin1String(kNamesView));
}

QString dropNamesViewStatement() {
    return QStringLiteral("drop view if exists temp.%1").arg(QLatin1String(kNamesView));
}

QStringList namesFromView(const QStringList& driverNames, const QStringList& viewNames) {
    static const QRegularExpression kSuffix(QStringLiteral(":\\d+$"));
    QStringList names = driverNames;
    // When the counts differ, names cannot be paired by position, so the driver's names stand.
    if (viewNames.size() != driverNames.size()) {
        return names;
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString viewName = viewNames.at(i);
        // Example: the driver gives "b" and the view "a.b:1". "b:1" differs from "b", so the
        // suffix goes, and "a.b" shortens to "b", which matches. The result is "a.b".
        if (shortenedName(viewName) != names.at(i)) {
            viewName.remove(kSuffix);
        }
        if (shortenedName(viewName) == names.at(i)) {
            names[i] = viewName;
        }
    }
    return names;
}

QString declaredColumnsQuery(const QStringList& tables) {
    QStringList queries;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        queries << QStringLiteral("select %1, name, type from pragma_table_info(%2)")
                       .arg(i)
                       .arg(quotedText(tables.at(i)));
    }
    return queries.join(QStringLiteral(" union all "));
}

}  // namespace tabrix::db
