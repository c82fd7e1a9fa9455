/*
 * Tells what kind of file a copy target is and writes tables into a SQLite target.
 * CopyTarget::open connects through the SQLite3 driver. copy reads the target's columns for the
 * table and turns away a table whose column set differs. Then, in one transaction, it makes the
 * table when it is missing and inserts each row with parameters, writing NaN doubles as NULL.
 */
#include "runner/copytarget.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cmath>

#include "db/connection.h"
#include "db/connectionstring.h"
#include "db/databasefile.h"
#include "db/transaction.h"
#include "runner/copysql.h"

namespace tabrix::runner {

namespace {

QStringList firstColumnTexts(const db::RowSet& rows) {
    QStringList texts;
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        texts << rows.value(row, 0).toString();
    }
    return texts;
}

}  // namespace

// An empty path, or a path that stat cannot read (such as one that does not exist), gives false
// before the device and inode numbers are compared.
bool isSameFile(const QString& one, const QString& other) {
    struct stat first {};
    struct stat second {};
    return !one.isEmpty() && !other.isEmpty() &&
           ::stat(QFile::encodeName(one).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(other).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

CopyTargetKind copyTargetKind(const QString& path) {
    const QFileInfo file(path);
    // A missing path or a zero-length file counts as SQLite before databaseFileKind is asked; a
    // directory is not a file, so it goes on to that call.
    if (!file.exists() || (file.isFile() && file.size() == 0)) {
        return CopyTargetKind::Sqlite;
    }
    switch (db::databaseFileKind(path)) {
        case db::DatabaseFileKind::Sqlite:
            return CopyTargetKind::Sqlite;
        case db::DatabaseFileKind::Access:
            return CopyTargetKind::Access;
        case db::DatabaseFileKind::Other:
            break;
    }
    return CopyTargetKind::Other;
}

std::unique_ptr<CopyTarget> CopyTarget::open(const QString& path, db::DbError* error) {
    auto connection = db::Connection::open(
        QStringLiteral("Driver=SQLite3;Database=") + db::connectionValue(path), error);
    if (!connection) {
        return nullptr;
    }
    return std::unique_ptr<CopyTarget>(new CopyTarget(std::move(connection)));
}

CopyTarget::CopyTarget(std::unique_ptr<db::Connection> connection)
    : connection_(std::move(connection)) {}

CopyTarget::~CopyTarget() = default;

CopyTarget::Outcome CopyTarget::copy(const QString& table, const db::RowSet& rows,
                                     db::DbError* error, qsizetype* writtenAsNull) {
    // Writes the failure through error, so a caller must pass a non-null one; the OtherColumns
    // outcome leaves it untouched.
    const auto fail = [error](const db::DbError& failure) {
        *error = failure;
        return Outcome::Failed;
    };
    const db::Result present = connection_->execute(targetColumnsStatement(table));
    if (!present.ok()) {
        return fail(present.error);
    }
    // No rows mean the target has no such table, and the empty list then leads to the Create Table
    // below.
    const QStringList targetColumns =
        present.hasRows() ? firstColumnTexts(*present.rows) : QStringList();
    if (!targetColumns.isEmpty() && !sameColumns(targetColumns, rows.columns())) {
        return Outcome::OtherColumns;
    }
    // Every return after this point and before commit leaves without committing.
    db::Transaction transaction(*connection_);
    if (transaction.error().isError()) {
        return fail(transaction.error());
    }
    if (targetColumns.isEmpty()) {
        const db::Result made = connection_->execute(createTableStatement(table, rows.columns()));
        if (!made.ok()) {
            return fail(made.error);
        }
    }
    const QString insert = insertRowStatement(table, rows.columns());
    qsizetype nanValues = 0;
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        QVariantList values;
        for (int column = 0; column < rows.columnCount(); ++column) {
            const QVariant value = rows.exactValue(row, column);
            // Only a value typed as double is tested for NaN.
            const bool nan = value.typeId() == QMetaType::Double && std::isnan(value.toDouble());
            nanValues += nan ? 1 : 0;
            values << (nan ? QVariant() : value);
        }
        const db::Result written = connection_->executeWithParameters(insert, values);
        if (!written.ok()) {
            return fail(written.error);
        }
    }
    if (!transaction.commit()) {
        return fail(transaction.error());
    }
    *writtenAsNull += nanValues;
    return Outcome::Copied;
}

}  // namespace tabrix::runner
