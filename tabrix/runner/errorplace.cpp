#include "runner/errorplace.h"

#include <QRegularExpression>
#include <QStringList>

#include "runner/sqltext.h"

namespace tabrix::runner {

namespace {

// The first place of the token in the statement where it stands as a whole word.
qsizetype findToken(QStringView statement, const QString& token) {
    if (token.isEmpty()) {
        return -1;
    }
    const bool wordStart = isSqlWordCharacter(token.front());
    const bool wordEnd = isSqlWordCharacter(token.back());
    qsizetype from = 0;
    for (;;) {
        const qsizetype found = statement.indexOf(token, from, Qt::CaseInsensitive);
        if (found < 0) {
            return -1;
        }
        const qsizetype end = found + token.size();
        const bool startsWord =
            !wordStart || found == 0 || !isSqlWordCharacter(statement.at(found - 1));
        const bool endsWord =
            !wordEnd || end == statement.size() || !isSqlWordCharacter(statement.at(end));
        if (startsWord && endsWord) {
            return found;
        }
        from = found + 1;
    }
}

// The start of the 1-based line of the statement; -1 when it has fewer lines.
qsizetype lineStart(QStringView statement, qsizetype line) {
    qsizetype start = 0;
    for (qsizetype current = 1; current < line; ++current) {
        const qsizetype end = statement.indexOf(QLatin1Char('\n'), start);
        if (end < 0) {
            return -1;
        }
        start = end + 1;
    }
    return start;
}

// MySQL quotes the rest of the statement from where it stopped reading, cut after 80
// characters: "... near 'from x' at line 1".
qsizetype mysqlPlace(const QString& message, QStringView statement) {
    static const QRegularExpression near(QStringLiteral("near '(.*)' at line (\\d+)"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = near.match(message);
    if (!match.hasMatch()) {
        return -1;
    }
    const qsizetype from = lineStart(statement, match.captured(2).toLongLong());
    if (from < 0) {
        return -1;
    }
    const QString rest = match.captured(1);
    if (rest.isEmpty()) {
        return statement.size();
    }
    return statement.indexOf(rest, from);
}

// The names and tokens the message quotes, in order: "x", 'x', `x`, and after "no such
// table:" and the like.
QStringList quotedTokens(const QString& message) {
    static const QRegularExpression quoted(
        QStringLiteral("\"([^\"\\r\\n]+)\"|'([^'\\r\\n]+)'|`([^`\\r\\n]+)`|"
                       "no such [a-z]+: ([^\\s:;,()]+)"));
    QStringList tokens;
    QRegularExpressionMatchIterator matches = quoted.globalMatch(message);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        for (int group = 1; group <= 4; ++group) {
            if (match.hasCaptured(group)) {
                tokens << match.captured(group);
            }
        }
    }
    return tokens;
}

}  // namespace

qsizetype errorPlace(const QString& message, QStringView statement) {
    static const QRegularExpression character(QStringLiteral("at character (\\d+)"));
    const QRegularExpressionMatch position = character.match(message);
    if (position.hasMatch()) {
        const qsizetype at = position.captured(1).toLongLong() - 1;
        return at >= 0 && at <= statement.size() ? at : -1;
    }
    if (message.contains(QLatin1String("at end of input"))) {
        qsizetype end = statement.size();
        while (end > 0 && statement.at(end - 1).isSpace()) {
            --end;
        }
        return end;
    }
    const qsizetype mysql = mysqlPlace(message, statement);
    if (mysql >= 0) {
        return mysql;
    }
    for (const QString& token : quotedTokens(message)) {
        qsizetype found = findToken(statement, token);
        // A name the DBMS qualified ('shop.Missing'), or one the statement qualified
        // ("t.x"): its last part.
        const qsizetype dot = token.lastIndexOf(QLatin1Char('.'));
        if (found < 0 && dot > 0) {
            found = findToken(statement, token.mid(dot + 1));
        }
        if (found >= 0) {
            return found;
        }
    }
    return -1;
}

}  // namespace tabrix::runner
