#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

#include "browser/identifiers.h"
#include "platform/completionlist.h"
#include "runner/sqltext.h"

namespace tabrix::db {
class Canceller;
class Connection;
}  // namespace tabrix::db

namespace tabrix::runner {

// A table or view as completion offers it.
struct CompletionTable {
    // As the table list writes it: the bare name, or for one outside the default schema,
    // schema and name as SQL writes them.
    QString name;
    bool qualified = false;
    QStringList columns;
};

// What completion knows of a database: its tables and views with their columns, and the
// keywords of its DBMS.
class CompletionCatalog {
public:
    CompletionCatalog(QList<CompletionTable> tables, QStringList keywords);

    const QList<CompletionTable>& tables() const { return tables_; }
    const QStringList& keywords() const { return keywords_; }
    // The table or view of that name in any letter case, as the table list writes it; null
    // when there is none.
    const CompletionTable* find(const QString& name) const;

private:
    QList<CompletionTable> tables_;
    QStringList keywords_;
    QHash<QString, qsizetype> byName_;  // lower-case name -> index
};

// Reads the catalogue of the open connection: its tables and views (as the table list shows
// them) and their columns, through the driver's catalogue functions. Null when the tables
// cannot be read; a driver that cannot list columns leaves them empty.
std::shared_ptr<const CompletionCatalog> readCompletionCatalog(
    const db::Connection& connection, int kind, const std::shared_ptr<db::Canceller>& canceller);

// The SQL keywords completion offers for a DBMS, and those the driver names (SQL_KEYWORDS).
QStringList completionKeywords(const QString& driverKeywords);

// The completions for the caret between `before` and `after` (the text around it, of any
// length): after FROM, JOIN, INTO, UPDATE or TABLE the tables and views; after "alias." or
// "table." that table's columns; elsewhere the columns of the tables the statement names,
// the tables and the keywords; each beginning with the word typed, in any letter case, and
// quoted as the DBMS needs. Nothing inside a literal or a comment. Without a catalogue only
// the keywords are offered.
platform::CompletionList completionsAt(const CompletionCatalog* catalog, QStringView before,
                                       QStringView after, const SqlReading& reading,
                                       const browser::IdentifierStyle& style);

}  // namespace tabrix::runner
