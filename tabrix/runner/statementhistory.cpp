/*
 * Keeps the statements run in a JSON file that is read on first use and written back through
 * QSaveFile only when something changed, with the file's permissions cut to the owner. Every
 * statement passes through withoutPasswords both when it is read from the file and when it is
 * added: connection-string password items are dropped first, from quoted texts and from lines
 * outside quotes, and then the tokens are scanned for password literals, which become '***'.
 * Entries are held newest first, and characters_ holds the sum of their lengths so add can trim
 * the list to both limits.
 */
#include "runner/statementhistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

#include "db/connectionstring.h"
#include "platform/appsettings.h"
#include "runner/sqltokens.h"

namespace tabrix::runner {

namespace {

// A settings key, apart from the JSON keys that follow.
const QString kKeptKey = QStringLiteral("History/Keep");
const QString kStatementsKey = QStringLiteral("statements");
// Files of the older format hold a "statements" array of plain strings; newer ones hold an
// "entries" array of objects.
const QString kEntriesKey = QStringLiteral("entries");
const QString kStatementKey = QStringLiteral("statement");
const QString kTimeKey = QStringLiteral("time");
const QString kDatabaseKey = QStringLiteral("database");
const QString kSucceededKey = QStringLiteral("succeeded");

// Every comparison ignores letter case; the third form matches any key that ends in that suffix.
bool isPasswordKey(const QString& key) {
    return key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 ||
           key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ||
           key.endsWith(QLatin1String(":Database Password"), Qt::CaseInsensitive);
}

// The text without its password items when it reads as a connection string; else as it is.
QString scrubbed(const QString& text) {
    // A connection string needs both a ';' and an '=', so any other text is returned at once.
    if (!text.contains(QLatin1Char(';')) || !text.contains(QLatin1Char('='))) {
        return text;
    }
    const QList<db::ConnectionItem> items = db::connectionItems(text);
    qsizetype valued = 0;
    bool password = false;
    for (const db::ConnectionItem& item : items) {
        valued += item.hasValue ? 1 : 0;
        password = password || (item.hasValue && isPasswordKey(item.key));
    }
    // Two valued items are required so that an ordinary text with a single "key=value" stays as it
    // is; only when one of the valued items is a password item is the text rebuilt from the text
    // of the other items, joined by ';'.
    if (valued < 2 || !password) {
        return text;
    }
    QStringList kept;
    for (const db::ConnectionItem& item : items) {
        if (!(item.hasValue && isPasswordKey(item.key))) {
            kept << item.text;
        }
    }
    return kept.join(QLatin1Char(';'));
}

// Each line of a stretch of text outside quotes, its line break kept as it was.
QString scrubbedLines(QStringView text) {
    QString result;
    qsizetype start = 0;
    // The condition uses <= so that an empty text still passes once through scrubbed; the loop
    // ends when a line reaches the end of the text.
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        // end lies past the '\n', so each line carries its own break.
        end = end < 0 ? text.size() : end + 1;
        qsizetype lineEnd = end;
        // Backs over "\r\n" so scrubbed sees the line without its break, and the break is appended
        // afterwards exactly as it was.
        while (lineEnd > start && (text.at(lineEnd - 1) == QLatin1Char('\n') ||
                                   text.at(lineEnd - 1) == QLatin1Char('\r'))) {
            --lineEnd;
        }
        result += scrubbed(text.mid(start, lineEnd - start).toString());
        result += text.mid(lineEnd, end - lineEnd);
        if (end == text.size()) {
            break;
        }
        start = end;
    }
    return result;
}

// The statement without the password items of any connection string in it.
QString withoutConnectionPasswords(const QString& statement) {
    QString result;
    qsizetype outside = 0;  // where the text outside quotes began
    qsizetype pos = 0;
    // Text between quoted texts is scrubbed line by line, and the content of each quoted text is
    // scrubbed as a whole.
    while (pos < statement.size()) {
        const QChar quote = statement.at(pos);
        if (quote != QLatin1Char('\'') && quote != QLatin1Char('"')) {
            ++pos;
            continue;
        }
        // A quoted text runs to its closing quote; a doubled quote stands for one inside.
        qsizetype close = pos + 1;
        for (;;) {
            close = statement.indexOf(quote, close);
            // A closing quote followed by the same quote is a doubled quote, so the search goes on
            // two characters later; in 'it''s' the quote after "it" is followed by another, so the
            // search skips both and stops at the quote after "s".
            if (close < 0 || close + 1 >= statement.size() || statement.at(close + 1) != quote) {
                break;
            }
            close += 2;
        }
        // An unclosed quote runs to the end of the statement, and no closing quote is appended.
        const qsizetype end = close < 0 ? statement.size() : close;
        result += scrubbedLines(QStringView(statement).mid(outside, pos - outside));
        result += quote + scrubbed(statement.mid(pos + 1, end - pos - 1));
        if (close >= 0) {
            result += quote;
        }
        // For an unclosed quote this passes the end of the statement, and the loop stops.
        pos = end + 1;
        outside = pos;
    }
    // The text after the last quoted text.
    if (outside < statement.size()) {
        result += scrubbedLines(QStringView(statement).mid(outside));
    }
    return result;
}

// The password literal that follows a keyword at `at`, if the statement gives one there:
// PASSWORD 'x', PASSWORD = 'x', PASSWORD('x'), SET PASSWORD FOR u = 'x', IDENTIFIED BY 'x'
// (or a bare word, as Oracle takes it), IDENTIFIED WITH plugin BY|AS 'x', IDENTIFIED VIA
// plugin USING 'x'. -1 when there is none.
qsizetype passwordAfter(const QList<SqlToken>& tokens, qsizetype at) {
    // Both lambdas give an empty string past the last token or for a token of another kind, so
    // later comparisons need no bounds checks.
    const auto word = [&tokens](qsizetype index) {
        return index < tokens.size() && tokens.at(index).kind == SqlToken::Kind::Word
                   ? tokens.at(index).word
                   : QString();
    };
    const auto symbol = [&tokens](qsizetype index) {
        return index < tokens.size() && tokens.at(index).kind == SqlToken::Kind::Symbol
                   ? tokens.at(index).word
                   : QString();
    };
    const QString keyword = word(at);
    qsizetype next = at + 1;
    bool bareWordTaken = false;
    if (keyword == QLatin1String("PASSWORD") || keyword == QLatin1String("OLD_PASSWORD")) {
        // In SET PASSWORD FOR name = ..., the name can be several tokens, so everything up to the
        // "=" is skipped.
        if (word(next) == QLatin1String("FOR")) {
            while (next < tokens.size() && symbol(next) != QLatin1String("=")) {
                ++next;
            }
        }
    } else if (keyword == QLatin1String("IDENTIFIED")) {
        if (word(next) == QLatin1String("WITH") || word(next) == QLatin1String("VIA")) {
            // Skips WITH or VIA and the plugin's name; the word after it must lead into the
            // password.
            next += 2;  // the plugin's name
            if (word(next) != QLatin1String("BY") && word(next) != QLatin1String("AS") &&
                word(next) != QLatin1String("USING")) {
                return -1;
            }
        } else if (word(next) != QLatin1String("BY")) {
            return -1;
        }
        ++next;
        // Only after IDENTIFIED may the password be a bare word.
        bareWordTaken = true;
    } else {
        return -1;
    }
    // "=", "(" and a PASSWORD('x') function stand between the keyword and the literal.
    while (symbol(next) == QLatin1String("=") || symbol(next) == QLatin1String("(") ||
           word(next) == QLatin1String("PASSWORD")) {
        // Each "=", "(" or PASSWORD word is skipped, so PASSWORD = PASSWORD('x') reaches 'x'.
        ++next;
    }
    if (next >= tokens.size()) {
        return -1;
    }
    const SqlToken& literal = tokens.at(next);
    if (literal.kind == SqlToken::Kind::Text) {
        return next;
    }
    // For IDENTIFIED BY secret, next ends on the word "secret" and its index is returned; for
    // PASSWORD secret the result is -1, because a bare word counts only after IDENTIFIED.
    return bareWordTaken && literal.kind == SqlToken::Kind::Word ? next : -1;
}

// Copies the statement up to each password literal and puts a mask in its place, quoted for a text
// and bare for a word; at jumps to the literal so the scan resumes after it.
QString withoutPasswordLiterals(const QString& statement) {
    const QList<SqlToken> tokens = sqlTokens(statement);
    QString result;
    qsizetype copied = 0;
    for (qsizetype at = 0; at < tokens.size(); ++at) {
        const qsizetype literal = passwordAfter(tokens, at);
        if (literal < 0) {
            continue;
        }
        const SqlToken& token = tokens.at(literal);
        result += QStringView(statement).mid(copied, token.start - copied);
        result +=
            token.kind == SqlToken::Kind::Text ? QStringLiteral("'***'") : QStringLiteral("***");
        copied = token.end;
        at = literal;
    }
    // Nothing was replaced, so the statement is returned as it came.
    if (copied == 0) {
        return statement;
    }
    result += QStringView(statement).mid(copied);
    return result;
}

// Any read or write bit for the group or for others makes the file too open.
bool isTooOpen(const QFile& file) {
    return (file.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                  QFileDevice::ReadOther | QFileDevice::WriteOther)) != 0;
}

// Sets both the owner bits and the user bits that QFileDevice names separately.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadUser | QFileDevice::WriteUser;

// A plain string comes from the older format: no time, no database, counted as succeeded. An
// object without "succeeded" also reads as succeeded.
HistoryEntry entryOf(const QJsonValue& value) {
    if (value.isString()) {
        return {value.toString(), {}, {}, true};
    }
    const QJsonObject object = value.toObject();
    return {object.value(kStatementKey).toString(),
            QDateTime::fromString(object.value(kTimeKey).toString(), Qt::ISODate),
            object.value(kDatabaseKey).toString(), object.value(kSucceededKey).toBool(true)};
}

// The time is written in UTC ISO form; an invalid time or an empty database is left out, and
// entryOf reads it back as invalid or empty.
QJsonObject jsonOf(const HistoryEntry& entry) {
    QJsonObject object;
    object.insert(kStatementKey, entry.statement);
    if (entry.time.isValid()) {
        object.insert(kTimeKey, entry.time.toUTC().toString(Qt::ISODate));
    }
    if (!entry.database.isEmpty()) {
        object.insert(kDatabaseKey, entry.database);
    }
    object.insert(kSucceededKey, entry.succeeded);
    return object;
}

}  // namespace

// The keep setting is read from the settings and is on when never set.
StatementHistory::StatementHistory(QString fileName)
    : fileName_(std::move(fileName)),
      kept_(platform::appSettings().value(kKeptKey, true).toBool()) {}

QString StatementHistory::defaultFileName() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("statement-history.json"));
}

void StatementHistory::setKept(bool keep) {
    kept_ = keep;
    platform::appSettings().setValue(kKeptKey, keep);
}

// Const but fills the mutable members; loaded_ is set before the file is opened, so a missing or
// unreadable file is tried only once.
void StatementHistory::load() const {
    if (loaded_) {
        return;
    }
    loaded_ = true;
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    // A file others could read is closed to them, and written again when it holds a
    // password that a statement of an older version kept.
    if (isTooOpen(file)) {
        // Permissions are cut as soon as the file is read; the rewrite of its content follows from
        // changed_ below.
        file.setPermissions(kOwnerOnly);
    }
    // A file that cannot be read as a history is started afresh. Older files hold the
    // statements alone.
    const QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
    // The newer array is used when present, else the older one.
    const QJsonArray values = document.contains(kEntriesKey)
                                  ? document.value(kEntriesKey).toArray()
                                  : document.value(kStatementsKey).toArray();
    for (const QJsonValue& value : values) {
        HistoryEntry entry = entryOf(value);
        // Empty statements are skipped, and only the first kMaxEntries are taken.
        if (entry.statement.isEmpty() || entries_.size() >= kMaxEntries) {
            continue;
        }
        const QString kept = withoutPasswords(entry.statement);
        // A statement that lost a password makes the next save write the file again.
        changed_ = changed_ || kept != entry.statement;
        entry.statement = kept;
        characters_ += entry.statement.size();
        entries_ << std::move(entry);
    }
}

void StatementHistory::add(const QString& statement, const QString& database, bool succeeded) {
    if (!kept_) {
        return;
    }
    // The length limit applies to the trimmed, scrubbed text, so a statement longer than the whole
    // character budget is not kept.
    const QString kept = withoutPasswords(statement.trimmed());
    if (kept.isEmpty() || kept.size() > kMaxCharacters) {
        return;
    }
    // Loads first so that a later save does not write over the file's entries.
    load();
    const auto same = [&kept](const HistoryEntry& entry) { return entry.statement == kept; };
    // An equal statement earlier in the list is removed, so the statement moves to the front.
    if (entries_.removeIf(same) > 0) {
        characters_ -= kept.size();
    }
    entries_.prepend({kept, QDateTime::currentDateTime(), database, succeeded});
    characters_ += kept.size();
    // The oldest entries are dropped until both limits hold; at 1000 entries, a new one makes 1001
    // and the last is dropped.
    while (entries_.size() > kMaxEntries || characters_ > kMaxCharacters) {
        characters_ -= entries_.takeLast().statement.size();
    }
    changed_ = true;
}

const QList<HistoryEntry>& StatementHistory::entries() const {
    load();
    return entries_;
}

QStringList StatementHistory::statements() const {
    QStringList statements;
    for (const HistoryEntry& entry : entries()) {
        statements << entry.statement;
    }
    return statements;
}

// loaded_ is set so the removed file is not read back, and changed_ is cleared since there is
// nothing left to write.
void StatementHistory::clear() {
    entries_.clear();
    characters_ = 0;
    loaded_ = true;
    changed_ = false;
    QFile::remove(fileName_);
}

QString StatementHistory::save() {
    load();
    if (!changed_) {
        return {};
    }
    // Creates the data folder when it is missing.
    QDir().mkpath(QFileInfo(fileName_).absolutePath());
    QSaveFile file(fileName_);
    QJsonArray values;
    for (const HistoryEntry& entry : entries_) {
        values.append(jsonOf(entry));
    }
    QJsonObject document;
    document.insert(kEntriesKey, values);
    // The permissions are set right after opening, before any content is written. When any step
    // fails, QSaveFile's error string is returned and changed_ stays set, so a later save tries
    // again.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnly) ||
        file.write(QJsonDocument(document).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
        return file.errorString();
    }
    changed_ = false;
    return {};
}

// Connection-string items go first, then password literals.
QString withoutPasswords(const QString& statement) {
    return withoutPasswordLiterals(withoutConnectionPasswords(statement));
}

// The filter is split on spaces; an empty filter has no words and matches any text.
bool matchesFilter(const QString& text, const QString& filter) {
    const QStringList words = filter.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return std::all_of(words.begin(), words.end(), [&text](const QString& word) {
        return text.contains(word, Qt::CaseInsensitive);
    });
}

}  // namespace tabrix::runner
