#include "db/adotypes.h"

#include <sql.h>
#include <sqlext.h>

namespace tabrix::db {

namespace {

struct TypeMapping {
    int sqlType;
    int signedAdo;
    int unsignedAdo;
};

constexpr TypeMapping kMappings[] = {
    {SQL_CHAR, AdoType::Char, AdoType::Char},
    {SQL_VARCHAR, AdoType::VarChar, AdoType::VarChar},
    {SQL_LONGVARCHAR, AdoType::LongVarChar, AdoType::LongVarChar},
    {SQL_WCHAR, AdoType::WChar, AdoType::WChar},
    {SQL_WVARCHAR, AdoType::VarWChar, AdoType::VarWChar},
    {SQL_WLONGVARCHAR, AdoType::LongVarWChar, AdoType::LongVarWChar},
    {SQL_DECIMAL, AdoType::Numeric, AdoType::Numeric},
    {SQL_NUMERIC, AdoType::Numeric, AdoType::Numeric},
    {SQL_SMALLINT, AdoType::SmallInt, AdoType::UnsignedSmallInt},
    {SQL_INTEGER, AdoType::Integer, AdoType::UnsignedInt},
    {SQL_BIGINT, AdoType::BigInt, AdoType::UnsignedBigInt},
    {SQL_TINYINT, AdoType::TinyInt, AdoType::UnsignedTinyInt},
    {SQL_REAL, AdoType::Single, AdoType::Single},
    {SQL_FLOAT, AdoType::Double, AdoType::Double},
    {SQL_DOUBLE, AdoType::Double, AdoType::Double},
    {SQL_BIT, AdoType::Boolean, AdoType::Boolean},
    {SQL_TYPE_DATE, AdoType::DBDate, AdoType::DBDate},
    {SQL_TYPE_TIME, AdoType::DBTime, AdoType::DBTime},
    {SQL_TYPE_TIMESTAMP, AdoType::DBTimeStamp, AdoType::DBTimeStamp},
    // ODBC 2 drivers still report the old date and time codes.
    {SQL_DATE, AdoType::DBDate, AdoType::DBDate},
    {SQL_TIME, AdoType::DBTime, AdoType::DBTime},
    {SQL_TIMESTAMP, AdoType::DBTimeStamp, AdoType::DBTimeStamp},
    {SQL_GUID, AdoType::Guid, AdoType::Guid},
    {SQL_BINARY, AdoType::Binary, AdoType::Binary},
    {SQL_VARBINARY, AdoType::VarBinary, AdoType::VarBinary},
    {SQL_LONGVARBINARY, AdoType::LongVarBinary, AdoType::LongVarBinary},
};

}  // namespace

int adoTypeFromSql(int sqlType, bool isUnsigned, qulonglong columnSize) {
    // mdbtools describes an Access Single as a FLOAT of 4 bytes.
    if (sqlType == SQL_FLOAT && columnSize == 4) {
        return AdoType::Single;
    }
    for (const TypeMapping& mapping : kMappings) {
        if (mapping.sqlType == sqlType) {
            return isUnsigned ? mapping.unsignedAdo : mapping.signedAdo;
        }
    }
    return AdoType::Variant;
}

}  // namespace tabrix::db
