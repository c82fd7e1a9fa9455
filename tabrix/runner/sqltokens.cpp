/*
 * Splits SQL text into tokens: words, quoted texts, quoted names and one-character symbols. Blanks
 * and comments are skipped. Each token records its start, its end and its parenthesis depth; words
 * also carry their upper-cased text, and symbols their character. Every DBMS is read alike: no
 * backslash escapes and no nested comments, while brackets and backticks always quote names. An
 * unclosed quote or comment runs to the end of the text.
 */
#include "runner/sqltokens.h"

namespace tabrix::runner {

namespace {

// "#" and "@" count here too, so "@p1" or "#tmp" is a single word.
bool isWordCharacter(QChar ch) {
    return ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('$') ||
           ch == QLatin1Char('#') || ch == QLatin1Char('@');
}

// The end of a quoted text or name opening at `at` with `close` as its closing character,
// doubled inside it; the text's end when it is not closed.
qsizetype closingQuote(QStringView sql, qsizetype at, QChar close) {
    for (qsizetype pos = at + 1; pos < sql.size(); ++pos) {
        if (sql.at(pos) != close) {
            continue;
        }
        // A doubled close is part of the body. In 'a''b', the pair at 2–3 is skipped and the quote
        // ends at 6.
        if (pos + 1 < sql.size() && sql.at(pos + 1) == close) {
            ++pos;
            continue;
        }
        return pos + 1;
    }
    return sql.size();
}

// The end of a dollar-quoted body ($tag$ ... $tag$) opening at `at`, or `at` when none does.
qsizetype closingDollarQuote(QStringView sql, qsizetype at) {
    qsizetype tagEnd = at + 1;
    // Digits may lead the tag. "$1" finds no second "$" and so opens nothing, while "$$" gives the
    // empty tag.
    while (tagEnd < sql.size() && (sql.at(tagEnd).isLetterOrNumber() || sql.at(tagEnd) == u'_')) {
        ++tagEnd;
    }
    if (tagEnd >= sql.size() || sql.at(tagEnd) != QLatin1Char('$')) {
        return at;
    }
    const QStringView tag = sql.mid(at, tagEnd + 1 - at);
    const qsizetype end = sql.indexOf(tag, tagEnd + 1);
    return end < 0 ? sql.size() : end + tag.size();
}

}  // namespace

QList<SqlToken> sqlTokens(QStringView sql) {
    QList<SqlToken> tokens;
    int depth = 0;
    qsizetype pos = 0;
    while (pos < sql.size()) {
        const QChar ch = sql.at(pos);
        const QChar next = pos + 1 < sql.size() ? sql.at(pos + 1) : QChar();
        if (ch.isSpace()) {
            ++pos;
        } else if (ch == QLatin1Char('-') && next == QLatin1Char('-')) {
            // The comment takes its line break with it.
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), pos);
            pos = end < 0 ? sql.size() : end + 1;
        } else if (ch == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(u"*/", pos + 2);
            pos = end < 0 ? sql.size() : end + 2;
        } else if (ch == QLatin1Char('\'')) {
            const qsizetype end = closingQuote(sql, pos, ch);
            tokens << SqlToken{SqlToken::Kind::Text, pos, end, depth, {}};
            pos = end;
        } else if (ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('[')) {
            const qsizetype end =
                closingQuote(sql, pos, ch == QLatin1Char('[') ? QLatin1Char(']') : ch);
            tokens << SqlToken{SqlToken::Kind::QuotedName, pos, end, depth, {}};
            pos = end;
        } else if (ch == QLatin1Char('$') && closingDollarQuote(sql, pos) > pos) {
            const qsizetype end = closingDollarQuote(sql, pos);
            tokens << SqlToken{SqlToken::Kind::Text, pos, end, depth, {}};
            pos = end;
        } else if (isWordCharacter(ch)) {
            qsizetype end = pos + 1;
            while (end < sql.size() && isWordCharacter(sql.at(end))) {
                ++end;
            }
            tokens << SqlToken{SqlToken::Kind::Word, pos, end, depth,
                               sql.mid(pos, end - pos).toString().toUpper()};
            pos = end;
        } else {
            // Depth drops before the ")" is recorded, so in "f(a)" both "(" and ")" have depth 0
            // and "a" has depth 1. A stray ")" leaves it at 0.
            if (ch == QLatin1Char(')')) {
                depth = qMax(0, depth - 1);
            }
            tokens << SqlToken{SqlToken::Kind::Symbol, pos, pos + 1, depth, QString(ch)};
            if (ch == QLatin1Char('(')) {
                ++depth;
            }
            ++pos;
        }
    }
    return tokens;
}

}  // namespace tabrix::runner
