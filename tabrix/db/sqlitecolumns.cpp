/*
 * Rebuilds a SQLite query's columns from what SQLite reports. It prepares the query through
 * Statement to get the driver's description, labels and base tables, then reads the declared
 * columns of each distinct base table with declaredColumnsQuery. When a driver name may have been
 * shortened, it creates a view over the query and reads the full names from it, letting
 * namesFromView reconcile the two lists. Each column then takes the declared type of the
 * same-named column in its base table. textRows and runs execute on handles of their own, after
 * the prepared Statement has gone out of scope.
 */
#include "db/sqlitecolumns.h"

#include <QMap>

#include "db/adotypes.h"
#include "db/connection.h"
#include "db/sqliteresult.h"
#include "db/statement.h"

namespace tabrix::db::detail {

namespace {

// The rows of a query of short texts (names, types), read plainly; none when it fails.
QList<QStringList> textRows(const Connection& connection, const QString& sql) {
    const OdbcHandle statement =
        OdbcHandle::allocate(SQL_HANDLE_STMT, connection.handle(), nullptr);
    QByteArray text = toSqlText(sql);
    SQLSMALLINT columns = 0;
    QList<QStringList> rows;
    if (!statement ||
        !SQL_SUCCEEDED(
            SQLExecDirect(statement.get(), sqlChars(text), static_cast<SQLINTEGER>(text.size()))) ||
        !SQL_SUCCEEDED(SQLNumResultCols(statement.get(), &columns))) {
        return rows;
    }
    // Values are read into 1024 bytes, so a longer one is cut to 1023 bytes by the qMin below. A
    // NULL and an empty value both become "".
    QByteArray value(1024, '\0');
    while (SQL_SUCCEEDED(SQLFetch(statement.get()))) {
        QStringList row;
        for (SQLUSMALLINT column = 1; column <= columns; ++column) {
            SQLLEN length = 0;
            const bool read =
                SQL_SUCCEEDED(SQLGetData(statement.get(), column, SQL_C_CHAR, value.data(),
                                         static_cast<SQLLEN>(value.size()), &length));
            row << (read && length > 0
                        ? fromSqlText(sqlChars(value), qMin<qsizetype>(length, value.size() - 1))
                        : QString());
        }
        rows << row;
    }
    return rows;
}

bool runs(const Connection& connection, const QString& sql) {
    const OdbcHandle statement =
        OdbcHandle::allocate(SQL_HANDLE_STMT, connection.handle(), nullptr);
    QByteArray text = toSqlText(sql);
    return statement && SQL_SUCCEEDED(SQLExecDirect(statement.get(), sqlChars(text),
                                                    static_cast<SQLINTEGER>(text.size())));
}

struct DeclaredColumn {
    QString name;
    QString type;
};

}  // namespace

std::optional<Columns> sqliteResultColumns(const Connection& connection, const QString& sql) {
    Columns columns;
    QStringList labels;
    QStringList tables;  // by column: the table it comes from, "" for a computed one
    {
        Statement described(connection);
        if (!described.prepare(sql) || !described.hasColumns()) {
            return std::nullopt;
        }
        columns = described.describeColumns();
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const auto index = static_cast<SQLUSMALLINT>(i + 1);
            labels << described.columnText(index, SQL_DESC_LABEL);
            tables << described.columnText(index, SQL_DESC_BASE_TABLE_NAME);
        }
    }
    QStringList distinct;
    for (const QString& table : tables) {
        if (!table.isEmpty() && !distinct.contains(table)) {
            distinct << table;
        }
    }
    QMap<QString, QList<DeclaredColumn>> declared;
    bool dotted = false;
    if (!distinct.isEmpty()) {
        for (const QStringList& row : textRows(connection, declaredColumnsQuery(distinct))) {
            // The query's first column gives the position of the table in distinct; a position
            // that is not in distinct yields "".
            const QString table = distinct.value(row.value(0).toInt());
            declared[table] << DeclaredColumn{row.value(1), row.value(2)};
            // If any declared name holds a dot, the names may have been shortened even when every
            // label matches.
            dotted = dotted || row.value(1).contains(QLatin1Char('.'));
        }
    }
    // The driver shortens only names holding a dot: an expression's or an alias's (whose label
    // may show it whole), or a column's of a table that has such names.
    bool mayBeShortened = dotted;
    // A label that differs from the driver's name shows the name was shortened.
    for (qsizetype i = 0; i < columns.size() && !mayBeShortened; ++i) {
        mayBeShortened = labels.at(i) != columns.at(i).name;
    }
    if (mayBeShortened) {
        QStringList driverNames;
        for (const Column& column : columns) {
            driverNames << column.name;
        }
        QStringList viewNames;
        // Removes any view left from before; its result is ignored.
        runs(connection, dropNamesViewStatement());
        // If the view cannot be made, viewNames stays empty and namesFromView works from the
        // driver's names alone.
        if (runs(connection, namesViewStatement(sql))) {
            for (const QStringList& row : textRows(connection, namesViewColumnsStatement())) {
                viewNames << row.value(0);
            }
            runs(connection, dropNamesViewStatement());
        }
        const QStringList names = namesFromView(driverNames, viewNames);
        for (qsizetype i = 0; i < columns.size(); ++i) {
            columns[i].name = names.at(i);
        }
    }
    for (qsizetype i = 0; i < columns.size(); ++i) {
        Column& column = columns[i];
        // The type is cleared first, so a computed column (table "", which declared holds no entry
        // for) and a name found in no catalogue end up with "".
        column.typeName.clear();
        for (const DeclaredColumn& candidate : declared.value(tables.at(i))) {
            if (candidate.name == column.name) {
                column.typeName = candidate.type;
                // SQLite keeps a value of a column declared without a type as it was given.
                if (candidate.type.isEmpty()) {
                    column.adoType = AdoType::Variant;
                }
                break;
            }
        }
    }
    return columns;
}

}  // namespace tabrix::db::detail
