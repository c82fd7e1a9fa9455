/*
 * Lets another thread stop a running statement. cancel sets the flag, then calls SQLCancel on the
 * attached handle under the mutex. attach and detach change that handle under the same mutex, so
 * after detach returns no cancel reaches the handle.
 */
#include "db/canceller.h"

#include <sqlext.h>

namespace tabrix::db {

void Canceller::cancel() {
    // Set before taking the lock, so the mark holds even when no statement is attached.
    cancelled_.store(true, std::memory_order_relaxed);
    const std::lock_guard lock(mutex_);
    if (statement_ != nullptr) {
        SQLCancel(statement_);
    }
}

void Canceller::attach(SQLHSTMT statement) {
    const std::lock_guard lock(mutex_);
    statement_ = statement;
}

void Canceller::detach() {
    const std::lock_guard lock(mutex_);
    statement_ = nullptr;
}

DbError stoppedError() {
    DbError error = DbError::fromTabrix(QStringLiteral("Statement stopped"));
    error.sqlState = QStringLiteral("HY008");
    return error;
}

bool isStopped(const DbError& error) {
    return error.sqlState == QLatin1String("HY008");
}

DbError busyError() {
    return DbError::fromTabrix(
        QStringLiteral("Another statement is running: stop it or wait for it first."));
}

}  // namespace tabrix::db
