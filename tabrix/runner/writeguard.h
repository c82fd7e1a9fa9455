#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tabrix::runner {

// What the text of a run's statements tells of what they write, read before the run starts.
// A statement may hold several, separated by ";": each counts.

// A DELETE or UPDATE that reaches every row of its table: it has no WHERE clause, nor a
// LIMIT or TOP that keeps it to some rows.
struct UnfilteredWrite {
    bool deletes = false;  // a DELETE, else an UPDATE
    QString table;         // as the statement writes it

    bool operator==(const UnfilteredWrite&) const = default;
};

// The writes to every row of a table that the statements hold, in the order they come,
// each table and verb once.
QList<UnfilteredWrite> unfilteredWrites(const QStringList& statements);
// The question asked before they run: "Delete every row of Customers in shop on 127.0.0.1?",
// "Delete every row of A and update every row of B in shop.db?".
QString unfilteredWriteQuestion(const QList<UnfilteredWrite>& writes, const QString& database);

// Whether a statement may write, as far as its text tells: everything may but a query (a
// SELECT without INTO, a WITH whose statements only read, SHOW, DESCRIBE, EXPLAIN without
// ANALYZE, VALUES, TABLE, a PRAGMA that only reads) and transaction control. A function a
// query calls may still write; the text cannot tell.
bool mayWrite(const QString& statement);
// The first of the statements that may write; nothing when every one only reads.
std::optional<QString> firstWritingStatement(const QStringList& statements);
// Why a run on a read-only database was refused, naming the statement that may write.
QString readOnlyRefusal(const QString& statement, const QString& database);
// Why a command that writes changed nothing on a read-only database.
QString readOnlyCommandMessage(const QString& database, const QString& command);

}  // namespace tabrix::runner
