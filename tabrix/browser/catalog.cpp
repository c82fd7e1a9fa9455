/*
 * Turns catalogue rows read from a database into the table list's entries. For Access and SQL
 * Server, the list comes from queries built by filterText and catalogQuery. accessCatalogue and
 * standardCatalogue rebuild the list from rows the driver gives: they apply the object-type entry
 * through admits, drop system objects and sort with one case-insensitive C-locale collator.
 * namedCatalogue reads a query's own rows as they come.
 */
#include "browser/catalog.h"

#include <QCollator>
#include <QStringList>

#include <algorithm>

#include "db/rowset.h"

namespace tabrix::browser {

namespace {

// Matches ignoring case and returns the first such column, or -1.
int columnNamed(const db::RowSet& rows, const QString& name) {
    for (int column = 0; column < rows.columnCount(); ++column) {
        if (rows.columns().at(column).name.compare(name, Qt::CaseInsensitive) == 0) {
            return column;
        }
    }
    return -1;
}

// Which types the object-type entry admits; none for an entry that is not one of the three.
bool admits(const QString& objectTypeEntry, int type) {
    // An empty entry gives the null character, which matches none of the three.
    const QChar first = objectTypeEntry.isEmpty() ? QChar() : objectTypeEntry.at(0);
    if (first == QLatin1Char('T')) {
        return type == kTypeTable;
    }
    if (first == QLatin1Char('Q')) {
        return type == kTypeView;
    }
    if (first == QLatin1Char('B')) {
        return type == kTypeTable || type == kTypeView;
    }
    return false;
}

// The C locale makes the order the same whatever the user's locale.
QCollator nameCollator() {
    QCollator collator{QLocale::c()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// The sort is stable, so names that differ only in case, such as Orders and ORDERS, keep the order
// they came in.
void sortByName(QList<CatalogEntry>& entries) {
    const QCollator collator = nameCollator();
    std::stable_sort(entries.begin(), entries.end(),
                     [&collator](const CatalogEntry& a, const CatalogEntry& b) {
                         return collator.compare(a.name, b.name) < 0;
                     });
}

// The name prefix is compared ignoring case, while schema names are compared exactly, which is why
// both spellings of information_schema are listed.
bool isSystemObject(const QString& name, const QString& schema) {
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
           schema == QLatin1String("pg_catalog") || schema == QLatin1String("information_schema") ||
           schema == QLatin1String("INFORMATION_SCHEMA") || schema == QLatin1String("sys");
}

// MySQL's and MariaDB's own databases, which a login without a database would list.
bool isSystemDatabase(const QString& catalog) {
    static const QStringList kDatabases = {QStringLiteral("information_schema"),
                                           QStringLiteral("performance_schema"),
                                           QStringLiteral("mysql"), QStringLiteral("sys")};
    return kDatabases.contains(catalog, Qt::CaseInsensitive);
}

}  // namespace

// The numbers are kTypeTable and kTypeView, the same choice that admits makes. Any other entry
// gives an empty filter.
QString filterText(const QString& objectTypeEntry) {
    const QChar first = objectTypeEntry.isEmpty() ? QChar() : objectTypeEntry.at(0);
    if (first == QLatin1Char('T')) {
        return QStringLiteral("Type = 1");
    }
    if (first == QLatin1Char('Q')) {
        return QStringLiteral("Type = 5");
    }
    if (first == QLatin1Char('B')) {
        return QStringLiteral("(Type = 1 Or TYpe =5)");
    }
    return {};
}

QString catalogQuery(int kind, const QString& filter) {
    // Kind 2 reads sysobjects and ignores the filter. Every other kind reads MSysObjects, with the
    // filter placed after "and".
    if (kind == 2) {
        return QStringLiteral(" SELECT [Name],case xtype when 'U' then 1 else 5 end  as [type] ") +
               QStringLiteral(
                   " FROM sysobjects  t where xtype='u' or xtype ='v' and uid =1 order "
                   "by name ");
    }
    return QStringLiteral("Select [Name],type From MSysObjects Where Flags >= 0 and ") + filter +
           QStringLiteral(" Order by [Name]");
}

QString standardCatalogueNote() {
    return QStringLiteral("Tables and views from the driver's catalogue (SQLTables)");
}

// Keeps rows whose Flags are not negative and whose type the entry admits, as the Access query's
// where clause does. The name sort happens before the MSys names are dropped.
QList<CatalogEntry> accessCatalogue(const db::RowSet& rows, const QString& objectTypeEntry) {
    const int nameColumn = columnNamed(rows, QStringLiteral("Name"));
    const int typeColumn = columnNamed(rows, QStringLiteral("Type"));
    const int flagsColumn = columnNamed(rows, QStringLiteral("Flags"));
    QList<CatalogEntry> entries;
    if (nameColumn < 0 || typeColumn < 0 || flagsColumn < 0) {
        return entries;
    }
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        const int type = rows.value(row, typeColumn).toInt();
        if (rows.value(row, flagsColumn).toLongLong() >= 0 && admits(objectTypeEntry, type)) {
            entries << CatalogEntry{rows.value(row, nameColumn).toString(), type};
        }
    }
    sortByName(entries);
    return withoutAccessSystemObjects(entries);
}

// The MSys prefix is compared ignoring case.
QList<CatalogEntry> withoutAccessSystemObjects(const QList<CatalogEntry>& entries) {
    QList<CatalogEntry> kept;
    for (const CatalogEntry& entry : entries) {
        if (!entry.name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive)) {
            kept << entry;
        }
    }
    return kept;
}

// Reads the columns by position, in SQLTables' order: catalogue, schema, name, table type.
QList<CatalogEntry> standardCatalogue(const db::RowSet& rows, const QString& objectTypeEntry,
                                      const QString& currentCatalog, const QString& defaultSchema,
                                      const IdentifierStyle& style) {
    QList<CatalogEntry> entries;
    // Those of other schemas follow, by schema and name; each keeps its name unquoted to sort.
    QList<std::pair<QString, CatalogEntry>> elsewhere;
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        const QString catalog = rows.value(row, 0).toString();
        QString schema = rows.value(row, 1).toString();
        // A row without a catalogue is kept. When a catalogue is current, rows of any other
        // catalogue are skipped.
        if (!catalog.isEmpty() && !currentCatalog.isEmpty() && catalog != currentCatalog) {
            continue;
        }
        // Example: a MySQL login without a database gives the row (shop, "", orders, TABLE). shop
        // is not a system database, so it becomes the schema and, unless it is the default schema,
        // the entry carries the qualified name built from shop and orders.
        if (!catalog.isEmpty() && currentCatalog.isEmpty() && schema.isEmpty()) {
            // No database is current: the database stands where a schema would.
            if (isSystemDatabase(catalog)) {
                continue;
            }
            schema = catalog;
        }
        const QString name = rows.value(row, 2).toString();
        const QString tableType = rows.value(row, 3).toString();
        // Other table types, such as system tables or synonyms, give 0 and are skipped.
        const int type = tableType == QLatin1String("TABLE")  ? kTypeTable
                         : tableType == QLatin1String("VIEW") ? kTypeView
                                                              : 0;
        if (type == 0 || isSystemObject(name, schema) || !admits(objectTypeEntry, type)) {
            continue;
        }
        // An empty default schema leaves only rows without a schema unqualified.
        if (schema.isEmpty() || schema == defaultSchema) {
            entries << CatalogEntry{name, type, false};
        } else {
            // Sorting on the unquoted text keeps the quotes that qualifiedSqlName may add from
            // moving an entry.
            elsewhere.append({schema + QChar(0) + name,
                              CatalogEntry{qualifiedSqlName(schema, name, style), type, true}});
        }
    }
    sortByName(entries);
    const QCollator collator = nameCollator();
    std::stable_sort(elsewhere.begin(), elsewhere.end(), [&collator](const auto& a, const auto& b) {
        return collator.compare(a.first, b.first) < 0;
    });
    // Entries of the default schema come first, followed by the others in key order.
    for (const auto& [key, entry] : elsewhere) {
        entries << entry;
    }
    return entries;
}

// Neither filters nor sorts. Returning nullopt for missing columns sets that case apart from an
// empty result.
std::optional<QList<CatalogEntry>> namedCatalogue(const db::RowSet& rows) {
    const int nameColumn = columnNamed(rows, QStringLiteral("Name"));
    const int typeColumn = columnNamed(rows, QStringLiteral("Type"));
    if (nameColumn < 0 || typeColumn < 0) {
        return std::nullopt;
    }
    QList<CatalogEntry> entries;
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        entries << CatalogEntry{rows.value(row, nameColumn).toString(),
                                rows.value(row, typeColumn).toInt()};
    }
    return entries;
}

}  // namespace tabrix::browser
