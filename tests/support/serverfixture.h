#pragma once

#include <QString>

#include <memory>

namespace tabrix::test {

// A fresh database on one of the test servers, for the tests that run alike on each.
class ServerFixture {
public:
    virtual ~ServerFixture() = default;

    // False when no test server is named or it does not answer; the test should QSKIP with
    // unavailableReason().
    virtual bool isAvailable() const = 0;
    virtual QString unavailableReason() const = 0;
    virtual bool isValid() const = 0;
    virtual QString databaseName() const = 0;
    virtual QString connectionString() const = 0;
    virtual QString connectionStringWithoutPassword() const = 0;
    // Runs more SQL in the database with the server's own client; returns its output.
    virtual QString run(const QString& sql) const = 0;
    // The rows of a query as the client prints them: one line a row, the values split by "|".
    virtual QString rows(const QString& sql) const = 0;
};

// The fixture of the server named "PostgreSQL" or "MariaDB", with that SQL applied.
std::unique_ptr<ServerFixture> serverFixture(const QString& server, const QString& sql = {});

}  // namespace tabrix::test
