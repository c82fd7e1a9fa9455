/*
 * Offers SQL completions at the caret. readCompletionCatalog reads a connection's tables and
 * columns once into a shared CompletionCatalog. For each request, completionsAt finds the
 * statement around the caret and the word being typed, then tokenises the statement. It chooses
 * among three cases: members after "name.", tables where a table is expected, or columns of the
 * statement's tables plus all tables and keywords otherwise. Offer filters the candidates by the
 * typed prefix, drops repeated ones and sorts the rest. CompletionCatalog looks tables up by
 * lower-cased name, and the keyword set it carries is upper-case.
 */
#include "runner/completion.h"

#include <QSet>

#include <algorithm>
#include <vector>

#include "browser/catalog.h"
#include "db/canceller.h"
#include "db/connection.h"

namespace tabrix::runner {

namespace {

const QStringList& commonKeywords() {
    // Built once on first use; the words are upper-case, like those that completionKeywords adds.
    static const QStringList kWords =
        QStringLiteral(
            "ADD ALL ALTER AND AS ASC AVG BEGIN BETWEEN BLOB BOOLEAN BY CASCADE CASE CAST CHAR "
            "CHECK COALESCE COLUMN COMMIT CONSTRAINT COUNT CREATE CROSS CURRENT_DATE "
            "CURRENT_TIMESTAMP DATE DECIMAL DEFAULT DELETE DESC DISTINCT DOUBLE DROP ELSE END "
            "EXCEPT EXISTS EXPLAIN FALSE FETCH FOREIGN FROM FULL GROUP HAVING IF IN INDEX INNER "
            "INSERT INTEGER INTERSECT INTO IS JOIN KEY LEFT LIKE LIMIT MAX MIN NATURAL NOT NULL "
            "NULLIF NUMERIC OFFSET ON OR ORDER OUTER PRIMARY REAL RECURSIVE REFERENCES REPLACE "
            "RETURNING RIGHT ROLLBACK SELECT SET SUM TABLE TEXT THEN TIMESTAMP TRANSACTION TRIGGER "
            "TRUE UNION UNIQUE UPDATE USING VALUES VARCHAR VIEW WHEN WHERE WITH")
            .split(QLatin1Char(' '));
    return kWords;
}

bool isKeywordIn(const QSet<QString>& keywords, QStringView word) {
    // The set holds upper-case words, so the word is upper-cased before lookup.
    return keywords.contains(word.toString().toUpper());
}

bool is(QStringView word, const char* keyword) {
    return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// A token of a statement: a bare word, a quoted name (unquoted) or another character.
// Literals and comments are left out, a literal as an "other" token.
struct Token {
    enum Kind { Word, Name, Other } kind;
    QString text;
};

QString unquoted(QStringView quoted) {
    if (quoted.size() < 2) {
        return quoted.toString();
    }
    const QChar open = quoted.front();
    const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
    // The outer pair is dropped and each doubled closing character collapses to one, so [a]]b]
    // gives a]b and "x""y" gives x"y. Text shorter than 2 characters is returned as is.
    QString name = quoted.mid(1, quoted.size() - 2).toString();
    name.replace(QString(2, close), QString(close));
    return name;
}

QList<Token> tokensOf(QStringView text, const SqlReading& reading) {
    QList<Token> tokens;
    qsizetype pos = 0;
    while (pos < text.size()) {
        // Each step resumes at token.end, so every character of the text belongs to exactly one
        // token.
        const SqlToken token = sqlTokenAt(text, pos, reading);
        const QStringView piece = text.mid(pos, token.end - pos);
        switch (token.kind) {
            case SqlTokenKind::Blank:
            case SqlTokenKind::Comment:
                break;
            case SqlTokenKind::Name:
                tokens << Token{Token::Name, unquoted(piece)};
                break;
            case SqlTokenKind::Text:
                // A literal keeps only a placeholder, so its content can never be read as a name,
                // a comma or a keyword.
                tokens << Token{Token::Other, QStringLiteral("'")};
                break;
            case SqlTokenKind::Word:
                tokens << Token{Token::Word, piece.toString()};
                break;
            case SqlTokenKind::Other:
                tokens << Token{Token::Other, piece.toString()};
                break;
        }
        pos = token.end;
    }
    return tokens;
}

// A table the statement names, as the table list would write it, and its alias.
struct TableReference {
    QString table;
    QString alias;
};

bool isNameToken(const Token& token, const QSet<QString>& keywords) {
    return token.kind == Token::Name ||
           (token.kind == Token::Word && !isKeywordIn(keywords, token.text));
}

// The tables named after FROM (a list of them), JOIN, UPDATE, INTO and TABLE.
QList<TableReference> tableReferences(const QList<Token>& tokens, const QSet<QString>& keywords,
                                      const browser::IdentifierStyle& style) {
    QList<TableReference> references;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens.at(i);
        if (token.kind != Token::Word) {
            continue;
        }
        // Only FROM reads a comma-separated list. For FROM a x, s.b AS y JOIN c the references are
        // a with alias x, s.b qualified with alias y, and c from JOIN.
        const bool list = is(token.text, "from");
        if (!list && !is(token.text, "join") && !is(token.text, "update") &&
            !is(token.text, "into") && !is(token.text, "table")) {
            continue;
        }
        qsizetype at = i + 1;
        do {
            if (at >= tokens.size() || !isNameToken(tokens.at(at), keywords)) {
                break;
            }
            TableReference reference{tokens.at(at).text, {}};
            ++at;
            if (at + 1 < tokens.size() && tokens.at(at).text == QLatin1String(".") &&
                isNameToken(tokens.at(at + 1), keywords)) {
                reference.table =
                    browser::qualifiedSqlName(reference.table, tokens.at(at + 1).text, style);
                at += 2;
            }
            if (at < tokens.size() && tokens.at(at).kind == Token::Word &&
                is(tokens.at(at).text, "as")) {
                ++at;
            }
            if (at < tokens.size() && isNameToken(tokens.at(at), keywords)) {
                reference.alias = tokens.at(at).text;
                ++at;
            }
            references << reference;
        } while (list && at < tokens.size() && tokens.at(at).text == QLatin1String(",") && ++at);
        // The outer ++i then resumes at the first token the reference did not use.
        i = at - 1;
    }
    return references;
}

// Whether the word typed stands where a table is named: after FROM, JOIN, UPDATE, INTO or
// TABLE, or after a comma of a FROM list.
bool expectsTable(const QList<Token>& before) {
    if (before.isEmpty()) {
        return false;
    }
    const Token& last = before.last();
    if (last.kind == Token::Word &&
        (is(last.text, "from") || is(last.text, "join") || is(last.text, "update") ||
         is(last.text, "into") || is(last.text, "table"))) {
        return true;
    }
    if (last.text != QLatin1String(",")) {
        return false;
    }
    // After a comma the search walks back to the nearest clause word. FROM t, expects a table,
    // while SELECT a, or ON a = b, does not.
    for (qsizetype i = before.size() - 1; i >= 0; --i) {
        const Token& token = before.at(i);
        if (token.kind != Token::Word) {
            continue;
        }
        if (is(token.text, "from")) {
            return true;
        }
        if (is(token.text, "select") || is(token.text, "where") || is(token.text, "on") ||
            is(token.text, "by") || is(token.text, "set") || is(token.text, "values") ||
            is(token.text, "having")) {
            return false;
        }
    }
    return false;
}

// Where the statement that holds the end of `before` begins, after the last ";" or "**"
// outside quotes and comments; -1 when the end lies inside a literal or a comment.
// *openName tells where a quoted name that is not closed yet opens (else -1).
qsizetype statementStart(QStringView before, const SqlReading& reading, qsizetype* openName) {
    qsizetype start = 0;
    qsizetype pos = 0;
    *openName = -1;
    while (pos < before.size()) {
        const QChar ch = before.at(pos);
        // Quoted spans are skipped whole below, so a ; or ** met here always lies outside quotes
        // and comments.
        if (ch == QLatin1Char(';')) {
            start = ++pos;
            continue;
        }
        if (ch == QLatin1Char('*') && pos + 1 < before.size() &&
            before.at(pos + 1) == QLatin1Char('*')) {
            start = pos += 2;
            continue;
        }
        const SqlSpan span = sqlSpanAt(before, pos, reading);
        if (span.kind == SqlSpanKind::None) {
            ++pos;
            continue;
        }
        if (!span.closed) {
            // An unclosed literal or comment means the caret is inside it, so nothing is offered.
            // An unclosed quoted name is remembered and scanning goes on.
            if (span.kind != SqlSpanKind::Name) {
                return -1;
            }
            *openName = pos;
        }
        pos = span.end;
    }
    return start;
}

// The statement's text after the caret, to its end.
QStringView statementRest(QStringView after, const SqlReading& reading) {
    qsizetype pos = 0;
    // The remainder of the word at the caret is passed over first.
    while (pos < after.size() && isSqlWordCharacter(after.at(pos))) {
        ++pos;
    }
    while (pos < after.size()) {
        const QChar ch = after.at(pos);
        if (ch == QLatin1Char(';') || (ch == QLatin1Char('*') && pos + 1 < after.size() &&
                                       after.at(pos + 1) == QLatin1Char('*'))) {
            return after.left(pos);
        }
        const SqlSpan span = sqlSpanAt(after, pos, reading);
        // At least one character is advanced even where a span gives no progress.
        pos = span.end > pos ? span.end : pos + 1;
    }
    return after;
}

class Offer {
public:
    // quoteOpen is set when the caret is inside an unclosed quoted name. Then keywords and names
    // that are already SQL are not offered, and catalogue names go in quoted.
    Offer(QString word, bool quoteOpen, const browser::IdentifierStyle& style)
        : word_(std::move(word)), quoteOpen_(quoteOpen), style_(style) {}

    // A name of the catalogue; one that is already SQL (a qualified one) goes in as it is.
    void name(const QString& name, bool alreadySql = false) {
        if ((quoteOpen_ && alreadySql) || !fits(name)) {
            return;
        }
        add(name, alreadySql   ? name
                  : quoteOpen_ ? browser::quotedName(name, style_)
                               : browser::sqlName(name, style_));
    }
    void keyword(const QString& keyword) {
        if (!quoteOpen_ && fits(keyword)) {
            add(keyword, keyword);
        }
    }
    platform::CompletionList done(qsizetype wordLength) {
        // The candidates are sorted as indexes, so shown_ and inserted_ stay paired. The stable
        // sort keeps the order of addition for entries that compare equal without regard to case.
        std::vector<qsizetype> order(shown_.size());
        for (qsizetype i = 0; i < shown_.size(); ++i) {
            order[static_cast<std::size_t>(i)] = i;
        }
        std::stable_sort(order.begin(), order.end(), [this](qsizetype a, qsizetype b) {
            return shown_.at(a).compare(shown_.at(b), Qt::CaseInsensitive) < 0;
        });
        platform::CompletionList completions;
        // wordLength tells how many typed characters the chosen entry replaces.
        completions.wordLength = wordLength;
        for (const qsizetype i : order) {
            completions.shown << shown_.at(i);
            completions.inserted << inserted_.at(i);
        }
        return completions;
    }

private:
    // Begins with the word typed, and can stand on a line of the list.
    bool fits(const QString& shown) const {
        // An empty word fits every candidate. Entries holding a line break are left out.
        return shown.startsWith(word_, Qt::CaseInsensitive) && !shown.contains(QLatin1Char('\n')) &&
               !shown.contains(QLatin1Char('\r'));
    }
    void add(const QString& shown, const QString& inserted) {
        // Duplicates are found by their exact shown text, so the first one added wins; in the
        // general case a column comes before a table of the same name.
        if (seen_.contains(shown)) {
            return;
        }
        seen_.insert(shown);
        shown_ << shown;
        inserted_ << inserted;
    }

    QString word_;
    bool quoteOpen_;
    const browser::IdentifierStyle& style_;
    QSet<QString> seen_;
    QStringList shown_;
    QStringList inserted_;
};

}  // namespace

CompletionCatalog::CompletionCatalog(QList<CompletionTable> tables, QStringList keywords)
    : tables_(std::move(tables)), keywords_(std::move(keywords)) {
    for (qsizetype i = 0; i < tables_.size(); ++i) {
        // When two names differ only in case, the later index replaces the earlier one, and find
        // returns that later table.
        byName_.insert(tables_.at(i).name.toLower(), i);
    }
}

const CompletionTable* CompletionCatalog::find(const QString& name) const {
    const auto found = byName_.constFind(name.toLower());
    return found == byName_.cend() ? nullptr : &tables_.at(found.value());
}

QStringList completionKeywords(const QString& driverKeywords) {
    QStringList keywords = commonKeywords();
    // Driver keywords come from a comma-separated list and are trimmed and upper-cased. Empty
    // items are skipped, and repeats of common words are removed.
    for (const QString& keyword : driverKeywords.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        keywords << keyword.trimmed().toUpper();
    }
    keywords.removeDuplicates();
    return keywords;
}

std::shared_ptr<const CompletionCatalog> readCompletionCatalog(
    const db::Connection& connection, int kind, const std::shared_ptr<db::Canceller>& canceller) {
    db::FetchOptions options;
    options.canceller = canceller;
    const db::Result tables = connection.tables(options);
    // A failed table read or an empty table list gives no catalogue.
    if (!tables.ok() || !tables.hasRows()) {
        return nullptr;
    }
    const db::SqlDialect dialect = connection.dialect();
    const browser::IdentifierStyle style =
        browser::identifierStyle(kind, dialect.dbmsName, dialect.identifierQuote);
    const QString currentCatalog = connection.currentCatalog();
    const QString defaultSchema = connection.defaultSchema();
    // Each table's columns, by the name the table list gives it.
    QHash<QString, QStringList> columns;
    const auto addColumns = [&](const db::Result& read) {
        if (!read.ok() || !read.hasRows()) {
            return;
        }
        const db::RowSet& rows = *read.rows;
        for (qsizetype row = 0; row < rows.rowCount(); ++row) {
            QString schema = rows.value(row, 1).toString();
            const QString catalog = rows.value(row, 0).toString();
            // Rows are read as catalog, schema, table and column. With no schema and no current
            // catalog, the catalog stands as the schema.
            if (schema.isEmpty() && currentCatalog.isEmpty()) {
                schema = catalog;
            }
            const QString table = rows.value(row, 2).toString();
            // The key matches the name the table list gives an entry: a bare table for an empty or
            // default schema, otherwise a qualified name.
            const QString listed = schema.isEmpty() || schema == defaultSchema
                                       ? table
                                       : browser::qualifiedSqlName(schema, table, style);
            columns[listed] << rows.value(row, 3).toString();
        }
    };
    addColumns(connection.columns(options));
    const QList<browser::CatalogEntry> listed = browser::standardCatalogue(
        *tables.rows, QStringLiteral("Both"), currentCatalog, defaultSchema, style);
    // A driver that reads no pattern (mdbtools) lists nothing for every table: it is asked
    // table by table.
    if (columns.isEmpty()) {
        for (const browser::CatalogEntry& entry : listed) {
            // Only unqualified entries are asked for, and once the canceller reports cancellation
            // no further tables are queried.
            if (!entry.qualified && !(canceller && canceller->isCancelled())) {
                addColumns(connection.columns(options, entry.name));
            }
        }
    }
    QList<CompletionTable> entries;
    for (const browser::CatalogEntry& entry : listed) {
        // A table whose columns were not read gets an empty column list.
        entries << CompletionTable{entry.name, entry.qualified, columns.value(entry.name)};
    }
    return std::make_shared<CompletionCatalog>(std::move(entries),
                                               completionKeywords(connection.keywords()));
}

platform::CompletionList completionsAt(const CompletionCatalog* catalog, QStringView before,
                                       QStringView after, const SqlReading& reading,
                                       const browser::IdentifierStyle& style) {
    qsizetype openName = -1;
    const qsizetype start = statementStart(before, reading, &openName);
    if (start < 0) {
        // The caret lies inside a literal or a comment.
        return {};
    }
    qsizetype wordStart = before.size();
    if (openName >= 0) {
        wordStart = openName;
    } else {
        // The word runs back over word characters but never past the statement's start. Inside an
        // open quoted name it starts at the quote, and the quote is left out of word.
        while (wordStart > start && isSqlWordCharacter(before.at(wordStart - 1))) {
            --wordStart;
        }
    }
    const QString word = before.mid(openName >= 0 ? wordStart + 1 : wordStart).toString();
    const QStringList fallbackKeywords =
        catalog == nullptr ? completionKeywords({}) : QStringList();
    const QStringList& keywordList = catalog == nullptr ? fallbackKeywords : catalog->keywords();
    const QSet<QString> keywords(keywordList.cbegin(), keywordList.cend());
    const QList<Token> head = tokensOf(before.mid(start, wordStart - start), reading);
    QList<Token> statement = head;
    // The statement's tokens are those before the word plus those after the caret, so aliases
    // declared after the caret still resolve.
    statement << tokensOf(statementRest(after, reading), reading);

    Offer offer(word, openName >= 0, style);
    const bool qualified = !head.isEmpty() && head.last().text == QLatin1String(".");
    if (qualified) {
        // "alias." or "table.": that table's columns; "schema.": its tables.
        if (head.size() < 2 || head.at(head.size() - 2).kind == Token::Other || !catalog) {
            return {};
        }
        const QString qualifier = head.at(head.size() - 2).text;
        QString table = qualifier;
        for (const TableReference& reference : tableReferences(statement, keywords, style)) {
            // Without a break the last reference whose alias matches wins. For SELECT x.| FROM t x
            // the qualifier x resolves to t, and t's columns are offered.
            if (reference.alias.compare(qualifier, Qt::CaseInsensitive) == 0) {
                table = reference.table;
            }
        }
        if (const CompletionTable* found = catalog->find(table)) {
            for (const QString& column : found->columns) {
                offer.name(column);
            }
        }
        // Qualified catalogue names under the qualifier as a schema are offered with that prefix
        // removed. They are marked as already SQL, so an open quote skips them.
        const QString schemaPrefix = browser::sqlName(qualifier, style) + QLatin1Char('.');
        for (const CompletionTable& entry : catalog->tables()) {
            if (entry.qualified && entry.name.startsWith(schemaPrefix, Qt::CaseInsensitive)) {
                offer.name(entry.name.mid(schemaPrefix.size()), true);
            }
        }
    } else if (catalog != nullptr && expectsTable(head)) {
        for (const CompletionTable& entry : catalog->tables()) {
            offer.name(entry.name, entry.qualified);
        }
    } else {
        if (catalog != nullptr) {
            for (const TableReference& reference : tableReferences(statement, keywords, style)) {
                if (const CompletionTable* found = catalog->find(reference.table)) {
                    for (const QString& column : found->columns) {
                        offer.name(column);
                    }
                }
            }
            for (const CompletionTable& entry : catalog->tables()) {
                offer.name(entry.name, entry.qualified);
            }
        }
        for (const QString& keyword : keywordList) {
            offer.keyword(keyword);
        }
    }
    // When a quoted name is open the length includes its opening quote, so the replacement covers
    // it too.
    return offer.done(before.size() - wordStart);
}

}  // namespace tabrix::runner
