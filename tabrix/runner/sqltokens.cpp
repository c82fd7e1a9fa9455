#include "runner/sqltokens.h"

namespace tabrix::runner {

namespace {

bool isNamePrefix(QChar ch) {
    return ch == QLatin1Char('#') || ch == QLatin1Char('@');
}

// The end of a word beginning at `pos`, where "#" and "@" that open no comment belong to it.
qsizetype wordEnd(QStringView sql, qsizetype pos, const SqlReading& reading) {
    qsizetype end = pos;
    while (end < sql.size()) {
        const QChar ch = sql.at(end);
        if (isSqlWordCharacter(ch)) {
            ++end;
        } else if (isNamePrefix(ch) && sqlTokenAt(sql, end, reading).kind == SqlTokenKind::Other) {
            ++end;
        } else {
            break;
        }
    }
    return end;
}

}  // namespace

QList<StatementToken> statementTokens(QStringView sql, const SqlReading& reading) {
    using Kind = StatementToken::Kind;
    QList<StatementToken> tokens;
    int depth = 0;
    qsizetype pos = 0;
    while (pos < sql.size()) {
        const SqlToken token = sqlTokenAt(sql, pos, reading);
        const QChar ch = sql.at(pos);
        switch (token.kind) {
            case SqlTokenKind::Blank:
            case SqlTokenKind::Comment:
                pos = token.end;
                continue;
            case SqlTokenKind::Text:
                tokens << StatementToken{Kind::Text, pos, token.end, depth, {}};
                pos = token.end;
                continue;
            case SqlTokenKind::Name:
                tokens << StatementToken{Kind::QuotedName, pos, token.end, depth, {}};
                pos = token.end;
                continue;
            case SqlTokenKind::Word:
            case SqlTokenKind::Other:
                break;
        }
        if (token.kind == SqlTokenKind::Word || isNamePrefix(ch)) {
            const qsizetype end = wordEnd(sql, pos, reading);
            tokens << StatementToken{Kind::Word, pos, end, depth,
                                     sql.mid(pos, end - pos).toString().toUpper()};
            pos = end;
            continue;
        }
        if (ch == QLatin1Char(')')) {
            depth = qMax(0, depth - 1);
        }
        tokens << StatementToken{Kind::Symbol, pos, token.end, depth, QString(ch)};
        if (ch == QLatin1Char('(')) {
            ++depth;
        }
        pos = token.end;
    }
    return tokens;
}

}  // namespace tabrix::runner
