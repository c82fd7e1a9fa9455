#include "browser/identifiers.h"

#include <QSet>

namespace tabrix::browser {

namespace {

bool isReservedWord(const QString& name) {
    static const QSet<QString> kWords = {
        QStringLiteral("ADD"),        QStringLiteral("ALL"),        QStringLiteral("ALTER"),
        QStringLiteral("AND"),        QStringLiteral("ANY"),        QStringLiteral("AS"),
        QStringLiteral("ASC"),        QStringLiteral("BETWEEN"),    QStringLiteral("BY"),
        QStringLiteral("CASE"),       QStringLiteral("CHECK"),      QStringLiteral("COLUMN"),
        QStringLiteral("CONSTRAINT"), QStringLiteral("CREATE"),     QStringLiteral("CROSS"),
        QStringLiteral("DATABASE"),   QStringLiteral("DEFAULT"),    QStringLiteral("DELETE"),
        QStringLiteral("DESC"),       QStringLiteral("DISTINCT"),   QStringLiteral("DROP"),
        QStringLiteral("ELSE"),       QStringLiteral("END"),        QStringLiteral("EXCEPT"),
        QStringLiteral("EXISTS"),     QStringLiteral("FOREIGN"),    QStringLiteral("FROM"),
        QStringLiteral("FULL"),       QStringLiteral("GROUP"),      QStringLiteral("HAVING"),
        QStringLiteral("IN"),         QStringLiteral("INDEX"),      QStringLiteral("INNER"),
        QStringLiteral("INSERT"),     QStringLiteral("INTERSECT"),  QStringLiteral("INTO"),
        QStringLiteral("IS"),         QStringLiteral("JOIN"),       QStringLiteral("KEY"),
        QStringLiteral("LEFT"),       QStringLiteral("LIKE"),       QStringLiteral("LIMIT"),
        QStringLiteral("NOT"),        QStringLiteral("NULL"),       QStringLiteral("ON"),
        QStringLiteral("OR"),         QStringLiteral("ORDER"),      QStringLiteral("OUTER"),
        QStringLiteral("PRIMARY"),    QStringLiteral("REFERENCES"), QStringLiteral("RIGHT"),
        QStringLiteral("SELECT"),     QStringLiteral("SET"),        QStringLiteral("TABLE"),
        QStringLiteral("THEN"),       QStringLiteral("TO"),         QStringLiteral("TOP"),
        QStringLiteral("UNION"),      QStringLiteral("UNIQUE"),     QStringLiteral("UPDATE"),
        QStringLiteral("USER"),       QStringLiteral("VALUES"),     QStringLiteral("VIEW"),
        QStringLiteral("WHEN"),       QStringLiteral("WHERE"),      QStringLiteral("WITH")};
    return kWords.contains(name.toUpper());
}

bool isPlain(const QString& name, const IdentifierStyle& style) {
    if (name.isEmpty() || name.at(0).isDigit() || isReservedWord(name)) {
        return false;
    }
    for (const QChar ch : name) {
        if (!(ch.isLetterOrNumber() || ch == QLatin1Char('_'))) {
            return false;
        }
        if (style.foldsToLower && ch.isUpper()) {
            return false;
        }
    }
    return true;
}

}  // namespace

IdentifierStyle identifierStyle(int kind, const QString& dbmsName) {
    IdentifierStyle style;
    style.brackets = kind == 0 || kind == 2;
    style.foldsToLower = dbmsName.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive);
    return style;
}

QString sqlName(const QString& name, const IdentifierStyle& style) {
    // No name stays no name: quotes around nothing would name a table "".
    if (name.isEmpty() || isPlain(name, style)) {
        return name;
    }
    if (style.brackets) {
        QString escaped = name;
        escaped.replace(QLatin1Char(']'), QStringLiteral("]]"));
        return QLatin1Char('[') + escaped + QLatin1Char(']');
    }
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString qualifiedSqlName(const QString& schema, const QString& name, const IdentifierStyle& style) {
    return sqlName(schema, style) + QLatin1Char('.') + sqlName(name, style);
}

QStringList sqlColumnEntries(const QStringList& entries, const QStringList& columnNames,
                             const IdentifierStyle& style) {
    const QSet<QString> columns(columnNames.begin(), columnNames.end());
    QStringList written;
    written.reserve(entries.size());
    for (const QString& entry : entries) {
        written << (columns.contains(entry) ? sqlName(entry, style) : entry);
    }
    return written;
}

}  // namespace tabrix::browser
