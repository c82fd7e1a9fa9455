#pragma once

#include <QString>
#include <QStringList>

namespace tabrix::db {
class Connection;
}

namespace tabrix::transfer {

// The parts of a table name as SQL writes it ("shop.people", `my db`.`t`, "Order Lines"),
// each without its quotes; nothing when the text is no such name.
QStringList writtenNameParts(const QString& written);

// Whether the DBMS undoes the whole of a statement it refuses when it writes into that table
// (named as SQL writes it), so that the rows of many lines may go as one statement. SQLite
// and PostgreSQL do; MySQL and MariaDB do where the table's engine has transactions (InnoDB),
// not where it keeps the rows before a refused one (MyISAM). Where it cannot be told, no.
bool refusedStatementsLeaveNothing(const db::Connection& connection, const QString& table);

// Whether a statement's count of rows tells how many rows it kept in that table: not in a
// SQLite view, whose INSTEAD OF triggers write rows that SQLite does not count.
bool rowCountsTellWhatIsKept(const db::Connection& connection, const QString& table);

}  // namespace tabrix::transfer
