#pragma once

#include <QString>

#include "serverfixture.h"

namespace tabrix::test {

// A fresh database on the PostgreSQL test server named by TABRIX_PG_HOST, TABRIX_PG_PORT,
// TABRIX_PG_USER and TABRIX_PG_PASSWORD (tools/test-postgres.sh starts one), made and filled
// by psql. Its rows() come as psql prints them unaligned: the values split by "|", NULL as
// nothing.
class PostgresFixture : public ServerFixture {
public:
    // Fails the running test when the server answers but the SQL cannot be applied.
    explicit PostgresFixture(const QString& sql = {});
};

}  // namespace tabrix::test
