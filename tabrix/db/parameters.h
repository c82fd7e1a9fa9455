#pragma once

#include <QByteArray>
#include <QVariant>
#include <QVariantList>

#include <vector>

#include "db/driverfamily.h"
#include "db/odbchandles.h"

namespace tabrix::db::detail {

// The values of a statement's "?" markers, bound in order and kept alive until it has run.
// An invalid QVariant is NULL; Booleans, integers, doubles, text and bytes keep their type;
// any other value (a date, say) is sent as its text.
class ParameterBuffers {
public:
    // False, with *error set, when the driver refuses a binding.
    bool bind(SQLHSTMT statement, DriverFamily family, const QVariantList& values, DbError* error);

private:
    struct Bound {
        QByteArray data;
        SQLLEN indicator = 0;
    };
    std::vector<Bound> bound_;
};

}  // namespace tabrix::db::detail
