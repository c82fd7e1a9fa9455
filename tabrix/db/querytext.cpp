/*
 * Decides whether SQL text is a read-only query by its first word, found after any leading blanks
 * and comments. SELECT, VALUES and TABLE qualify, and WITH qualifies only when the words INSERT,
 * UPDATE, DELETE and MERGE appear nowhere in the text. isSingleQuery drops the trailing blanks and
 * semicolons and then also rejects any semicolon that is left.
 */
#include "db/querytext.h"

#include <QRegularExpression>
#include <QString>

namespace tabrix::db {

namespace {

// The text after the blanks and comments that start it.
QStringView afterLeadingComments(QStringView text) {
    for (;;) {
        while (!text.isEmpty() && text.front().isSpace()) {
            text = text.mid(1);
        }
        if (text.startsWith(u"--")) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'));
            // An unclosed line comment leaves no text, so the first word is empty and isQuery
            // returns false.
            text = end < 0 ? QStringView() : text.mid(end + 1);
        } else if (text.startsWith(u"/*")) {
            const qsizetype end = text.indexOf(u"*/");
            // An unclosed block comment also leaves no text.
            text = end < 0 ? QStringView() : text.mid(end + 2);
        } else {
            return text;
        }
    }
}

// A WITH that changes data may only stand at the top of a statement.
bool changesData(QStringView sql) {
    static const QRegularExpression kChange(QStringLiteral("\\b(insert|update|delete|merge)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The search runs over the whole text, string literals and comments included, so "with x as
    // (select 'update')" counts as changing data.
    return kChange.match(sql).hasMatch();
}

}  // namespace

bool isQuery(QStringView sql) {
    const QStringView text = afterLeadingComments(sql);
    qsizetype wordEnd = 0;
    // Only letters end up in the word, so "select*" still yields "select".
    while (wordEnd < text.size() && text.at(wordEnd).isLetter()) {
        ++wordEnd;
    }
    const QString word = text.left(wordEnd).toString().toLower();
    if (word == QLatin1String("with")) {
        return !changesData(text);
    }
    return word == QLatin1String("select") || word == QLatin1String("values") ||
           word == QLatin1String("table");
}

bool isSingleQuery(QStringView sql) {
    while (!sql.isEmpty() && (sql.back().isSpace() || sql.back() == QLatin1Char(';'))) {
        sql.chop(1);
    }
    // Any semicolon still inside counts, including one within a string literal such as "select
    // ';'".
    return isQuery(sql) && !sql.contains(QLatin1Char(';'));
}

}  // namespace tabrix::db
