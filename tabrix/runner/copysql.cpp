/*
 * Builds the text of the SQL that a table copy runs, and the status it ends with. The source is
 * read with firstRowsStatement. The target gets a Create Table whose column types come from
 * sqliteColumnType and a parameterised Insert, and both write names through sqliteName.
 * targetColumnsStatement lists the columns a target table already has, and sameColumns compares
 * them with the copied ones, folding ASCII case. copiedStatus puts the counts and the lists of
 * skipped and failed tables into one line.
 */
#include "runner/copysql.h"

#include <QFileInfo>
#include <QSet>

#include "browser/identifiers.h"
#include "db/adotypes.h"
#include "runner/schemasql.h"

namespace tabrix::runner {

namespace {

constexpr int kFirstRows = 10;
// The most decimal digits a double keeps.
constexpr qulonglong kDoubleDigits = 15;

// Names in the order of the columns, quoted as sqliteName needs, so that they line up with the
// markers of insertRowStatement.
QStringList namesOf(const db::Columns& columns) {
    QStringList names;
    for (const db::Column& column : columns) {
        names << sqliteName(column.name);
    }
    return names;
}

// SQLite folds only ASCII letters when it compares names.
QString asciiLower(const QString& name) {
    // Only A to Z shift, by the distance between the two ASCII cases: "Ab_É" becomes "ab_É", so
    // names that differ only in the case of a non-ASCII letter stay different.
    QString folded = name;
    for (QChar& ch : folded) {
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) {
            ch = QChar(ch.unicode() + ('a' - 'A'));
        }
    }
    return folded;
}

}  // namespace

QString firstRowsStatement(const QString& tableSql, int kind) {
    // Every other kind takes the limit form: for the table text T this gives "Select * from T
    // limit 10".
    if (kind == 0 || kind == 2) {
        return QStringLiteral("Select top %1 * from ").arg(kFirstRows) + tableSql;
    }
    return QStringLiteral("Select * from ") + tableSql +
           QStringLiteral(" limit %1").arg(kFirstRows);
}

QString sqliteName(const QString& name) {
    // A function-local static: the style is made on the first call and shared by all later ones.
    static const browser::IdentifierStyle kSqlite =
        browser::identifierStyle(1, QStringLiteral("SQLite"), QStringLiteral("\""));
    return browser::sqlName(name, kSqlite);
}

QString sqliteColumnType(const db::Column& column) {
    using namespace db::AdoType;
    switch (column.adoType) {
        case SmallInt:
        case Integer:
        case TinyInt:
        case UnsignedTinyInt:
        case UnsignedSmallInt:
        case UnsignedInt:
        case BigInt:
            return QStringLiteral("INTEGER");
        case UnsignedBigInt:
            // SQLite's integers end at 2^63 - 1, and an INTEGER column makes a larger one a
            // REAL of 15 digits.
            return QStringLiteral("TEXT");
        case Single:
        case Double:
            return QStringLiteral("REAL");
        case Decimal:
        case Numeric:
        case VarNumeric:
        case Currency:
            // The size is taken as a count of digits, and 0 as not known: a size of 18 gives TEXT,
            // one of 12 gives NUMERIC.
            if (column.size == 0 || column.size > kDoubleDigits) {
                return QStringLiteral("TEXT");
            }
            return QStringLiteral("NUMERIC");
        case Boolean:
            return QStringLiteral("BOOLEAN");
        case DBDate:
            return QStringLiteral("DATE");
        case DBTime:
            return QStringLiteral("TIME");
        case Date:
        case DBTimeStamp:
            return QStringLiteral("DATETIME");
        case Guid:
        case Char:
        case WChar:
        case VarChar:
        case LongVarChar:
        case VarWChar:
        case LongVarWChar:
            return QStringLiteral("TEXT");
        case Binary:
        case VarBinary:
        case LongVarBinary:
            return QStringLiteral("BLOB");
        // An empty type makes createTableStatement write the column's name alone.
        default:
            return {};
    }
}

QString createTableStatement(const QString& table, const db::Columns& columns) {
    QStringList definitions;
    for (const db::Column& column : columns) {
        const QString type = sqliteColumnType(column);
        definitions << (type.isEmpty() ? sqliteName(column.name)
                                       : sqliteName(column.name) + QLatin1Char(' ') + type);
    }
    return QStringLiteral("Create Table ") + sqliteName(table) + QStringLiteral(" (") +
           definitions.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString insertRowStatement(const QString& table, const db::Columns& columns) {
    QStringList markers;
    // One marker per column, in the order namesOf gives the names, so the values bound to the
    // statement must come in column order.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        markers << QStringLiteral("?");
    }
    return QStringLiteral("Insert Into ") + sqliteName(table) + QStringLiteral(" (") +
           namesOf(columns).join(QStringLiteral(", ")) + QStringLiteral(") Values (") +
           markers.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString targetColumnsStatement(const QString& table) {
    return QStringLiteral("select name from pragma_table_info(") + sqlText(table) +
           QStringLiteral(") order by cid");
}

// Sets drop order and duplicates: target columns "ID" and "Name" match copied ones named "name"
// and "id". The raw names are compared, not sqliteName's quoted forms.
bool sameColumns(const QStringList& targetColumns, const db::Columns& copied) {
    QSet<QString> target;
    for (const QString& name : targetColumns) {
        target.insert(asciiLower(name));
    }
    QSet<QString> source;
    for (const db::Column& column : copied) {
        source.insert(asciiLower(column.name));
    }
    return target == source;
}

QString copiedStatus(int tables, qsizetype rows, const QString& target,
                     const QStringList& notCopied, qsizetype writtenAsNull,
                     const QStringList& failed) {
    // QFileInfo cuts the target's path down to its file name; each later part is added only when
    // its list or count is not empty.
    QString status = QStringLiteral("%1 Tables and %2 Rows Copied to ").arg(tables).arg(rows) +
                     QFileInfo(target).fileName();
    if (!notCopied.isEmpty()) {
        status += QStringLiteral("; not copied, as they stand above the current table: ") +
                  notCopied.join(QStringLiteral(", "));
    }
    if (!failed.isEmpty()) {
        status += QStringLiteral("; failed: ") + failed.join(QStringLiteral(", "));
    }
    if (writtenAsNull > 0) {
        status += QStringLiteral("; %1 NaN values written as NULL, which SQLite has no value for")
                      .arg(writtenAsNull);
    }
    return status;
}

}  // namespace tabrix::runner
