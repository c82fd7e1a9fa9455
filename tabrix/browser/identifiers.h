#pragma once

#include <QString>

namespace tabrix::browser {

struct IdentifierStyle {
    bool brackets = false;      // [name] (Access, SQL Server) rather than "name"
    bool foldsToLower = false;  // the DBMS reads unquoted names in lower case (PostgreSQL)
};

IdentifierStyle identifierStyle(int kind, const QString& dbmsName);
// A name as the statements Tabrix builds write it: unchanged when it is a plain identifier,
// otherwise quoted in the DBMS's way with embedded quote characters doubled.
QString sqlName(const QString& name, const IdentifierStyle& style);

}  // namespace tabrix::browser
