#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

#include "db/dbms.h"

namespace tabrix::browser {

// Words in upper case that a DBMS reads as its own, so that a name spelled so is quoted.
using ReservedWords = std::shared_ptr<const QSet<QString>>;

// The words a DBMS reserves: the SQL standard's reserved words and those of the common SQL
// dialects (TOP, LIMIT, INDEX...), SQLite's keywords for SQLite, whose driver reports only a
// few, and the words the connection's driver and server report (`keywords`: SQL_KEYWORDS,
// PostgreSQL's pg_get_keywords()), in any case. Made once for each DBMS and list.
ReservedWords reservedWords(db::Dbms dbms, const QStringList& keywords);
// Whether the name, in any case, is one of the words.
bool isReserved(const QString& name, const ReservedWords& words);

}  // namespace tabrix::browser
