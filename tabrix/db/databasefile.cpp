/*
 * Tells a file's kind from its first 32 bytes: either the SQLite header at the very start, or an
 * Access engine name at a fixed offset.
 */
#include "db/databasefile.h"

#include <QByteArray>
#include <QFile>

namespace tabrix::db {

namespace {

// The explicit length of 16 keeps the trailing NUL as part of the match.
constexpr QByteArrayView kSqliteHeader("SQLite format 3\0", 16);
// After four bytes of version: Jet for .mdb files, ACE for .accdb.
constexpr qsizetype kAccessNameOffset = 4;
constexpr QByteArrayView kJetName("Standard Jet DB");
constexpr QByteArrayView kAceName("Standard ACE DB");

}  // namespace

DatabaseFileKind databaseFileKind(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return DatabaseFileKind::Other;
    }
    // A file shorter than 32 bytes gives a shorter array, which then fails the comparisons and
    // ends as Other.
    const QByteArray start = file.read(32);
    if (start.startsWith(kSqliteHeader)) {
        return DatabaseFileKind::Sqlite;
    }
    const QByteArray name = start.mid(kAccessNameOffset, kJetName.size());
    if (name == kJetName || name == kAceName) {
        return DatabaseFileKind::Access;
    }
    return DatabaseFileKind::Other;
}

}  // namespace tabrix::db
