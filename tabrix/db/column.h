#pragma once

#include <QList>
#include <QString>

namespace tabrix::db {

// One column of a result as the driver describes it.
struct Column {
    QString name;
    int adoType = 0;        // ADO DataTypeEnum code, see adotypes.h
    int sqlType = 0;        // the ODBC SQL type the driver reported
    QString typeName = {};  // the DBMS's own name of the type (SQL_DESC_TYPE_NAME)
    bool isUnsigned = false;
    qulonglong size = 0;
    int decimalDigits = 0;
    bool nullable = true;
};

using Columns = QList<Column>;

}  // namespace tabrix::db
