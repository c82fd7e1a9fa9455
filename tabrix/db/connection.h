#pragma once

#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

#include "db/dbms.h"
#include "db/driverchecks.h"
#include "db/driverfamily.h"
#include "db/odbchandles.h"
#include "db/result.h"

namespace tabrix::db {

// An open ODBC connection. Made only by open(); closed when destroyed.
class Statement;

class Connection {
public:
    // Opens without any driver prompt. On failure returns null and fills *error.
    static std::unique_ptr<Connection> open(const QString& connectionString, DbError* error);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void close();
    bool isOpen() const { return connected_; }
    // Whether the link to the database still stands, as far as the driver knows
    // (SQL_ATTR_CONNECTION_DEAD) and as far as the last statement told (an error of class
    // 08 says the link is gone).
    bool isAlive() const;

    QString dbmsName() const;
    QString driverName() const;
    QString currentCatalog() const;
    QString identifierQuote() const;
    // The DBMS's keywords that the driver names beyond ODBC's own (SQL_KEYWORDS), separated
    // by commas.
    QString keywords() const;
    // What the driver and the server tell of the SQL they read; for MySQL and MariaDB this
    // asks the server for its sql_mode, for PostgreSQL for its keywords.
    SqlDialect dialect() const;
    // How the session reads a backslash in a quoted text now: MySQL and MariaDB are asked for
    // their sql_mode, which a statement may have changed; nothing when the server does not
    // answer. Every other DBMS reads it as itself.
    std::optional<Backslash> sessionBackslash() const;
    // The schema that unqualified names mean, where the DBMS has one (PostgreSQL, SQL
    // Server); "" otherwise.
    QString defaultSchema() const;
    // The connection string as the driver manager completed it.
    QString completedConnectionString() const { return completed_; }

    Result execute(const QString& sql, const FetchOptions& options = {}) const;
    // Runs a statement that returns no rows (an INSERT), with nothing done beforehand to read
    // rows: its count of rows changed, or its error.
    Result executeWithoutRows(const QString& sql) const;
    // Runs a statement with "?" markers, each given the value of the same place in the list.
    Result executeWithParameters(const QString& sql, const QVariantList& parameters) const;
    // The driver's standard catalogue of tables and views (SQLTables): TABLE_CAT,
    // TABLE_SCHEM, TABLE_NAME, TABLE_TYPE, REMARKS; of the current catalogue (database) where
    // the driver has one, since a server's driver lists every database's tables otherwise.
    // The options' canceller can stop it.
    Result tables(const FetchOptions& options = {}) const;
    // The driver's standard catalogue of columns (SQLColumns) of every table and view of the
    // current catalogue, or of the one table named: TABLE_CAT, TABLE_SCHEM, TABLE_NAME,
    // COLUMN_NAME and the rest, by table and position. The options' canceller can stop it.
    Result columns(const FetchOptions& options = {}, const QString& table = {}) const;

    SQLHDBC handle() const { return handle_.get(); }
    DriverFamily family() const { return family_; }
    // How its results' values are read, as checked when it opened.
    const detail::ReadForms& readForms() const { return readForms_; }

private:
    Connection() = default;
    static std::unique_ptr<Connection> connect(const QString& connectionString, DbError* error);
    QString infoText(SQLUSMALLINT infoType, qsizetype capacity = 1024) const;
    // SQLColumns or SQLTables of the current catalogue, stopped by the options' canceller.
    Result catalogue(bool columns, const FetchOptions& options, const QString& table = {}) const;
    // Notes a failure that says the link is gone, and gives the result back.
    Result noted(Result result) const;
    // Prepares a PostgreSQL query to return its dates and money as the server writes them (see
    // servertext.h); false, with nothing prepared, where it does not need to or cannot.
    bool prepareWithServerValues(Statement& statement, const QString& sql) const;
    // Runs a statement that is not yet run, in the way its DBMS reads its values exactly.
    bool run(Statement& statement, const QString& sql) const;
    // Has the statement read a SQLite query's result as SQLite describes its columns: with
    // its names and declared types (see sqlitecolumns.h).
    void describeSqliteResultFirst(Statement& statement, const QString& sql) const;

    detail::OdbcHandle handle_;
    bool connected_ = false;
    DriverFamily family_ = DriverFamily::Standard;
    detail::ReadForms readForms_;
    QString completed_;
    mutable bool linkLost_ = false;
};

}  // namespace tabrix::db
