#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "browser/identifiers.h"

namespace tabrix::db {
class RowSet;
}

namespace tabrix::browser {

inline constexpr int kTypeTable = 1;
inline constexpr int kTypeView = 5;

struct CatalogEntry {
    QString name;
    int type = kTypeTable;  // 1 table, 5 view or saved query
    // For a table outside the default schema the name is schema and name, quoted where
    // needed, and statements write it as it stands.
    bool qualified = false;
};

// The filter of the object-type entry, by its first character: "T", "Q", "B".
QString filterText(const QString& objectTypeEntry);
// The catalogue query of connection kinds 0 (Access) and 2 (SQL Server).
QString catalogQuery(int kind, const QString& filter);
// What the table list says it read for any other DBMS.
QString standardCatalogueNote();

// MSysObjects rows (Name, Type, Flags) filtered and sorted as the Access catalogue query
// would give them, for drivers that cannot run that query.
QList<CatalogEntry> accessCatalogue(const db::RowSet& rows, const QString& objectTypeEntry);
// The tables and views of the driver's standard catalogue (SQLTables rows), without the
// DBMS's own system tables, filtered by the object-type entry and sorted by name. Only those
// of the current catalogue (the connected database) are listed; without one (a MySQL login
// that chose no database) every database's tables are, each with its database. Those of
// another schema than the default one carry their schema.
QList<CatalogEntry> standardCatalogue(const db::RowSet& rows, const QString& objectTypeEntry,
                                      const QString& currentCatalog, const QString& defaultSchema,
                                      const IdentifierStyle& style);
// The entries but Access's own system tables (MSys...), some of which its catalogue gives
// flags that do not mark them as such (MSysModules, MSysIMEXSpecs: 2).
QList<CatalogEntry> withoutAccessSystemObjects(const QList<CatalogEntry>& entries);
// Catalogue rows read by the columns "Name" and "Type", in the order given; nothing when the
// rows lack either column.
std::optional<QList<CatalogEntry>> namedCatalogue(const db::RowSet& rows);

}  // namespace tabrix::browser
