#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace tabrix::runner {

// One word, quoted name, quoted text or symbol of a statement.
struct SqlToken {
    enum class Kind { Word, QuotedName, Text, Symbol };
    Kind kind;
    qsizetype start;  // where it stands in the statement
    qsizetype end;
    int depth;     // how many parentheses it stands in
    QString word;  // a word in capitals; the character of a symbol
};

// The tokens of a statement, without blanks and comments (-- and /* */). A quoted text
// ('...', a dollar-quoted $tag$...$tag$) and a quoted name ("...", `...`, [...]) are one
// token each, their closing character doubled inside them.
QList<SqlToken> sqlTokens(QStringView sql);

}  // namespace tabrix::runner
