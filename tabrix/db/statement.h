#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "db/blockreader.h"
#include "db/driverchecks.h"
#include "db/driverfamily.h"
#include "db/odbchandles.h"
#include "db/parameters.h"
#include "db/result.h"

namespace tabrix::db {

class Canceller;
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
    // After a failed prepare the handle takes another statement; the failure is forgotten.
    void forgetError() { error_ = {}; }
    // Binds the values of the prepared statement's "?" markers, in order.
    bool bindParameters(const QVariantList& values);
    // The driver's tables and views; those of one catalogue only when it is named.
    bool catalogTables(const QString& catalog = {});
    // The columns of every table and view, the same way; or of the one table named.
    bool catalogColumns(const QString& catalog = {}, const QString& table = {});
    bool hasColumns();
    Columns describeColumns();
    // A text attribute (SQL_DESC_LABEL, SQL_DESC_BASE_TABLE_NAME, ...) of a column, from 1.
    QString columnText(SQLUSMALLINT index, SQLUSMALLINT field);
    // The columns the next result's rows are read as, in place of what the driver describes:
    // a query rewritten to return some columns as text keeps the columns of the query as
    // written.
    void readNextResultAs(Columns columns) { nextResultColumns_ = std::move(columns); }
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
    enum class BlockRead { Done, Failed, NotReady, CutValue, Reread };
    // The rows as the driver's text gives them, the quickest way it allows (or as the options
    // choose); notes, when given, gather what SQLite's text left open.
    std::shared_ptr<RowSet> readFast(const Columns& columns, const FetchOptions& options,
                                     bool mayRunAgain, detail::ReadNotes* notes);
    BlockRead readInBlocks(RowSet& rows, const FetchOptions& options,
                           const detail::BlockReader::Options& readerOptions);
    bool readByRows(RowSet& rows, const FetchOptions& options, SQLUINTEGER getDataExtensions,
                    const detail::ValueForms& forms);
    detail::ValueForms valueForms(bool tagged, detail::ReadNotes* notes) const;
    bool sqliteTextCutAtNul(const Columns& columns, const detail::ReadNotes& notes,
                            const FetchOptions& options);
    std::shared_ptr<RowSet> readSqliteExactly(const Columns& columns, const FetchOptions& options,
                                              std::shared_ptr<RowSet> readBefore);
    // True, with the cursor closed and notice() set, once the rows take more than the budget.
    bool overBudget(const RowSet& rows, const FetchOptions& options);
    bool fetchWithCanceller(Canceller* canceller, const std::function<SQLRETURN()>& fetch,
                            SQLRETURN* rc);
    bool check(SQLRETURN rc);
    // The error of a reader that failed: the driver's, or the reader's own reason.
    void noteReadFailure(const QString& readerFailure);
    static void describeMoney(Column& column);

    SQLHDBC connectionHandle_;
    DriverFamily family_;
    detail::ReadForms readForms_;
    // The driver reads bound values until the handle is freed, which happens first.
    detail::ParameterBuffers parameters_;
    detail::OdbcHandle handle_;
    DbError error_;
    std::optional<Columns> nextResultColumns_;
    // What was run last, so that a result can be read again from its start.
    QString sql_;
    bool prepared_ = false;
    int resultsRead_ = 0;
    QString notice_;
};

}  // namespace tabrix::db
