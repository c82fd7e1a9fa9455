#pragma once

#include <QString>

#include "serverfixture.h"

namespace tabrix::test {

// A fresh database on the PostgreSQL test server named by TABRIX_PG_HOST, TABRIX_PG_PORT,
// TABRIX_PG_USER and TABRIX_PG_PASSWORD (tools/test-postgres.sh starts one), made and filled
// by the psql program, independently of the code under test, and dropped again on
// destruction.
class PostgresFixture : public ServerFixture {
public:
    // Fails the running test when the server answers but the SQL cannot be applied.
    explicit PostgresFixture(const QString& sql = {});
    ~PostgresFixture() override;
    PostgresFixture(const PostgresFixture&) = delete;
    PostgresFixture& operator=(const PostgresFixture&) = delete;

    // False when no test server is named or it does not answer; the test should QSKIP with
    // unavailableReason().
    bool isAvailable() const override { return available_; }
    QString unavailableReason() const override { return unavailableReason_; }
    bool isValid() const override { return valid_; }

    QString databaseName() const override { return database_; }
    // "Driver={PostgreSQL Unicode};Server=...;Port=...;Database=...;UID=...;PWD=..."
    QString connectionString() const override;
    QString connectionStringWithoutPassword() const override;
    // Runs more SQL in the database with psql; returns its output, unaligned and without
    // headings: one line a row, columns split by "|", NULL as nothing.
    QString run(const QString& sql) const override;
    QString rows(const QString& sql) const override;

private:
    bool psql(const QString& database, const QString& sql, QString* output, QString* error) const;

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
