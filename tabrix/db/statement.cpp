#include "db/statement.h"

#include "db/canceller.h"

#include "db/adotypes.h"
#include "db/connection.h"
#include "db/rowreader.h"

namespace tabrix::db {

Statement::Statement(const Connection& connection)
    : connectionHandle_(connection.handle()), family_(connection.family()) {
    handle_ = detail::OdbcHandle::allocate(SQL_HANDLE_STMT, connection.handle(), &error_);
}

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

bool Statement::execute(const QString& sql) {
    if (!handle_) {
        return false;
    }
    QByteArray text = detail::toSqlText(sql);
    return check(
        SQLExecDirect(handle_.get(), detail::sqlChars(text), static_cast<SQLINTEGER>(text.size())));
}

bool Statement::prepare(const QString& sql) {
    if (!handle_) {
        return false;
    }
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

bool Statement::catalogTables() {
    if (!handle_) {
        return false;
    }
    return check(SQLTables(handle_.get(), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
}

bool Statement::hasColumns() {
    SQLSMALLINT count = 0;
    return check(SQLNumResultCols(handle_.get(), &count)) && count > 0;
}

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
        SQLColAttribute(handle_.get(), index, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &isUnsigned);
        if (isBooleanAsText(sqlType, index)) {
            sqlType = SQL_BIT;
        }
        Column column;
        column.name = detail::fromSqlText(detail::sqlChars(name),
                                          qMin<qsizetype>(nameLength, name.size() - 1));
        column.sqlType = sqlType;
        const bool integral = sqlType == SQL_TINYINT || sqlType == SQL_SMALLINT ||
                              sqlType == SQL_INTEGER || sqlType == SQL_BIGINT;
        column.isUnsigned = integral && isUnsigned == SQL_TRUE;
        column.adoType = adoTypeFromSql(sqlType, column.isUnsigned, size);
        column.size = size;
        column.decimalDigits = digits;
        column.nullable = nullable != SQL_NO_NULLS;
        columns << column;
    }
    return columns;
}

// psqlODBC describes a boolean as text ("1" or "0") unless told otherwise; its type name
// still says "bool", and it converts the value to a bit when asked.
bool Statement::isBooleanAsText(SQLSMALLINT sqlType, SQLUSMALLINT index) {
    if (sqlType != SQL_VARCHAR && sqlType != SQL_CHAR && sqlType != SQL_WVARCHAR &&
        sqlType != SQL_WCHAR) {
        return false;
    }
    char typeName[32] = {};
    SQLSMALLINT length = 0;
    return SQL_SUCCEEDED(SQLColAttribute(handle_.get(), index, SQL_DESC_TYPE_NAME, typeName,
                                         sizeof typeName, &length, nullptr)) &&
           QByteArrayView(typeName) == "bool";
}

std::shared_ptr<RowSet> Statement::fetchAll(const FetchOptions& options) {
    auto rows = std::make_shared<RowSet>(describeColumns());
    if (error_.isError()) {
        return nullptr;
    }
    if (!options.fetchRows) {
        SQLFreeStmt(handle_.get(), SQL_CLOSE);
        return rows;
    }
    SQLUINTEGER getDataExtensions = 0;
    SQLGetInfo(connectionHandle_, SQL_GETDATA_EXTENSIONS, &getDataExtensions,
               sizeof getDataExtensions, nullptr);
    detail::RowReader::Options readerOptions;
    readerOptions.bindFixedColumns =
        (getDataExtensions & SQL_GD_ANY_COLUMN) != 0 && (getDataExtensions & SQL_GD_ANY_ORDER) != 0;
    readerOptions.bindShortText =
        readerOptions.bindFixedColumns && (getDataExtensions & SQL_GD_BOUND) != 0;
    readerOptions.family = family_;
    detail::RowReader reader(handle_.get(), *rows, readerOptions);
    Canceller* canceller = options.canceller.get();
    for (;;) {
        if (canceller != nullptr) {
            if (canceller->isCancelled()) {
                markStopped();
                return nullptr;
            }
            canceller->attach(handle_.get());
        }
        const SQLRETURN rc = SQLFetch(handle_.get());
        if (canceller != nullptr) {
            canceller->detach();
        }
        if (rc == SQL_NO_DATA) {
            break;
        }
        if (!check(rc) || !reader.readRow()) {
            if (!error_.isError()) {
                check(SQL_ERROR);
            }
            return nullptr;
        }
        if (options.progress && options.progressInterval > 0 &&
            rows->rowCount() % options.progressInterval == 0) {
            options.progress(rows->rowCount());
        }
        if (options.memoryBudget > 0 && rows->memoryUsage() > options.memoryBudget) {
            // Memory runs out before the rows do: keep what was read and say so.
            notice_ = memoryStopNotice(rows->rowCount(), options.memoryBudget);
            SQLFreeStmt(handle_.get(), SQL_CLOSE);
            break;
        }
    }
    return rows;
}

void Statement::markStopped() {
    error_ = stoppedError();
}

qint64 Statement::rowsAffected() {
    SQLLEN count = -1;
    if (!SQL_SUCCEEDED(SQLRowCount(handle_.get(), &count))) {
        return -1;
    }
    return count;
}

bool Statement::nextResult() {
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
