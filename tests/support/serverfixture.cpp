#include "serverfixture.h"

#include "mariadbfixture.h"
#include "postgresfixture.h"

namespace tabrix::test {

std::unique_ptr<ServerFixture> serverFixture(const QString& server, const QString& sql) {
    if (server == QLatin1String("MariaDB")) {
        return std::make_unique<MariaDbFixture>(sql);
    }
    return std::make_unique<PostgresFixture>(sql);
}

}  // namespace tabrix::test
