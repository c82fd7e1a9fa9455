/*
 * Decides how names are written in SQL for a connection. identifierStyle picks the quote
 * characters, case folding and reserved words once, and the other functions take that style.
 * sqlName quotes only names that would not survive unquoted, while quotedName always quotes.
 * typedNameSql and sqlColumnEntries leave alone text that is already written as SQL or is not a
 * column.
 */
#include "browser/identifiers.h"

#include <QSet>

#include <algorithm>

namespace tabrix::browser {

namespace {

// Backtick style never leaves a name plain. Under folding, an uppercase letter forces quotes: in
// PostgreSQL, an unquoted Orders would become orders.
bool isPlain(const QString& name, const IdentifierStyle& style) {
    if (style.quotes == NameQuotes::Backticks || name.isEmpty() || name.at(0).isDigit() ||
        isReserved(name, style.reserved)) {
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

bool isIdentifierWord(QStringView part) {
    if (part.isEmpty() || part.at(0).isDigit()) {
        return false;
    }
    return std::all_of(part.begin(), part.end(),
                       [](QChar ch) { return ch.isLetterOrNumber() || ch == QLatin1Char('_'); });
}

// The length of the quoted name that starts `text` ("a""b", [a]]b], `a``b`), or 0.
qsizetype quotedNameLength(QStringView text) {
    if (text.isEmpty()) {
        return 0;
    }
    const QChar open = text.at(0);
    const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
    if (open != QLatin1Char('"') && open != QLatin1Char('[') && open != QLatin1Char('`')) {
        return 0;
    }
    // Example [a]]b]: at 2 the ] is doubled and skipped, and at 5 the lone ] closes, so the length
    // is 6. Empty quotes close at 1 and give 0, so they are not a name.
    for (qsizetype at = 1; at < text.size(); ++at) {
        if (text.at(at) != close) {
            continue;
        }
        if (at + 1 < text.size() && text.at(at + 1) == close) {
            ++at;  // a doubled closing character stands for itself
            continue;
        }
        return at > 1 ? at + 1 : 0;
    }
    return 0;
}

// Whether the text is written as SQL writes a name: parts, each a plain word or a quoted
// name, joined by "."; true only when it is quoted or qualified.
bool isWrittenName(QStringView text) {
    // Example dbo.[Order Details]: dbo is a word ending at the dot at 3, and the quoted part runs
    // from 4 to 19, the end, so the result is true. A single plain word gives false, leaving the
    // choice to sqlName.
    bool quoted = false;
    int parts = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype quotedLength = quotedNameLength(text.mid(at));
        qsizetype end = at + quotedLength;
        if (quotedLength > 0) {
            quoted = true;
        } else {
            end = text.indexOf(QLatin1Char('.'), at);
            if (end < 0) {
                end = text.size();
            }
            if (!isIdentifierWord(text.mid(at, end - at))) {
                return false;
            }
        }
        ++parts;
        if (end == text.size()) {
            return quoted || parts > 1;
        }
        // After a quoted part, only a dot may follow.
        if (text.at(end) != QLatin1Char('.')) {
            return false;
        }
        at = end + 1;
    }
    // Reached for empty text or text ending in a dot, such as "a.".
    return false;
}

}  // namespace

// Kinds 0 and 2 always use brackets. A driver with no quote character gets backticks only for
// MySQL, and any other case keeps IdentifierStyle's default quotes.
IdentifierStyle identifierStyle(int kind, const QString& dbmsName, const QString& identifierQuote,
                                const QStringList& keywords) {
    IdentifierStyle style;
    const QString quote = identifierQuote.trimmed();
    if (kind == 0 || kind == 2 || quote == QLatin1String("[")) {
        style.quotes = NameQuotes::Brackets;
    } else if (quote == QLatin1String("`") ||
               (quote.isEmpty() && db::dbmsOf(kind, dbmsName) == db::Dbms::MySql)) {
        style.quotes = NameQuotes::Backticks;
    }
    style.foldsToLower = dbmsName.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive);
    style.reserved = reservedWords(db::dbmsOf(kind, dbmsName), keywords);
    return style;
}

IdentifierStyle identifierStyle(int kind, const db::SqlDialect& dialect) {
    return identifierStyle(kind, dialect.dbmsName, dialect.identifierQuote, dialect.keywords);
}

// The closing character inside the name is doubled, so a]b becomes [a]]b]. DoubleQuotes leaves the
// switch for the shared ending.
QString quotedName(const QString& name, const IdentifierStyle& style) {
    QString escaped = name;
    switch (style.quotes) {
        case NameQuotes::Brackets:
            escaped.replace(QLatin1Char(']'), QStringLiteral("]]"));
            return QLatin1Char('[') + escaped + QLatin1Char(']');
        case NameQuotes::Backticks:
            escaped.replace(QLatin1Char('`'), QStringLiteral("``"));
            return QLatin1Char('`') + escaped + QLatin1Char('`');
        case NameQuotes::DoubleQuotes:
            break;
    }
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString sqlName(const QString& name, const IdentifierStyle& style) {
    // No name stays no name: quotes around nothing would name a table "".
    if (name.isEmpty() || isPlain(name, style)) {
        return name;
    }
    return quotedName(name, style);
}

// dbo.orders or "Order" stay as typed, while order details is quoted as needed.
QString typedNameSql(const QString& typed, const IdentifierStyle& style) {
    return isWrittenName(typed) ? typed : sqlName(typed, style);
}

// Each part is quoted separately, so a dot inside a name stays within its quotes.
QString qualifiedSqlName(const QString& schema, const QString& name, const IdentifierStyle& style) {
    return sqlName(schema, style) + QLatin1Char('.') + sqlName(name, style);
}

QStringList sqlColumnEntries(const QStringList& entries, const QStringList& columnNames,
                             const IdentifierStyle& style) {
    // The lookup is exact and case-sensitive. Entries that are not column names, such as
    // expressions, pass through unchanged.
    const QSet<QString> columns(columnNames.begin(), columnNames.end());
    QStringList written;
    written.reserve(entries.size());
    for (const QString& entry : entries) {
        written << (columns.contains(entry) ? sqlName(entry, style) : entry);
    }
    return written;
}

}  // namespace tabrix::browser
