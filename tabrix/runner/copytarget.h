#pragma once

#include <QString>

#include <memory>

#include "db/dberror.h"

namespace tabrix::db {
class Connection;
class RowSet;
}  // namespace tabrix::db

namespace tabrix::runner {

// What a file picked as a copy's target is: a SQLite database (or a file not made yet, or an
// empty one, which SQLite takes for an empty database), an Access file, or anything else.
enum class CopyTargetKind { Sqlite, Access, Other };
CopyTargetKind copyTargetKind(const QString& path);
// Whether the two paths name one file: the same device and inode, so that a hard link or a
// path through a symbolic link counts as the file it names.
bool isSameFile(const QString& one, const QString& other);

// A SQLite database opened read-write through the SQLite driver, that takes copies of tables.
class CopyTarget {
public:
    enum class Outcome { Copied, OtherColumns, Failed };

    // Makes the file when it does not exist yet. Null, with *error set, when it cannot be
    // opened.
    static std::unique_ptr<CopyTarget> open(const QString& path, db::DbError* error);
    ~CopyTarget();
    CopyTarget(const CopyTarget&) = delete;
    CopyTarget& operator=(const CopyTarget&) = delete;

    // Writes the rows into the table of that name, which is made, with the rows' columns,
    // when the target has none. All of it or nothing: the table and its rows are written in
    // one transaction. A table that is there with other columns is left alone. SQLite keeps
    // no NaN: such values become NULL, counted in *writtenAsNull.
    Outcome copy(const QString& table, const db::RowSet& rows, db::DbError* error,
                 qsizetype* writtenAsNull);

private:
    explicit CopyTarget(std::unique_ptr<db::Connection> connection);

    std::unique_ptr<db::Connection> connection_;
};

}  // namespace tabrix::runner
