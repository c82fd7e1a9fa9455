#include "db/connection.h"

#include <limits>

#include "db/canceller.h"

#include "db/connectfailure.h"
#include "db/connectionstring.h"
#include "db/dsnregistrar.h"
#include "db/querytext.h"
#include "db/servertext.h"
#include "db/sqlitecolumns.h"
#include "db/statement.h"

namespace tabrix::db {

namespace {

constexpr SQLULEN kLoginTimeoutSeconds = 20;

// The text a driver gave back: some (mdbtools) count the terminating NUL in its length.
QString textBefore(const QByteArray& buffer, qsizetype reportedLength) {
    const qsizetype limit = qBound<qsizetype>(0, reportedLength, buffer.size() - 1);
    return QString::fromUtf8(buffer.constData(), qstrnlen(buffer.constData(), limit));
}

DriverFamily familyOf(const Connection& connection) {
    if (connection.driverName().contains(QLatin1String("sqlite"), Qt::CaseInsensitive)) {
        return DriverFamily::Sqlite;
    }
    // mdbtools gives no driver name, only its DBMS name.
    const QString dbms = connection.dbmsName();
    if (dbms.compare(QLatin1String("MDBTOOLS"), Qt::CaseInsensitive) == 0) {
        return DriverFamily::Mdbtools;
    }
    if (dbms.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive)) {
        return DriverFamily::Postgres;
    }
    if (dbmsOf(1, dbms) == Dbms::MySql) {
        return DriverFamily::MySql;
    }
    return DriverFamily::Standard;
}

Result collect(Statement& statement, const FetchOptions& options) {
    Result result;
    do {
        if (statement.hasColumns()) {
            auto rows = statement.fetchAll(options);
            if (!rows) {
                break;
            }
            if (!result.rows) {
                result.rows = std::move(rows);
            } else {
                result.moreRows << std::move(rows);
            }
            if (!options.fetchRows) {
                return result;
            }
            if (!statement.notice().isEmpty()) {
                // The cursor is closed: the results after it are not read either.
                result.notice = statement.notice();
                break;
            }
        } else if (statement.error().isError()) {
            break;
        } else if (result.rowsAffected < 0) {
            result.rowsAffected = statement.rowsAffected();
        }
    } while (statement.nextResult());
    result.error = statement.error();
    return result;
}

// The columns of a statement, asked of the prepared statement, so that no row is read (a
// server would otherwise read a whole table to describe "Select * from" it). A driver that
// learns the columns only by running the statement (mdbtools) runs it.
Result describeWithoutRows(Statement& statement, const QString& sql) {
    const bool described = statement.prepare(sql) && statement.hasColumns();
    if (statement.error().isError() || (!described && !statement.executePrepared())) {
        Result failed;
        failed.error = statement.error();
        return failed;
    }
    FetchOptions describeOnly;
    describeOnly.fetchRows = false;
    return collect(statement, describeOnly);
}

}  // namespace

std::unique_ptr<Connection> Connection::open(const QString& connectionString, DbError* error) {
    auto connection = connect(connectionString, error);
    if (connection && connection->family_ == DriverFamily::Sqlite &&
        !connectionString.contains(QLatin1String("StepAPI"), Qt::CaseInsensitive)) {
        // Left to itself the SQLite driver copies a whole result into memory before handing
        // out its first row; in step mode it reads rows from SQLite as they are fetched.
        auto stepping = connect(connectionString + QStringLiteral(";StepAPI=1"), nullptr);
        if (stepping) {
            return stepping;
        }
    }
    return connection;
}

std::unique_ptr<Connection> Connection::connect(const QString& connectionString, DbError* error) {
    DbError failure;
    SQLHENV env = detail::environment(&failure);
    std::unique_ptr<Connection> connection;
    if (env != SQL_NULL_HANDLE) {
        connection.reset(new Connection());
        connection->handle_ = detail::OdbcHandle::allocate(SQL_HANDLE_DBC, env, &failure);
    }
    if (connection && connection->handle_) {
        SQLHDBC dbc = connection->handle_.get();
        SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT,
                          reinterpret_cast<SQLPOINTER>(kLoginTimeoutSeconds), 0);
        const QString resolved = DsnRegistrar::resolveRegistered(connectionString);
        QByteArray text = detail::toSqlText(withStandardKeys(resolved));
        QByteArray completed(4096, '\0');
        SQLSMALLINT completedLength = 0;
        const SQLRETURN rc = SQLDriverConnect(
            dbc, nullptr, detail::sqlChars(text), static_cast<SQLSMALLINT>(text.size()),
            detail::sqlChars(completed), static_cast<SQLSMALLINT>(completed.size()),
            &completedLength, SQL_DRIVER_NOPROMPT);
        if (SQL_SUCCEEDED(rc)) {
            connection->connected_ = true;
            connection->completed_ =
                detail::fromSqlText(detail::sqlChars(completed),
                                    qMin<qsizetype>(completedLength, completed.size() - 1));
            connection->family_ = familyOf(*connection);
            connection->readForms_ = detail::checkReadForms(dbc, connection->family_);
            return connection;
        }
        failure = detail::diagnostics(SQL_HANDLE_DBC, dbc);
        failure.explanation = connectFailureExplanation(failure, resolved);
    }
    if (!failure.isError()) {
        failure = DbError::make(QStringLiteral("08001"), QStringLiteral("Unable to connect."));
    }
    if (error != nullptr) {
        *error = failure;
    }
    return nullptr;
}

Connection::~Connection() {
    close();
}

bool Connection::isAlive() const {
    if (!connected_ || linkLost_) {
        return false;
    }
    SQLUINTEGER dead = SQL_CD_FALSE;
    // A driver that cannot tell is taken at its word of the last statement.
    if (SQL_SUCCEEDED(
            SQLGetConnectAttr(handle_.get(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr))) {
        return dead != SQL_CD_TRUE;
    }
    return true;
}

Result Connection::noted(Result result) const {
    if (result.error.sqlState.startsWith(QLatin1String("08"))) {
        linkLost_ = true;
    }
    return result;
}

void Connection::close() {
    if (connected_) {
        SQLDisconnect(handle_.get());
        connected_ = false;
    }
    handle_.reset();
}

QString Connection::infoText(SQLUSMALLINT infoType, qsizetype capacity) const {
    if (!connected_) {
        return {};
    }
    QByteArray value(capacity, '\0');
    SQLSMALLINT length = 0;
    for (;;) {
        if (!SQL_SUCCEEDED(SQLGetInfo(handle_.get(), infoType, value.data(),
                                      static_cast<SQLSMALLINT>(value.size()), &length))) {
            return {};
        }
        // A long list (MariaDB's keywords) is asked for again with room for all of it.
        if (length < value.size() || value.size() >= std::numeric_limits<SQLSMALLINT>::max()) {
            return textBefore(value, length);
        }
        value = QByteArray(
            qMin<qsizetype>(qsizetype{length} + 1, std::numeric_limits<SQLSMALLINT>::max()), '\0');
    }
}

QString Connection::dbmsName() const {
    return infoText(SQL_DBMS_NAME);
}

QString Connection::driverName() const {
    return infoText(SQL_DRIVER_NAME);
}

QString Connection::keywords() const {
    // Long lists: MariaDB's driver names over a thousand characters of them.
    constexpr qsizetype kCapacity = 16 << 10;
    return infoText(SQL_KEYWORDS, kCapacity);
}

QString Connection::identifierQuote() const {
    return infoText(SQL_IDENTIFIER_QUOTE_CHAR).trimmed();
}

SqlDialect Connection::dialect() const {
    SqlDialect dialect;
    dialect.dbmsName = dbmsName();
    dialect.identifierQuote = identifierQuote();
    // Left unanswered, the server's default, which reads a backslash as an escape.
    dialect.backslash = sessionBackslash().value_or(Backslash::Escape);
    dialect.keywords = infoText(SQL_KEYWORDS).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (family_ == DriverFamily::Postgres) {
        // psqlODBC reports none. Words of the category 'U' are free to name a column; the
        // others are not everywhere (current_date, offset, char, left).
        const Result reserved =
            execute(QStringLiteral("select word from pg_get_keywords() where catcode <> 'U'"));
        for (qsizetype row = 0;
             reserved.ok() && reserved.hasRows() && row < reserved.rows->rowCount(); ++row) {
            dialect.keywords << reserved.rows->value(row, 0).toString();
        }
    }
    return dialect;
}

std::optional<Backslash> Connection::sessionBackslash() const {
    if (dbmsOf(1, dbmsName()) != Dbms::MySql) {
        return Backslash::Plain;
    }
    const Result mode = execute(QStringLiteral("select @@sql_mode"));
    if (!mode.ok() || !mode.hasRows() || mode.rows->rowCount() == 0) {
        return std::nullopt;
    }
    return backslashOfSqlMode(mode.rows->value(0, 0).toString());
}

QString Connection::defaultSchema() const {
    const QString dbms = dbmsName();
    QString query;
    if (dbms.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive)) {
        query = QStringLiteral("select current_schema()");
    } else if (dbms.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive)) {
        query = QStringLiteral("select schema_name()");
    } else {
        return {};
    }
    const Result result = execute(query);
    return result.ok() && result.hasRows() && result.rows->rowCount() > 0
               ? result.rows->value(0, 0).toString()
               : QString();
}

QString Connection::currentCatalog() const {
    if (!connected_) {
        return {};
    }
    if (family_ == DriverFamily::MySql) {
        // MariaDB's driver reports the text "null" when the login chose no database.
        const Result current = execute(QStringLiteral("select database()"));
        return current.ok() && current.hasRows() && current.rows->rowCount() > 0
                   ? current.rows->value(0, 0).toString()
                   : QString();
    }
    QByteArray value(1024, '\0');
    SQLINTEGER length = 0;
    if (!SQL_SUCCEEDED(SQLGetConnectAttr(handle_.get(), SQL_ATTR_CURRENT_CATALOG, value.data(),
                                         static_cast<SQLINTEGER>(value.size()), &length))) {
        return {};
    }
    return textBefore(value, length);
}

Result Connection::execute(const QString& sql, const FetchOptions& options) const {
    Statement statement(*this);
    Canceller* canceller = options.canceller.get();
    if (canceller != nullptr) {
        canceller->attach(statement.handle());
    }
    Result result;
    if (canceller != nullptr && canceller->isCancelled()) {
        result.error = stoppedError();
    } else if (!options.fetchRows) {
        if (family_ == DriverFamily::Sqlite) {
            // SQLite prepares against the schema it read last; a statement that runs checks
            // it, so that a table changed by another program is described as it now is.
            execute(QStringLiteral("select 1 from sqlite_master limit 0"));
        }
        describeSqliteResultFirst(statement, sql);
        result = describeWithoutRows(statement, sql);
    } else if (!run(statement, sql)) {
        result.error = statement.error();
    } else {
        if (canceller != nullptr) {
            // The rows are read with the handle attached only while the driver fetches.
            canceller->detach();
        }
        result = collect(statement, options);
    }
    if (canceller != nullptr) {
        canceller->detach();
        // Whatever the driver made of the cancel (an error, or rows cut short), a stopped
        // statement gives no rows; one that changed rows and ended keeps its count.
        if (canceller->isCancelled() && (!result.ok() || result.hasRows())) {
            Result stopped;
            stopped.error = stoppedError();
            return stopped;
        }
    }
    return noted(std::move(result));
}

bool Connection::run(Statement& statement, const QString& sql) const {
    if (prepareWithServerValues(statement, sql)) {
        return statement.executePrepared();
    }
    describeSqliteResultFirst(statement, sql);
    return statement.execute(sql);
}

void Connection::describeSqliteResultFirst(Statement& statement, const QString& sql) const {
    if (family_ != DriverFamily::Sqlite || !isSingleQuery(sql)) {
        return;
    }
    if (auto columns = detail::sqliteResultColumns(*this, sql)) {
        statement.readNextResultAs(std::move(*columns));
    }
}

Result Connection::executeWithoutRows(const QString& sql) const {
    Statement statement(*this);
    if (!statement.execute(sql)) {
        Result failed;
        failed.error = statement.error();
        return noted(std::move(failed));
    }
    return noted(collect(statement, {}));
}

bool Connection::prepareWithServerValues(Statement& statement, const QString& sql) const {
    // Only a query can be rewritten: anything else runs as written, without asking the
    // server to describe it first.
    if (family_ != DriverFamily::Postgres || !isQuery(sql)) {
        return false;
    }
    Statement query(*this);
    if (!query.prepare(sql) || !query.hasColumns()) {
        return false;
    }
    const Columns columns = query.describeColumns();
    const std::optional<QString> rewritten = withServerValues(sql, columns);
    if (!rewritten) {
        return false;
    }
    // Describing makes the server read the rewritten query; one it refuses runs as written.
    if (!statement.prepare(*rewritten) || !statement.hasColumns()) {
        statement.forgetError();
        return false;
    }
    statement.readNextResultAs(columns);
    return true;
}

Result Connection::executeWithParameters(const QString& sql, const QVariantList& parameters) const {
    Statement statement(*this);
    if (!statement.prepare(sql) || !statement.bindParameters(parameters) ||
        !statement.executePrepared()) {
        Result failed;
        failed.error = statement.error();
        return noted(std::move(failed));
    }
    return noted(collect(statement, {}));
}

Result Connection::catalogue(bool columns, const FetchOptions& options,
                             const QString& table) const {
    Statement statement(*this);
    Canceller* canceller = options.canceller.get();
    if (canceller != nullptr) {
        canceller->attach(statement.handle());
    }
    const bool stoppedBefore = canceller != nullptr && canceller->isCancelled();
    const QString catalog = stoppedBefore ? QString() : currentCatalog();
    const bool listed = !stoppedBefore && (columns ? statement.catalogColumns(catalog, table)
                                                   : statement.catalogTables(catalog));
    if (canceller != nullptr) {
        canceller->detach();
    }
    Result result;
    if (listed) {
        result = collect(statement, options);
    } else {
        result.error = stoppedBefore ? stoppedError() : statement.error();
    }
    if (canceller != nullptr && canceller->isCancelled()) {
        Result stopped;
        stopped.error = stoppedError();
        return stopped;
    }
    return result;
}

Result Connection::columns(const FetchOptions& options, const QString& table) const {
    return catalogue(true, options, table);
}

Result Connection::tables(const FetchOptions& options) const {
    Result result = catalogue(false, options);
    // The SQLite driver lists no table, and says nothing, when it cannot read the catalogue
    // of a damaged file: reading it plainly tells why.
    if (result.ok() && family_ == DriverFamily::Sqlite && result.rows &&
        result.rows->rowCount() == 0) {
        const Result check = execute(QStringLiteral("select count(*) from sqlite_master"));
        if (!check.ok()) {
            result.error = check.error;
        }
    }
    return result;
}

}  // namespace tabrix::db
