/*
 * Builds the text of one INSERT statement per grid row for a chosen target connection. Column
 * names go through browser::sqlName in the target's identifier style. Each value goes through
 * FormatSqlValue for its column's ADO type. Values written as NULL because the DBMS has no literal
 * for them are counted and reported to the caller. writtenAsNullStatus turns that count into the
 * status line.
 */
#include "templates/insertsql.h"

#include "templates/valueliterals.h"

namespace tabrix::templates {

// For example, 3 gives "3 values written as NULL: …" with the fixed reason after the colon.
QString writtenAsNullStatus(int count) {
    return QString::number(count) +
           QStringLiteral(
               " values written as NULL: the database has no literal for NaN or "
               "infinity");
}

BuiltText InsertSqlText(const InsertTarget& target, const GridColumns& columns,
                        const QList<QVariantList>& rows, const QString& gridQuery,
                        int* writtenAsNull) {
    BuiltText built;
    // Rows can only be paired with columns when a query filled the grid, so this check applies
    // only then; an empty row list passes.
    if (!gridQuery.isEmpty() && columns.isEmpty() && !rows.isEmpty()) {
        built.failure = {kSubscriptOutOfRange,
                         QStringLiteral("Subscript out of range: the grid has no columns.")};
        return built;
    }
    QStringList names;
    for (const GridColumn& column : columns) {
        names << browser::sqlName(column.name, target.names);
    }
    const QString columnList = gridQuery.isEmpty() ? QString() : names.join(QLatin1Char(','));
    int lostToNull = 0;
    for (const QVariantList& row : rows) {
        QStringList values;
        if (!gridQuery.isEmpty()) {
            for (qsizetype i = 0; i < columns.size(); ++i) {
                bool lost = false;
                // Column i of the row takes column i's type; a row shorter than the column list
                // gives an invalid QVariant there, which becomes NULL.
                const BuiltText literal = FormatSqlValue(row.value(i), columns.at(i).adoType,
                                                         target.dbms, &lost, target.backslash);
                // The returned text keeps the statements of the earlier rows, and *writtenAsNull
                // is left unset.
                if (!literal.ok()) {
                    built.failure = literal.failure;
                    built.failure->description +=
                        QStringLiteral(" (column \"") + columns.at(i).name + QStringLiteral("\")");
                    return built;
                }
                values << literal.text;
                lostToNull += lost ? 1 : 0;
            }
        }
        // For example, with table T, columns A and B, and the row (1, 'a'), this builds a line
        // break, " Insert into  T(A,B)", a line break, "Values (1,'a')", then ")", a line break
        // and the separator.
        built.text += kCrLf + QStringLiteral(" Insert into  ") + target.table + QLatin1Char('(') +
                      columnList + QLatin1Char(')') + kCrLf;
        if (!gridQuery.isEmpty()) {
            built.text += QStringLiteral("Values (") + values.join(QLatin1Char(','));
        }
        built.text += QLatin1Char(')') + kCrLf + target.separator;
    }
    // Reached only when every row was written, so the count covers the whole text.
    if (writtenAsNull != nullptr) {
        *writtenAsNull = lostToNull;
    }
    return built;
}

}  // namespace tabrix::templates
