#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "browser/identifiers.h"
#include "templates/builttext.h"
#include "templates/gridtemplates.h"

namespace tabrix::templates {

// Where the INSERT statements go, and how that connection writes names, dates and the line
// between statements.
struct InsertTarget {
    QString table;  // written as it stands
    int kind = 0;   // the connection kind: 0 Access, 1 any other DBMS, 2 SQL Server
    QString separator;
    browser::IdentifierStyle names;
};

// One INSERT statement per row, each followed by the separator line. A row holds the values
// of the columns in column order, NULL as an invalid QVariant. Without a grid query the
// statements name no column and hold no value. A value that cannot be written stops the text
// before its row.
BuiltText InsertSqlText(const InsertTarget& target, const GridColumns& columns,
                        const QList<QVariantList>& rows, const QString& gridQuery);

}  // namespace tabrix::templates
