#pragma once

#include <QString>

#include <memory>

#include "db/driverfamily.h"
#include "db/odbchandles.h"
#include "db/parameters.h"
#include "db/result.h"

namespace tabrix::db {

class Connection;

// One ODBC statement handle: execute, read the column descriptions and rows of the current
// result, step to the next result. Failures leave error() set and return false or null.
class Statement {
public:
    explicit Statement(const Connection& connection);

    const DbError& error() const { return error_; }
    bool execute(const QString& sql);
    // Prepares without running; executePrepared() runs what was prepared.
    bool prepare(const QString& sql);
    bool executePrepared();
    // Binds the values of the prepared statement's "?" markers, in order.
    bool bindParameters(const QVariantList& values);
    bool catalogTables();
    bool hasColumns();
    Columns describeColumns();
    // The rows of the current result; those read so far, with notice() set, when they would
    // take more than the options' memory budget.
    std::shared_ptr<RowSet> fetchAll(const FetchOptions& options);
    const QString& notice() const { return notice_; }
    qint64 rowsAffected();
    // Steps to the next result; false when there is none or it failed (see error()).
    bool nextResult();
    SQLHSTMT handle() const { return handle_.get(); }
    // Marks the statement as stopped: its error says so, whatever the driver reported.
    void markStopped();

private:
    bool check(SQLRETURN rc);
    bool isBooleanAsText(SQLSMALLINT sqlType, SQLUSMALLINT index);

    SQLHDBC connectionHandle_;
    DriverFamily family_;
    // The driver reads bound values until the handle is freed, which happens first.
    detail::ParameterBuffers parameters_;
    detail::OdbcHandle handle_;
    DbError error_;
    QString notice_;
};

}  // namespace tabrix::db
