#include "runner/writeguard.h"

#include <QSet>

#include <algorithm>

#include "runner/sqltokens.h"

namespace tabrix::runner {

namespace {

using Token = SqlToken;

// The statements a text holds, split at the ";" that stand outside quotes and parentheses.
QList<QList<Token>> statementsOf(QStringView sql) {
    QList<QList<Token>> statements(1);
    for (const Token& token : sqlTokens(sql)) {
        if (token.kind == Token::Kind::Symbol && token.word == QLatin1String(";") &&
            token.depth == 0) {
            statements.append(QList<Token>());
        } else {
            statements.last() << token;
        }
    }
    statements.removeIf([](const QList<Token>& tokens) { return tokens.isEmpty(); });
    return statements;
}

bool isWord(const QList<Token>& tokens, qsizetype index, const QSet<QString>& words) {
    return index >= 0 && index < tokens.size() && tokens.at(index).kind == Token::Kind::Word &&
           words.contains(tokens.at(index).word);
}

bool isWord(const QList<Token>& tokens, qsizetype index, const QString& word) {
    return index >= 0 && index < tokens.size() && tokens.at(index).kind == Token::Kind::Word &&
           tokens.at(index).word == word;
}

bool holdsWord(const QList<Token>& tokens, const QSet<QString>& words, int depth = -1) {
    for (qsizetype index = 0; index < tokens.size(); ++index) {
        if ((depth < 0 || tokens.at(index).depth == depth) && isWord(tokens, index, words)) {
            return true;
        }
    }
    return false;
}

bool holdsSymbol(const QList<Token>& tokens, QChar symbol) {
    for (const Token& token : tokens) {
        if (token.kind == Token::Kind::Symbol && token.word == QString(symbol)) {
            return true;
        }
    }
    return false;
}

const QSet<QString> kStatementVerbs = {QStringLiteral("SELECT"), QStringLiteral("INSERT"),
                                       QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                       QStringLiteral("MERGE"),  QStringLiteral("REPLACE"),
                                       QStringLiteral("VALUES"), QStringLiteral("TABLE")};

// The statement's own verb: its first word, or for a WITH the first verb that follows its
// named queries; -1 when it has none.
qsizetype verbIndex(const QList<Token>& tokens) {
    qsizetype first = 0;
    while (first < tokens.size() && tokens.at(first).kind == Token::Kind::Symbol &&
           tokens.at(first).word == QLatin1String("(")) {
        ++first;
    }
    if (first >= tokens.size() || tokens.at(first).kind != Token::Kind::Word) {
        return -1;
    }
    if (tokens.at(first).word != QLatin1String("WITH")) {
        return first;
    }
    const int depth = tokens.at(first).depth;
    for (qsizetype index = first + 1; index < tokens.size(); ++index) {
        if (tokens.at(index).depth == depth && isWord(tokens, index, kStatementVerbs)) {
            return index;
        }
    }
    return -1;
}

// The end of the (possibly qualified) name that begins at `index`; `index` when none does.
qsizetype nameEnd(const QList<Token>& tokens, qsizetype index) {
    const auto isName = [&](qsizetype at) {
        return at < tokens.size() && (tokens.at(at).kind == Token::Kind::Word ||
                                      tokens.at(at).kind == Token::Kind::QuotedName);
    };
    if (!isName(index)) {
        return index;
    }
    qsizetype end = index + 1;
    while (end + 1 < tokens.size() && tokens.at(end).kind == Token::Kind::Symbol &&
           tokens.at(end).word == QLatin1String(".") && isName(end + 1)) {
        end += 2;
    }
    return end;
}

std::optional<UnfilteredWrite> unfilteredWrite(QStringView sql, const QList<Token>& tokens) {
    const qsizetype verb = verbIndex(tokens);
    const bool deletes = isWord(tokens, verb, QStringLiteral("DELETE"));
    if (!deletes && !isWord(tokens, verb, QStringLiteral("UPDATE"))) {
        return std::nullopt;
    }
    const int depth = tokens.at(verb).depth;
    const QList<Token> clause = tokens.mid(verb);
    if (holdsWord(clause, {QStringLiteral("WHERE"), QStringLiteral("LIMIT"), QStringLiteral("TOP")},
                  depth)) {
        return std::nullopt;
    }
    static const QSet<QString> kModifiers = {QStringLiteral("LOW_PRIORITY"),
                                             QStringLiteral("QUICK"), QStringLiteral("IGNORE"),
                                             QStringLiteral("ONLY")};
    qsizetype at = verb + 1;
    for (;;) {
        if (isWord(tokens, at, kModifiers) ||
            (deletes && isWord(tokens, at, QStringLiteral("FROM")))) {
            ++at;
        } else if (!deletes && isWord(tokens, at, QStringLiteral("OR"))) {
            at += 2;  // SQLite's UPDATE OR REPLACE
        } else {
            break;
        }
    }
    const qsizetype end = nameEnd(tokens, at);
    if (end == at) {
        return std::nullopt;
    }
    const qsizetype start = tokens.at(at).start;
    return UnfilteredWrite{deletes, sql.mid(start, tokens.at(end - 1).end - start).toString()};
}

bool pragmaReads(const QList<Token>& tokens) {
    static const QSet<QString> kReading = {
        QStringLiteral("TABLE_INFO"),       QStringLiteral("TABLE_XINFO"),
        QStringLiteral("TABLE_LIST"),       QStringLiteral("INDEX_LIST"),
        QStringLiteral("INDEX_INFO"),       QStringLiteral("INDEX_XINFO"),
        QStringLiteral("FOREIGN_KEY_LIST"), QStringLiteral("FOREIGN_KEY_CHECK"),
        QStringLiteral("INTEGRITY_CHECK"),  QStringLiteral("QUICK_CHECK"),
        QStringLiteral("DATABASE_LIST"),    QStringLiteral("COLLATION_LIST"),
        QStringLiteral("FUNCTION_LIST"),    QStringLiteral("MODULE_LIST"),
        QStringLiteral("PRAGMA_LIST"),      QStringLiteral("COMPILE_OPTIONS")};
    // Those that work when asked without a value.
    static const QSet<QString> kActing = {
        QStringLiteral("OPTIMIZE"), QStringLiteral("WAL_CHECKPOINT"),
        QStringLiteral("INCREMENTAL_VACUUM"), QStringLiteral("SHRINK_MEMORY")};
    const qsizetype end = nameEnd(tokens, 1);
    if (end == 1 || holdsSymbol(tokens, QLatin1Char('='))) {
        return false;
    }
    const QString name = tokens.at(end - 1).word;
    if (kReading.contains(name)) {
        return true;
    }
    return end == tokens.size() && !kActing.contains(name);
}

// Whether a query holds a statement that changes data: a WITH's named query that is an
// INSERT, UPDATE, DELETE or MERGE, or a SELECT ... INTO, which makes a table (or a file).
bool queryWrites(const QList<Token>& tokens) {
    static const QSet<QString> kChanging = {QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                            QStringLiteral("DELETE"), QStringLiteral("MERGE")};
    for (qsizetype index = 0; index < tokens.size(); ++index) {
        if (isWord(tokens, index, QStringLiteral("INTO")) ||
            (isWord(tokens, index, kChanging) && index > 0 &&
             tokens.at(index - 1).kind == Token::Kind::Symbol &&
             tokens.at(index - 1).word == QLatin1String("("))) {
            return true;
        }
    }
    return false;
}

bool statementMayWrite(const QList<Token>& tokens) {
    static const QSet<QString> kReading = {QStringLiteral("SELECT"), QStringLiteral("VALUES"),
                                           QStringLiteral("TABLE")};
    static const QSet<QString> kShowing = {QStringLiteral("SHOW"), QStringLiteral("DESCRIBE"),
                                           QStringLiteral("DESC")};
    static const QSet<QString> kTransaction = {
        QStringLiteral("BEGIN"),    QStringLiteral("START"), QStringLiteral("COMMIT"),
        QStringLiteral("ROLLBACK"), QStringLiteral("END"),   QStringLiteral("SAVEPOINT"),
        QStringLiteral("RELEASE")};
    // What may appear in a statement that only controls the transaction.
    static const QSet<QString> kTransactionWords = {
        QStringLiteral("TRANSACTION"), QStringLiteral("TRAN"),       QStringLiteral("WORK"),
        QStringLiteral("DEFERRED"),    QStringLiteral("IMMEDIATE"),  QStringLiteral("EXCLUSIVE"),
        QStringLiteral("ISOLATION"),   QStringLiteral("LEVEL"),      QStringLiteral("READ"),
        QStringLiteral("WRITE"),       QStringLiteral("ONLY"),       QStringLiteral("COMMITTED"),
        QStringLiteral("UNCOMMITTED"), QStringLiteral("REPEATABLE"), QStringLiteral("SERIALIZABLE"),
        QStringLiteral("TO"),          QStringLiteral("SAVEPOINT"),  QStringLiteral("AND"),
        QStringLiteral("CHAIN"),       QStringLiteral("NO"),         QStringLiteral("WITH"),
        QStringLiteral("CONSISTENT"),  QStringLiteral("SNAPSHOT")};
    const qsizetype verb = verbIndex(tokens);
    if (verb < 0) {
        // Only texts or symbols are nothing a DBMS would run; a WITH without its query is.
        return !tokens.isEmpty() && tokens.first().kind == Token::Kind::Word;
    }
    const QString& word = tokens.at(verb).word;
    if (kReading.contains(word)) {
        return queryWrites(tokens);
    }
    if (kShowing.contains(word)) {
        return false;
    }
    if (word == QLatin1String("EXPLAIN")) {
        // EXPLAIN ANALYZE runs the statement it explains.
        if (!holdsWord(tokens, {QStringLiteral("ANALYZE"), QStringLiteral("ANALYSE")})) {
            return false;
        }
        for (qsizetype at = verb + 1; at < tokens.size(); ++at) {
            if (isWord(tokens, at, kStatementVerbs) || isWord(tokens, at, QStringLiteral("WITH"))) {
                return statementMayWrite(tokens.mid(at));
            }
        }
        return true;
    }
    if (word == QLatin1String("PRAGMA")) {
        return !pragmaReads(tokens.mid(verb));
    }
    if (kTransaction.contains(word)) {
        // A block (BEGIN ... END) holds statements of its own.
        for (qsizetype at = verb + 1; at < tokens.size(); ++at) {
            const bool savepointName = isWord(
                tokens, at - 1,
                {QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE"), QStringLiteral("TO")});
            if (tokens.at(at).kind == Token::Kind::Word && !isWord(tokens, at, kTransactionWords) &&
                !savepointName) {
                return true;
            }
        }
        return false;
    }
    return true;
}

}  // namespace

QList<UnfilteredWrite> unfilteredWrites(const QStringList& statements) {
    QList<UnfilteredWrite> writes;
    for (const QString& text : statements) {
        for (const QList<Token>& tokens : statementsOf(text)) {
            const auto write = unfilteredWrite(text, tokens);
            if (write && !writes.contains(*write)) {
                writes << *write;
            }
        }
    }
    return writes;
}

QString unfilteredWriteQuestion(const QList<UnfilteredWrite>& writes, const QString& database) {
    QStringList clauses;
    for (const UnfilteredWrite& write : writes) {
        clauses << (write.deletes ? QStringLiteral("delete every row of ")
                                  : QStringLiteral("update every row of ")) +
                       write.table;
    }
    QString question = clauses.size() < 2
                           ? clauses.value(0)
                           : clauses.mid(0, clauses.size() - 1).join(QStringLiteral(", ")) +
                                 QStringLiteral(" and ") + clauses.last();
    if (!question.isEmpty()) {
        question[0] = question.at(0).toUpper();
    }
    if (!database.isEmpty()) {
        question += QStringLiteral(" in ") + database;
    }
    return question + QLatin1Char('?');
}

bool mayWrite(const QString& statement) {
    const QList<QList<Token>> statements = statementsOf(statement);
    return std::any_of(statements.begin(), statements.end(), statementMayWrite);
}

std::optional<QString> firstWritingStatement(const QStringList& statements) {
    for (const QString& statement : statements) {
        if (mayWrite(statement)) {
            return statement;
        }
    }
    return std::nullopt;
}

namespace {

QString readOnlyNote(const QString& database) {
    return QStringLiteral("The database ") + database +
           QStringLiteral(" is read-only here (the Read-only box at the top)");
}

}  // namespace

QString readOnlyCommandMessage(const QString& database, const QString& command) {
    return readOnlyNote(database) + QStringLiteral(", so ") + command +
           QStringLiteral(" changed nothing.");
}

QString readOnlyRefusal(const QString& statement, const QString& database) {
    constexpr qsizetype kLongestShown = 500;
    QString shown = statement.trimmed();
    if (shown.size() > kLongestShown) {
        shown = shown.left(kLongestShown) + QStringLiteral("...");
    }
    return readOnlyNote(database) +
           QStringLiteral(", and this statement may write to it, so nothing was run:\r\n\r\n") +
           shown;
}

}  // namespace tabrix::runner
