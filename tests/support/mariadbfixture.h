#pragma once

#include <QString>

#include "serverfixture.h"

namespace tabrix::test {

// A fresh database on the MariaDB test server named by TABRIX_MARIADB_HOST,
// TABRIX_MARIADB_PORT, TABRIX_MARIADB_USER and TABRIX_MARIADB_PASSWORD (tools/test-mariadb.sh
// starts one), made and filled by the mariadb client. Its run() returns what the client
// prints in batch mode without headings: one line a row, columns split by tabs, NULL as
// "NULL", every other value as it is; rows() splits the values by "|" instead.
class MariaDbFixture : public ServerFixture {
public:
    // Fails the running test when the server answers but the SQL cannot be applied.
    explicit MariaDbFixture(const QString& sql = {});
};

}  // namespace tabrix::test
