#pragma once

#include <QString>

#include "serverfixture.h"

namespace tabrix::test {

// A fresh database on the MariaDB test server named by TABRIX_MARIADB_HOST,
// TABRIX_MARIADB_PORT, TABRIX_MARIADB_USER and TABRIX_MARIADB_PASSWORD (tools/test-mariadb.sh
// starts one), made and filled by the mariadb client, independently of the code under test,
// and dropped again on destruction.
class MariaDbFixture : public ServerFixture {
public:
    // Fails the running test when the server answers but the SQL cannot be applied.
    explicit MariaDbFixture(const QString& sql = {});
    ~MariaDbFixture() override;
    MariaDbFixture(const MariaDbFixture&) = delete;
    MariaDbFixture& operator=(const MariaDbFixture&) = delete;

    // False when no test server is named or it does not answer; the test should QSKIP with
    // unavailableReason().
    bool isAvailable() const override { return available_; }
    QString unavailableReason() const override { return unavailableReason_; }
    bool isValid() const override { return valid_; }

    QString databaseName() const override { return database_; }
    // "Driver={MariaDB Unicode};Server=...;Port=...;Database=...;UID=...;PWD=..."
    QString connectionString() const override;
    QString connectionStringWithoutPassword() const override;
    // Runs more SQL in the database with the mariadb client; returns its output as the client
    // prints it in batch mode without headings: one line a row, columns split by tabs, NULL as
    // "NULL", every other value as it is.
    QString run(const QString& sql) const override;
    QString rows(const QString& sql) const override;

private:
    bool client(const QString& database, const QString& sql, QString* output, QString* error) const;

    QString host_;
    QString port_;
    QString user_;
    QString password_;
    QString database_;
    QString unavailableReason_;
    bool available_ = false;
    bool valid_ = false;
};

}  // namespace tabrix::test
