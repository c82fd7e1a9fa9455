#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include "runner/sqltext.h"

namespace tabrix::runner {

// One word, quoted name, quoted text or symbol of a statement, as the guard and the history
// read statements.
struct StatementToken {
    enum class Kind { Word, QuotedName, Text, Symbol };
    Kind kind;
    qsizetype start;  // where it stands in the statement
    qsizetype end;
    int depth;     // how many parentheses it stands in
    QString word;  // a word in capitals; the character of a symbol
};

// The tokens of a statement read as the session reads it (see sqlTokenAt), without blanks
// and comments. A word takes "#" and "@" too where they open no comment (SQL Server's #temp
// and @variable).
QList<StatementToken> statementTokens(QStringView sql, const SqlReading& reading = {});

}  // namespace tabrix::runner
