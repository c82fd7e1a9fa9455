#include "runner/sqltext.h"

#include <QStringList>

#include <initializer_list>

namespace tabrix::runner {

namespace {

using db::Dbms;

bool isBlank(QChar ch) {
    return ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\r') ||
           ch == QLatin1Char('\n') || ch == QLatin1Char('\f') || ch == QLatin1Char('\v');
}

QChar charAt(QStringView text, qsizetype pos) {
    return pos >= 0 && pos < text.size() ? text.at(pos) : QChar();
}

bool hasBrackets(Dbms dbms) {
    return dbms != Dbms::Postgres && dbms != Dbms::MySql;
}

bool hasBackticks(Dbms dbms) {
    return dbms == Dbms::MySql || dbms == Dbms::Sqlite || dbms == Dbms::Other;
}

bool hasDollarQuotes(Dbms dbms) {
    return dbms == Dbms::Postgres || dbms == Dbms::Other;
}

// The end positions below are -1 for what the text leaves open.
SqlSpan closedAt(SqlSpanKind kind, qsizetype end, QStringView text) {
    return end < 0 ? SqlSpan{kind, text.size(), false} : SqlSpan{kind, end, true};
}

// A comment to the end of its line, which a line break closes.
SqlSpan lineComment(QStringView text, qsizetype from) {
    const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
    return end < 0 ? SqlSpan{SqlSpanKind::Comment, text.size(), false}
                   : SqlSpan{SqlSpanKind::Comment, end, true};
}

qsizetype endOfBlockComment(QStringView text, qsizetype at, bool nested) {
    qsizetype depth = 0;
    qsizetype pos = at;
    while (pos + 1 < text.size()) {
        const QChar ch = text.at(pos);
        const QChar next = text.at(pos + 1);
        if (ch == QLatin1Char('/') && next == QLatin1Char('*') && (nested || depth == 0)) {
            ++depth;
            pos += 2;
        } else if (ch == QLatin1Char('*') && next == QLatin1Char('/')) {
            pos += 2;
            if (--depth == 0) {
                return pos;
            }
        } else {
            ++pos;
        }
    }
    return -1;
}

// A quote closes at the next quote character that is not doubled (nor, with escapes, after
// a backslash).
qsizetype endOfQuote(QStringView text, qsizetype open, QChar close, bool backslashEscapes) {
    for (qsizetype pos = open + 1; pos < text.size(); ++pos) {
        const QChar ch = text.at(pos);
        if (backslashEscapes && ch == QLatin1Char('\\')) {
            ++pos;
        } else if (ch == close) {
            if (charAt(text, pos + 1) != close) {
                return pos + 1;
            }
            ++pos;
        }
    }
    return -1;
}

// "$tag$" or "$$" at `open`: the body runs to the same tag again. `open` when none opens
// there.
qsizetype endOfDollarQuote(QStringView text, qsizetype open) {
    if (open > 0 && isSqlWordCharacter(text.at(open - 1))) {
        return open;
    }
    qsizetype tagEnd = open + 1;
    while (tagEnd < text.size() &&
           (text.at(tagEnd).isLetter() || text.at(tagEnd) == QLatin1Char('_') ||
            (tagEnd > open + 1 && text.at(tagEnd).isDigit()))) {
        ++tagEnd;
    }
    if (charAt(text, tagEnd) != QLatin1Char('$')) {
        return open;
    }
    const QStringView tag = text.mid(open, tagEnd + 1 - open);
    const qsizetype end = text.indexOf(tag, tagEnd + 1);
    return end < 0 ? -1 : end + tag.size();
}

// A PostgreSQL literal written E'...' (or e'...') reads backslashes as escapes.
bool isEscapeStringPrefix(QStringView text, qsizetype quote) {
    const QChar prefix = charAt(text, quote - 1);
    return (prefix == QLatin1Char('E') || prefix == QLatin1Char('e')) &&
           !isSqlWordCharacter(charAt(text, quote - 2));
}

}  // namespace

SqlReading sqlReading(int kind, const db::SqlDialect& dialect) {
    return {db::dbmsOf(kind, dialect.dbmsName), dialect.backslash};
}

bool isSqlWordCharacter(QChar ch) {
    return ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('$');
}

SqlSpan sqlSpanAt(QStringView text, qsizetype pos, const SqlReading& reading) {
    const Dbms dbms = reading.dbms;
    const QChar ch = text.at(pos);
    const QChar next = charAt(text, pos + 1);
    if (ch == QLatin1Char('-') && next == QLatin1Char('-')) {
        // MySQL reads "--" as a comment only before a blank or a control character.
        const QChar after = charAt(text, pos + 2);
        if (dbms != Dbms::MySql || after.isNull() || after.isSpace() ||
            after.category() == QChar::Other_Control) {
            return lineComment(text, pos);
        }
    }
    if (ch == QLatin1Char('#') && dbms == Dbms::MySql) {
        return lineComment(text, pos);
    }
    if (ch == QLatin1Char('/') && next == QLatin1Char('*')) {
        return closedAt(SqlSpanKind::Comment, endOfBlockComment(text, pos, dbms == Dbms::Postgres),
                        text);
    }
    const bool mysqlEscapes = dbms == Dbms::MySql && reading.backslash == db::Backslash::Escape;
    if (ch == QLatin1Char('\'')) {
        const bool escapes =
            mysqlEscapes || (dbms == Dbms::Postgres && isEscapeStringPrefix(text, pos));
        return closedAt(SqlSpanKind::Text, endOfQuote(text, pos, ch, escapes), text);
    }
    if (ch == QLatin1Char('"')) {
        // MySQL reads a double-quoted text as a literal.
        return closedAt(dbms == Dbms::MySql ? SqlSpanKind::Text : SqlSpanKind::Name,
                        endOfQuote(text, pos, ch, mysqlEscapes), text);
    }
    if (ch == QLatin1Char('`') && hasBackticks(dbms)) {
        return closedAt(SqlSpanKind::Name, endOfQuote(text, pos, ch, false), text);
    }
    if (ch == QLatin1Char('[') && hasBrackets(dbms)) {
        return closedAt(SqlSpanKind::Name, endOfQuote(text, pos, QLatin1Char(']'), false), text);
    }
    if (ch == QLatin1Char('$') && hasDollarQuotes(dbms)) {
        const qsizetype end = endOfDollarQuote(text, pos);
        if (end != pos) {
            return closedAt(SqlSpanKind::Text, end, text);
        }
    }
    return {SqlSpanKind::None, pos, true};
}

SqlToken sqlTokenAt(QStringView text, qsizetype pos, const SqlReading& reading) {
    const SqlSpan span = sqlSpanAt(text, pos, reading);
    switch (span.kind) {
        case SqlSpanKind::Comment:
            return {SqlTokenKind::Comment, span.end, span.closed};
        case SqlSpanKind::Text:
            return {SqlTokenKind::Text, span.end, span.closed};
        case SqlSpanKind::Name:
            return {SqlTokenKind::Name, span.end, span.closed};
        case SqlSpanKind::None:
            break;
    }
    const QChar ch = text.at(pos);
    if (isSqlWordCharacter(ch)) {
        qsizetype end = pos + 1;
        while (end < text.size() && isSqlWordCharacter(text.at(end))) {
            ++end;
        }
        return {SqlTokenKind::Word, end};
    }
    return {isBlank(ch) ? SqlTokenKind::Blank : SqlTokenKind::Other, pos + 1};
}

namespace {

// Where a ";" ends a statement, told token by token. Each DBMS has its own rule for the
// statements whose bodies hold statements of their own.
class StatementEnd {
public:
    explicit StatementEnd(Dbms dbms) : dbms_(dbms) {}

    void word(QStringView word) {
        if (head_.size() < 4) {
            head_ << word.toString().toLower();
        }
        switch (dbms_) {
            case Dbms::Sqlite:
                sqliteStep(sqliteToken(word));
                break;
            case Dbms::Postgres:
                postgresWord(word);
                break;
            case Dbms::MySql:
                mysqlWord(word);
                break;
            default:
                break;
        }
        ++tokens_;
    }
    // Any other character that is not blank, a quoted text or name included.
    void other(QChar ch) {
        if (dbms_ == Dbms::Sqlite) {
            sqliteStep(kOther);
        } else if (ch == QLatin1Char('(')) {
            ++parentheses_;
        } else if (ch == QLatin1Char(')') && parentheses_ > 0) {
            --parentheses_;
        }
        ++tokens_;
    }
    // A ";": whether it ends the statement. When it does, the next statement starts afresh.
    bool semicolon() {
        bool ends = true;
        if (dbms_ == Dbms::Sqlite) {
            sqliteStep(kSemicolon);
            ends = sqliteState_ == kStart;
        } else if (dbms_ == Dbms::Postgres) {
            ends = parentheses_ == 0 && depth_ == 0;
        } else if (dbms_ == Dbms::MySql) {
            closePendingEnd();
            ends = depth_ == 0;
        }
        if (ends) {
            *this = StatementEnd(dbms_);
        } else {
            ++tokens_;
        }
        return ends;
    }

private:
    // sqlite3_complete's tokens and states; blanks and comments change no state.
    enum Token { kSemicolon, kOther, kExplain, kCreate, kTemp, kTrigger, kEnd };
    enum State { kStart, kNormal, kExplainState, kCreateState, kTriggerState, kSemi, kEndState };

    static bool is(QStringView word, const char* keyword) {
        return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
    }

    static Token sqliteToken(QStringView word) {
        if (is(word, "explain")) {
            return kExplain;
        }
        if (is(word, "create")) {
            return kCreate;
        }
        if (is(word, "temp") || is(word, "temporary")) {
            return kTemp;
        }
        if (is(word, "trigger")) {
            return kTrigger;
        }
        if (is(word, "end")) {
            return kEnd;
        }
        return kOther;
    }

    void sqliteStep(Token token) {
        // Rows: states; columns: tokens, both in the order of the enums above.
        static constexpr State kNext[7][7] = {
            {kStart, kNormal, kExplainState, kCreateState, kNormal, kNormal, kNormal},
            {kStart, kNormal, kNormal, kNormal, kNormal, kNormal, kNormal},
            {kStart, kExplainState, kNormal, kCreateState, kNormal, kNormal, kNormal},
            {kStart, kNormal, kNormal, kNormal, kCreateState, kTriggerState, kNormal},
            {kSemi, kTriggerState, kTriggerState, kTriggerState, kTriggerState, kTriggerState,
             kTriggerState},
            {kSemi, kTriggerState, kTriggerState, kTriggerState, kTriggerState, kTriggerState,
             kEndState},
            {kStart, kTriggerState, kTriggerState, kTriggerState, kTriggerState, kTriggerState,
             kTriggerState},
        };
        sqliteState_ = kNext[sqliteState_][token];
    }

    bool headIs(std::initializer_list<const char*> words) const {
        qsizetype i = 0;
        for (const char* word : words) {
            if (i >= head_.size() || head_.at(i) != QLatin1String(word)) {
                return false;
            }
            ++i;
        }
        return true;
    }

    // As psql reads it: in CREATE [OR REPLACE] FUNCTION or PROCEDURE, a BEGIN outside
    // parentheses opens a body (BEGIN ATOMIC) that its END closes; a CASE within it ends
    // with END too.
    void postgresWord(QStringView word) {
        const bool routine = headIs({"create", "function"}) || headIs({"create", "procedure"}) ||
                             headIs({"create", "or", "replace", "function"}) ||
                             headIs({"create", "or", "replace", "procedure"});
        if (!routine || parentheses_ > 0) {
            return;
        }
        if (is(word, "begin") || (depth_ > 0 && is(word, "case"))) {
            ++depth_;
        } else if (is(word, "end") && depth_ > 0) {
            --depth_;
        }
    }

    // In a CREATE statement (a procedure, function, trigger or event), a BEGIN opens a
    // compound body that its END closes. CASE ends with END (or END CASE) too, while IF,
    // LOOP, WHILE and REPEAT end with END and their own word, so only their END is skipped.
    void mysqlWord(QStringView word) {
        if (tokens_ == 0) {
            creating_ = is(word, "create");
        }
        if (!creating_) {
            return;
        }
        if (pendingEnd_) {
            pendingEnd_ = false;
            if (is(word, "if") || is(word, "loop") || is(word, "while") || is(word, "repeat")) {
                return;
            }
            --depth_;
            if (is(word, "case")) {
                return;
            }
        }
        if (is(word, "begin") || (depth_ > 0 && is(word, "case"))) {
            ++depth_;
        } else if (is(word, "end") && depth_ > 0) {
            pendingEnd_ = true;
        }
    }

    void closePendingEnd() {
        if (pendingEnd_) {
            pendingEnd_ = false;
            --depth_;
        }
    }

    Dbms dbms_;
    QStringList head_;  // the first words, in lower case
    State sqliteState_ = kStart;
    int tokens_ = 0;
    int parentheses_ = 0;
    int depth_ = 0;
    bool creating_ = false;
    bool pendingEnd_ = false;
};

// The statement from its first character that is not blank to its last, if there is one.
void addStatement(QList<SqlStatementSpan>& statements, QStringView text, qsizetype start,
                  qsizetype end) {
    while (start < end && isBlank(text.at(start))) {
        ++start;
    }
    while (end > start && isBlank(text.at(end - 1))) {
        --end;
    }
    if (end > start) {
        statements << SqlStatementSpan{start, end - start};
    }
}

}  // namespace

QList<SqlStatementSpan> splitStatements(QStringView text, const SqlReading& reading) {
    QList<SqlStatementSpan> statements;
    StatementEnd end(reading.dbms);
    qsizetype start = 0;
    bool sql = false;  // the statement so far holds more than blanks and comments
    qsizetype pos = 0;
    while (pos < text.size()) {
        const SqlToken token = sqlTokenAt(text, pos, reading);
        const QChar ch = text.at(pos);
        switch (token.kind) {
            case SqlTokenKind::Blank:
            case SqlTokenKind::Comment:
                break;
            case SqlTokenKind::Word:
                end.word(text.mid(pos, token.end - pos));
                sql = true;
                break;
            case SqlTokenKind::Other:
                if (ch == QLatin1Char(';')) {
                    if (end.semicolon()) {
                        if (sql) {
                            addStatement(statements, text, start, token.end);
                        }
                        start = token.end;
                        sql = false;
                    }
                    break;
                }
                [[fallthrough]];
            case SqlTokenKind::Text:
            case SqlTokenKind::Name:
                end.other(ch);
                sql = true;
                break;
        }
        pos = token.end;
    }
    if (sql) {
        addStatement(statements, text, start, text.size());
    }
    return statements;
}

}  // namespace tabrix::runner
