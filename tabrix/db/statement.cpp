/*
 * Runs SQL through an ODBC statement handle and reads its results into a RowSet, working around
 * drivers whose descriptions or texts mislead. execute and prepare keep the SQL and whether it was
 * prepared, so a result can be run again later. fetchAll takes the columns, and readFast chooses
 * between block and row reading. For SQLite, extra queries check whether texts were cut at a NUL
 * or REALs rounded, falling back to the tagged rewrite in readSqliteExactly. check turns any
 * failing return into error_ with the driver's diagnostics. Each fetch goes through
 * fetchWithCanceller, and overBudget ends a read that passes the memory budget with a notice.
 */
#include "db/statement.h"

#include <algorithm>
#include <utility>

#include "db/canceller.h"

#include "db/adotypes.h"
#include "db/blockreader.h"
#include "db/connection.h"
#include "db/querytext.h"
#include "db/rowreader.h"
#include "db/sqlitereals.h"
#include "db/sqliteresult.h"

namespace tabrix::db {

namespace {

// The type a column is read as where its driver's description misleads:
// - psqlODBC describes a boolean as text ("1" or "0") unless told otherwise; its type name
//   still says "bool", and it converts the value to a bit when asked;
// - MariaDB's driver describes a YEAR as a small integer, which makes the year 0000 the number
//   0, written back as the year 2000: its four digits are the year;
// - mdbtools describes an Access Binary column as long text; its type name tells, and it gives
//   the bytes when asked for binary data.
SQLSMALLINT readType(SQLSMALLINT sqlType, const QString& typeName, DriverFamily family) {
    const bool text = sqlType == SQL_VARCHAR || sqlType == SQL_CHAR || sqlType == SQL_WVARCHAR ||
                      sqlType == SQL_WCHAR;
    if (text && typeName == QLatin1String("bool")) {
        return SQL_BIT;
    }
    if (sqlType == SQL_SMALLINT &&
        typeName.compare(QLatin1String("year"), Qt::CaseInsensitive) == 0) {
        return SQL_CHAR;
    }
    if (family == DriverFamily::Mdbtools && typeName == QLatin1String("BINARY")) {
        return SQL_VARBINARY;
    }
    return sqlType;
}

}  // namespace

// The connection's raw handle is kept and used later for SQLGetInfo and extra statements, so the
// connection must outlive this Statement. If allocation fails, handle_ stays empty, the reason is
// stored in error_, and execute, prepare and the catalog calls return false.
Statement::Statement(const Connection& connection)
    : connectionHandle_(connection.handle()),
      family_(connection.family()),
      readForms_(connection.readForms()) {
    handle_ = detail::OdbcHandle::allocate(SQL_HANDLE_STMT, connection.handle(), &error_);
}

// SQL_SUCCESS_WITH_INFO and SQL_NO_DATA both count as success. A failure the driver left without a
// diagnostic still becomes an HY000 error, so callers that test error_.isError() see it.
bool Statement::check(SQLRETURN rc) {
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) {
        return true;
    }
    error_ = detail::diagnostics(SQL_HANDLE_STMT, handle_.get());
    if (!error_.isError()) {
        error_ = DbError::make(QStringLiteral("HY000"),
                               QStringLiteral("The driver reported a failure without a message."));
    }
    return false;
}

// prepared_ is set to false so that a rerun in readFast or readSqliteExactly executes this text
// again instead of calling SQLExecute.
bool Statement::execute(const QString& sql) {
    if (!handle_) {
        return false;
    }
    sql_ = sql;
    prepared_ = false;
    QByteArray text = detail::toSqlText(sql);
    return check(
        SQLExecDirect(handle_.get(), detail::sqlChars(text), static_cast<SQLINTEGER>(text.size())));
}

// prepared_ is set to true so that a rerun calls SQLExecute on this prepared plan, with the
// parameters already bound.
bool Statement::prepare(const QString& sql) {
    if (!handle_) {
        return false;
    }
    sql_ = sql;
    prepared_ = true;
    QByteArray text = detail::toSqlText(sql);
    return check(
        SQLPrepare(handle_.get(), detail::sqlChars(text), static_cast<SQLINTEGER>(text.size())));
}

bool Statement::executePrepared() {
    return check(SQLExecute(handle_.get()));
}

bool Statement::bindParameters(const QVariantList& values) {
    return handle_ && parameters_.bind(handle_.get(), family_, values, &error_);
}

bool Statement::catalogTables(const QString& catalog) {
    if (!handle_) {
        return false;
    }
    // Null pointers for every argument put no restriction on the tables; otherwise only the named
    // catalog's tables are listed.
    if (catalog.isEmpty()) {
        return check(SQLTables(handle_.get(), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
    }
    QByteArray name = detail::toSqlText(catalog);
    return check(SQLTables(handle_.get(), detail::sqlChars(name),
                           static_cast<SQLSMALLINT>(name.size()), nullptr, 0, nullptr, 0, nullptr,
                           0));
}

bool Statement::catalogColumns(const QString& catalog, const QString& table) {
    if (!handle_) {
        return false;
    }
    QByteArray name = detail::toSqlText(catalog);
    // An empty table name becomes the pattern %, which matches every table.
    QByteArray tables = detail::toSqlText(table.isEmpty() ? QStringLiteral("%") : table);
    // Every column of the table named, by leaving the column pattern out: mdbtools reads no
    // pattern at all.
    QByteArray every = detail::toSqlText(QStringLiteral("%"));
    return check(SQLColumns(handle_.get(), catalog.isEmpty() ? nullptr : detail::sqlChars(name),
                            static_cast<SQLSMALLINT>(name.size()), nullptr, 0,
                            detail::sqlChars(tables), static_cast<SQLSMALLINT>(tables.size()),
                            table.isEmpty() ? detail::sqlChars(every) : nullptr,
                            table.isEmpty() ? static_cast<SQLSMALLINT>(every.size()) : 0));
}

// Returns false both when the call fails, which sets error_, and when the statement produced no
// result set, as an UPDATE does.
bool Statement::hasColumns() {
    SQLSMALLINT count = 0;
    return check(SQLNumResultCols(handle_.get(), &count)) && count > 0;
}

// If any SQLDescribeCol call fails, the columns described so far are discarded and an empty list
// is returned with error_ set. fetchAll tests error_ to tell this case from a result that has no
// columns.
Columns Statement::describeColumns() {
    Columns columns;
    SQLSMALLINT count = 0;
    if (!check(SQLNumResultCols(handle_.get(), &count))) {
        return columns;
    }
    for (SQLUSMALLINT index = 1; index <= count; ++index) {
        QByteArray name(512, '\0');
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT sqlType = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
        if (!check(SQLDescribeCol(handle_.get(), index, detail::sqlChars(name),
                                  static_cast<SQLSMALLINT>(name.size()), &nameLength, &sqlType,
                                  &size, &digits, &nullable))) {
            return {};
        }
        SQLLEN isUnsigned = SQL_FALSE;
        // The return value is not checked: a failing call leaves isUnsigned at SQL_FALSE, so the
        // column reads as signed.
        SQLColAttribute(handle_.get(), index, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &isUnsigned);
        Column column;
        // nameLength is the name's full length even when the buffer cut it, so it is capped at the
        // buffer less its terminator: a 600-byte name keeps 511 bytes.
        column.name = detail::fromSqlText(detail::sqlChars(name),
                                          qMin<qsizetype>(nameLength, name.size() - 1));
        column.typeName = columnText(index, SQL_DESC_TYPE_NAME);
        // readType runs before the integral and ADO tests, so a YEAR described as SMALLINT becomes
        // SQL_CHAR and is treated as neither integral nor unsigned.
        sqlType = readType(sqlType, column.typeName, family_);
        column.sqlType = sqlType;
        const bool integral = sqlType == SQL_TINYINT || sqlType == SQL_SMALLINT ||
                              sqlType == SQL_INTEGER || sqlType == SQL_BIGINT;
        column.isUnsigned = integral && isUnsigned == SQL_TRUE;
        column.adoType = adoTypeFromSql(sqlType, column.isUnsigned, size);
        column.size = size;
        column.decimalDigits = digits;
        column.nullable = nullable != SQL_NO_NULLS;
        if (family_ == DriverFamily::Postgres && column.typeName == QLatin1String("money")) {
            describeMoney(column);
        }
        columns << column;
    }
    return columns;
}

QString Statement::columnText(SQLUSMALLINT index, SQLUSMALLINT field) {
    QByteArray text(256, '\0');
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLColAttribute(handle_.get(), index, field, text.data(),
                                       static_cast<SQLSMALLINT>(text.size()), &length, nullptr))) {
        return {};
    }
    // The reported length may exceed the buffer, so it is bounded to 0..255 and the text is then
    // cut at its first NUL. A failing call gives an empty text.
    const auto limit =
        static_cast<std::size_t>(qBound<qsizetype>(0, qsizetype{length}, text.size() - 1));
    return detail::fromSqlText(detail::sqlChars(text),
                               static_cast<qsizetype>(qstrnlen(text.constData(), limit)));
}

// psqlODBC describes money as a FLOAT and reads it as a double, which rounds its 19 digits; its
// text carries the server's currency format. The server's numeric of it is exact (see
// servertext.h).
void Statement::describeMoney(Column& column) {
    constexpr qulonglong kMoneyDigits = 19;
    constexpr int kMoneyFractionDigits = 2;
    column.sqlType = SQL_DECIMAL;
    column.adoType = AdoType::Currency;
    column.size = kMoneyDigits;
    column.decimalDigits = kMoneyFractionDigits;
}

std::shared_ptr<RowSet> Statement::fetchAll(const FetchOptions& options) {
    // A column list stored by an earlier call is used once and cleared by std::exchange; otherwise
    // the columns are described now.
    const Columns columns =
        nextResultColumns_ ? *std::exchange(nextResultColumns_, {}) : describeColumns();
    if (error_.isError()) {
        return nullptr;
    }
    // With no rows wanted, the cursor is closed so the handle can run another statement, and only
    // the columns are returned.
    if (!options.fetchRows) {
        SQLFreeStmt(handle_.get(), SQL_CLOSE);
        return std::make_shared<RowSet>(columns);
    }
    // Only the first result, where resultsRead_ is 0 before the increment, can be reached again by
    // running sql_, because a rerun starts again at the first result.
    const bool firstResult = resultsRead_++ == 0;
    // Reading a result again, in another way, needs running it again: only a query may.
    const bool mayRunAgain = firstResult && isSingleQuery(sql_);
    if (family_ != DriverFamily::Sqlite || !mayRunAgain) {
        return readFast(columns, options, mayRunAgain, nullptr);
    }
    // SQLite: what its text does not tell is asked of SQLite (see sqliteresult.h).
    if (std::any_of(columns.begin(), columns.end(), holdsAnyStorageClass)) {
        // When any column may hold any storage class, the driver's text cannot tell 7 from '7', so
        // the rewrite is run at once with no fast read first.
        return readSqliteExactly(columns, options, nullptr);
    }
    detail::ReadNotes notes;
    auto rows = readFast(columns, options, mayRunAgain, &notes);
    // The rows stand when the read failed, when a notice was set, or when nothing was ambiguous,
    // no text was cut at a NUL and the REALs were read again. The second reading only runs once
    // the first two tests pass, and it may leave the rows partly mended when it fails. In every
    // other case the rewrite reads the result, and the fast rows are kept as a fallback.
    if (!rows || !notice_.isEmpty() ||
        (!notes.ambiguous && !sqliteTextCutAtNul(columns, notes, options) &&
         detail::readSqliteRealsAgain(connectionHandle_, sql_, *rows, notes.realRead,
                                      options.canceller.get()))) {
        return rows;
    }
    return readSqliteExactly(columns, options, std::move(rows));
}

std::shared_ptr<RowSet> Statement::readFast(const Columns& columns, const FetchOptions& options,
                                            bool mayRunAgain, detail::ReadNotes* notes) {
    // The return value is not checked: on failure getDataExtensions stays 0, and no SQLGetData
    // extension is assumed.
    SQLUINTEGER getDataExtensions = 0;
    SQLGetInfo(connectionHandle_, SQL_GETDATA_EXTENSIONS, &getDataExtensions,
               sizeof getDataExtensions, nullptr);
    detail::BlockReader::Options blockOptions;
    blockOptions.values = valueForms(false, notes);
    blockOptions.readsValuesOfABlock = readForms_.rereadsValuesOfABlock;
    // BlocksAsClaimed trusts the driver's claims: reading a value again within a bound block needs
    // both SQL_GD_BLOCK and SQL_GD_BOUND.
    if (options.readPath == ReadPath::BlocksAsClaimed) {
        blockOptions.readsValuesOfABlock =
            (getDataExtensions & SQL_GD_BLOCK) != 0 && (getDataExtensions & SQL_GD_BOUND) != 0;
    }
    // Without reading a value of a block again, a value that did not fit means reading the
    // result again a row at a time.
    const bool blocks = options.readPath == ReadPath::Fastest
                            ? detail::BlockReader::suits(columns, blockOptions)
                            : options.readPath != ReadPath::Rows &&
                                  blockOptions.values.family != DriverFamily::Mdbtools;
    auto rows = std::make_shared<RowSet>(columns);
    // Fastest asks BlockReader whether the columns suit blocks, Rows never uses them, and any
    // other path uses them except for mdbtools. Blocks are tried only when a value that does not
    // fit can still be got, either by reading it again within the block or by running the query
    // again.
    if (blocks && (blockOptions.readsValuesOfABlock || mayRunAgain)) {
        switch (readInBlocks(*rows, options, blockOptions)) {
            case BlockRead::Done:
                return rows;
            case BlockRead::Failed:
                return nullptr;
            case BlockRead::Reread:
                // Without a rerun, the block read's failure is final and null is returned with
                // error_ set by readInBlocks.
                if (!mayRunAgain) {
                    return nullptr;
                }
                // A row at a time each value is read once.
                forgetError();
                [[fallthrough]];
            case BlockRead::CutValue:
                // The cursor is closed and the query is run as it was before, prepared or as text.
                // The partial rows and any notes are then dropped, so the row read starts afresh.
                SQLFreeStmt(handle_.get(), SQL_CLOSE);
                if (!(prepared_ ? executePrepared() : execute(sql_))) {
                    return nullptr;
                }
                rows = std::make_shared<RowSet>(columns);
                if (notes != nullptr) {
                    *notes = {};
                }
                break;
            // The reader could not be set up, so no row was fetched yet, and the row read
            // continues on the same cursor.
            case BlockRead::NotReady:
                break;
        }
    }
    return readByRows(*rows, options, getDataExtensions, valueForms(false, notes)) ? rows : nullptr;
}

// tagged is true only when called from readSqliteExactly, whose query gives each value behind its
// storage-class letter. notes may be null.
detail::ValueForms Statement::valueForms(bool tagged, detail::ReadNotes* notes) const {
    detail::ValueForms forms;
    forms.family = family_;
    forms.narrowTextIsUtf8 = readForms_.narrowTextIsUtf8;
    forms.tagged = tagged;
    forms.notes = notes;
    return forms;
}

// Whether a text the driver gave of a SQLite result ended early at a NUL: SQLite is asked how
// many bytes it holds of the columns that gave text, which the driver's text gives as they are
// but for a text it cut. A check SQLite cannot run proves nothing, and the values stand as read.
bool Statement::sqliteTextCutAtNul(const Columns& columns, const detail::ReadNotes& notes,
                                   const FetchOptions& options) {
    QList<int> textColumns;
    // textKept marks the columns the driver gave as text, and notes.bytes holds the bytes it gave
    // for each column, which are compared with SQLite's sums below.
    for (int column = 0; column < static_cast<int>(notes.textKept.size()); ++column) {
        if (notes.textKept[column]) {
            textColumns << column;
        }
    }
    // A separate handle is used so the main handle and its cursor are left as they are.
    detail::OdbcHandle check =
        detail::OdbcHandle::allocate(SQL_HANDLE_STMT, connectionHandle_, nullptr);
    // No text column means nothing to compare, and a handle that could not be made proves nothing:
    // both give false.
    if (textColumns.isEmpty() || !check) {
        return false;
    }
    QByteArray text = detail::toSqlText(lengthsQuery(sql_, columns.size(), textColumns));
    Canceller* canceller = options.canceller.get();
    if (canceller != nullptr) {
        canceller->attach(check.get());
    }
    bool cut = false;
    if (SQL_SUCCEEDED(SQLExecDirect(check.get(), detail::sqlChars(text),
                                    static_cast<SQLINTEGER>(text.size()))) &&
        SQL_SUCCEEDED(SQLFetch(check.get()))) {
        // Result column i+1 holds the sum for textColumns[i], and the loop stops at the first sum
        // that differs. Example: the driver gave "ab" and "c", which notes 3 bytes; if SQLite
        // holds "ab", a NUL and "x", plus "c", it sums 5, so a text was cut. A NULL sum or a
        // failed SQLGetData counts as not cut.
        for (qsizetype i = 0; i < textColumns.size() && !cut; ++i) {
            SQLBIGINT held = 0;
            SQLLEN indicator = 0;
            cut = SQL_SUCCEEDED(SQLGetData(check.get(), static_cast<SQLUSMALLINT>(i + 1),
                                           SQL_C_SBIGINT, &held, sizeof held, &indicator)) &&
                  indicator != SQL_NULL_DATA && held != notes.bytes[textColumns.at(i)];
        }
    }
    // The canceller is detached whether or not the check ran, so a later cancel does not reach
    // this handle.
    if (canceller != nullptr) {
        canceller->detach();
    }
    return cut;
}

// Runs the query again rewritten to give each value with its storage class, and reads that.
// Where SQLite will not run it, the values read before stand, or the query is read as it is.
std::shared_ptr<RowSet> Statement::readSqliteExactly(const Columns& columns,
                                                     const FetchOptions& options,
                                                     std::shared_ptr<RowSet> readBefore) {
    // The main cursor is closed first so the same handle can run the rewrite.
    SQLFreeStmt(handle_.get(), SQL_CLOSE);
    QByteArray text = detail::toSqlText(exactQuery(sql_, columns.size()));
    if (!SQL_SUCCEEDED(SQLExecDirect(handle_.get(), detail::sqlChars(text),
                                     static_cast<SQLINTEGER>(text.size())))) {
        // The fast rows win when they exist. With none, the query is run again as it was and read
        // the fast way, with mayRunAgain true because only a first result gets here, and with no
        // notes.
        if (readBefore) {
            return readBefore;
        }
        if (!(prepared_ ? executePrepared() : execute(sql_))) {
            return nullptr;
        }
        return readFast(columns, options, true, nullptr);
    }
    SQLUINTEGER getDataExtensions = 0;
    SQLGetInfo(connectionHandle_, SQL_GETDATA_EXTENSIONS, &getDataExtensions,
               sizeof getDataExtensions, nullptr);
    auto rows = std::make_shared<RowSet>(columns);
    // Tagged forms make the reader take the storage-class letter and the value from each text
    // instead of the driver's own form.
    return readByRows(*rows, options, getDataExtensions, valueForms(true, nullptr)) ? rows
                                                                                    : nullptr;
}

// Runs one fetch with the canceller attached; false when the statement was stopped before.
bool Statement::fetchWithCanceller(Canceller* canceller, const std::function<SQLRETURN()>& fetch,
                                   SQLRETURN* rc) {
    if (canceller != nullptr) {
        // A cancel already requested stops before the fetch: error_ becomes the stopped error and
        // *rc is left as the caller set it.
        if (canceller->isCancelled()) {
            markStopped();
            return false;
        }
        canceller->attach(handle_.get());
    }
    *rc = fetch();
    if (canceller != nullptr) {
        canceller->detach();
    }
    return true;
}

Statement::BlockRead Statement::readInBlocks(RowSet& rows, const FetchOptions& options,
                                             const detail::BlockReader::Options& readerOptions) {
    detail::BlockReader reader(handle_.get(), rows, readerOptions);
    if (!reader.isReady()) {
        return BlockRead::NotReady;
    }
    qsizetype nextProgress = options.progressInterval;
    for (;;) {
        detail::BlockReader::Step step = detail::BlockReader::Step::Failed;
        SQLRETURN rc = SQL_SUCCESS;
        // The block read runs as the fetch so that a cancel can reach it. rc is not used: step
        // tells the outcome.
        if (!fetchWithCanceller(
                options.canceller.get(),
                [&] {
                    step = reader.readBlock();
                    return step == detail::BlockReader::Step::Failed ? SQL_ERROR : SQL_SUCCESS;
                },
                &rc)) {
            return BlockRead::Failed;
        }
        switch (step) {
            case detail::BlockReader::Step::End:
                return BlockRead::Done;
            case detail::BlockReader::Step::CutValue:
                return BlockRead::CutValue;
            case detail::BlockReader::Step::Reread:
                // Reread and Failed both record the reader's failure. CutValue leaves error_ alone
                // because the value is read again by a rerun.
                noteReadFailure(reader.failure());
                return BlockRead::Reread;
            case detail::BlockReader::Step::Failed:
                noteReadFailure(reader.failure());
                return BlockRead::Failed;
            case detail::BlockReader::Step::Rows:
                break;
        }
        // Blocks add many rows at once, so progress fires when the count reaches the next
        // multiple. With an interval of 100 and blocks of 64 rows, it fires at 128, the next
        // target becomes 200, and it fires again at 256.
        if (options.progress && options.progressInterval > 0 && rows.rowCount() >= nextProgress) {
            options.progress(rows.rowCount());
            nextProgress =
                (rows.rowCount() / options.progressInterval + 1) * options.progressInterval;
        }
        // Going over budget ends the read as Done, keeping the rows read so far.
        if (overBudget(rows, options)) {
            return BlockRead::Done;
        }
    }
}

bool Statement::readByRows(RowSet& rows, const FetchOptions& options, SQLUINTEGER getDataExtensions,
                           const detail::ValueForms& forms) {
    detail::RowReader::Options readerOptions;
    // Binding some columns and reading the rest with SQLGetData needs the driver to allow
    // SQLGetData on any column, in any order.
    readerOptions.bindFixedColumns =
        (getDataExtensions & SQL_GD_ANY_COLUMN) != 0 && (getDataExtensions & SQL_GD_ANY_ORDER) != 0;
    readerOptions.bindShortText =
        readerOptions.bindFixedColumns && (getDataExtensions & SQL_GD_BOUND) != 0;
    readerOptions.values = forms;
    detail::RowReader reader(handle_.get(), rows, readerOptions);
    for (;;) {
        SQLRETURN rc = SQL_SUCCESS;
        if (!fetchWithCanceller(
                options.canceller.get(), [&] { return SQLFetch(handle_.get()); }, &rc)) {
            return false;
        }
        // SQL_NO_DATA ends a complete read. It is tested before check because check would treat it
        // as success and a row would then be read.
        if (rc == SQL_NO_DATA) {
            return true;
        }
        if (!check(rc)) {
            return false;
        }
        if (!reader.readRow()) {
            noteReadFailure(reader.failure());
            return false;
        }
        // Rows come one at a time, so progress fires at each exact multiple: with an interval of
        // 100, at 100, 200 and so on.
        if (options.progress && options.progressInterval > 0 &&
            rows.rowCount() % options.progressInterval == 0) {
            options.progress(rows.rowCount());
        }
        if (overBudget(rows, options)) {
            return true;
        }
    }
}

bool Statement::overBudget(const RowSet& rows, const FetchOptions& options) {
    // A budget of 0 means no limit.
    if (options.memoryBudget == 0 || rows.memoryUsage() <= options.memoryBudget) {
        return false;
    }
    // Memory runs out before the rows do: keep what was read and say so.
    notice_ = memoryStopNotice(rows.rowCount(), options.memoryBudget);
    // Closing the cursor leaves the unread rows behind, so the handle can run the next statement.
    SQLFreeStmt(handle_.get(), SQL_CLOSE);
    return true;
}

void Statement::noteReadFailure(const QString& readerFailure) {
    // An empty message means the driver failed: check(SQL_ERROR) reads its diagnostics, or gives
    // HY000 when there are none.
    if (readerFailure.isEmpty()) {
        check(SQL_ERROR);
    } else {
        error_ = DbError::fromTabrix(readerFailure);
    }
}

void Statement::markStopped() {
    error_ = stoppedError();
}

qint64 Statement::rowsAffected() {
    SQLLEN count = -1;
    // Returns -1 when the call fails, as it does when the driver cannot give a count.
    if (!SQL_SUCCEEDED(SQLRowCount(handle_.get(), &count))) {
        return -1;
    }
    return count;
}

bool Statement::nextResult() {
    // The diagnostics are read before check, so IM001 can be taken as no further result instead of
    // an error. On success, check also clears nothing and returns true.
    const SQLRETURN rc = SQLMoreResults(handle_.get());
    if (rc == SQL_NO_DATA) {
        return false;
    }
    if (!SQL_SUCCEEDED(rc)) {
        // A driver without SQLMoreResults (mdbtools) has one result per statement.
        const DbError failure = detail::diagnostics(SQL_HANDLE_STMT, handle_.get());
        if (failure.sqlState == QLatin1String("IM001")) {
            return false;
        }
    }
    return check(rc);
}

}  // namespace tabrix::db
