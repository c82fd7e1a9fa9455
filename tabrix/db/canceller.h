#pragma once

#include <sql.h>

#include <atomic>
#include <mutex>

#include "db/dberror.h"

namespace tabrix::db {

// Stops a statement that runs on another thread: the driver is asked to cancel what it is
// doing (SQLCancel on the statement's handle) and no further row is read.
class Canceller {
public:
    // Safe from any thread, before, while or after the statement runs.
    void cancel();
    bool isCancelled() const { return cancelled_.load(std::memory_order_relaxed); }

    // The statement whose driver call may block now: a cancel reaches it through its
    // handle. Between such calls none is attached, so a cancel never closes a cursor
    // under a row being read; the reader sees the mark before its next fetch.
    void attach(SQLHSTMT statement);
    void detach();

private:
    std::mutex mutex_;
    SQLHSTMT statement_ = nullptr;
    std::atomic<bool> cancelled_{false};
};

// The failure of a statement that was stopped.
DbError stoppedError();
// Whether a failure is that of a stopped statement (SQLSTATE HY008, operation cancelled).
bool isStopped(const DbError& error);
// The refusal of a statement asked for while another runs.
DbError busyError();

}  // namespace tabrix::db
