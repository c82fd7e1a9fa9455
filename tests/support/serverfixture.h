#pragma once

#include <QString>

#include <memory>

namespace tabrix::test {

// Where a test server listens and whom it lets in.
struct ServerAddress {
    QString host;
    QString port;
    QString user;
    QString password;
};

// What sets one kind of test server apart from the others.
struct ServerKind {
    const char* name;               // "PostgreSQL"
    const char* environmentPrefix;  // "TABRIX_PG": TABRIX_PG_HOST, ..._PORT, ..._USER, ..._PASSWORD
    const char* driver;             // "PostgreSQL Unicode"
    QString (*createDatabase)(const QString& name);
    QString (*dropDatabase)(const QString& name);
    // Runs SQL with the server's own client in that database, or where databases are made and
    // dropped when it is empty; the client's error text goes to *error.
    bool (*client)(const ServerAddress& address, const QString& database, const QString& sql,
                   QString* output, QString* error);
    // The client's output of a query, as one line a row with the values split by "|".
    QString (*rows)(QString output);
};

// A fresh database on one of the test servers started by tools/test-postgres.sh or
// tools/test-mariadb.sh and named by their environment variables, made and filled by the
// server's own client, independently of the code under test, and dropped again on destruction.
class ServerFixture {
public:
    virtual ~ServerFixture();
    ServerFixture(const ServerFixture&) = delete;
    ServerFixture& operator=(const ServerFixture&) = delete;

    // False when no test server is named or it does not answer; the test should QSKIP with
    // unavailableReason().
    bool isAvailable() const { return available_; }
    QString unavailableReason() const { return unavailableReason_; }
    // False when the server answered but the fixture's SQL could not be applied; the running
    // test has failed then.
    bool isValid() const { return valid_; }
    QString databaseName() const { return database_; }
    // "Driver={...};Server=...;Port=...;Database=...;UID=...;PWD=..."
    QString connectionString() const;
    QString connectionStringWithoutPassword() const;
    // Runs more SQL in the database with the server's own client; returns its output.
    QString run(const QString& sql) const;
    // The rows of a query as the client prints them: one line a row, the values split by "|".
    QString rows(const QString& sql) const;

protected:
    ServerFixture(const ServerKind& kind, const QString& sql);

private:
    const ServerKind& kind_;
    ServerAddress address_;
    QString database_;
    QString unavailableReason_;
    bool available_ = false;
    bool valid_ = false;
};

// The fixture of the server named "PostgreSQL" or "MariaDB", with that SQL applied.
std::unique_ptr<ServerFixture> serverFixture(const QString& server, const QString& sql = {});

}  // namespace tabrix::test
