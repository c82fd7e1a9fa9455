#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "browser/identifiers.h"
#include "db/dbms.h"
#include "templates/builttext.h"
#include "templates/gridtemplates.h"

namespace tabrix::templates {

// Where the INSERT statements go, and how that connection writes names, values and the line
// between statements.
struct InsertTarget {
    QString table;  // written as it stands
    db::Dbms dbms = db::Dbms::Access;
    QString separator;
    browser::IdentifierStyle names;
    db::Backslash backslash = db::Backslash::Plain;  // how it reads a backslash in a text
};

// One INSERT statement per row, each followed by the separator line. A row holds the values
// of the columns in column order, NULL as an invalid QVariant. Without a grid query the
// statements name no column and hold no value. A value that cannot be written stops the text
// before its row. Values the DBMS has no literal for (NaN in SQLite) are written as NULL and
// counted in *writtenAsNull.
BuiltText InsertSqlText(const InsertTarget& target, const GridColumns& columns,
                        const QList<QVariantList>& rows, const QString& gridQuery,
                        int* writtenAsNull = nullptr);
// The status after values were written as NULL.
QString writtenAsNullStatus(int count);

}  // namespace tabrix::templates
