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

namespace tabrix::runner {

namespace {

const QString kKeptKey = QStringLiteral("History/Keep");
const QString kStatementsKey = QStringLiteral("statements");

bool isPasswordKey(const QString& key) {
    return key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 ||
           key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ||
           key.endsWith(QLatin1String(":Database Password"), Qt::CaseInsensitive);
}

// The text without its password items when it reads as a connection string; else as it is.
QString scrubbed(const QString& text) {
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
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        end = end < 0 ? text.size() : end + 1;
        qsizetype lineEnd = end;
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

}  // namespace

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

void StatementHistory::load() const {
    if (loaded_) {
        return;
    }
    loaded_ = true;
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    // A file that cannot be read as a history is started afresh.
    const QJsonArray statements =
        QJsonDocument::fromJson(file.readAll()).object().value(kStatementsKey).toArray();
    for (const QJsonValue& statement : statements) {
        if (statement.isString() && entries_.size() < kMaxEntries) {
            entries_ << statement.toString();
            characters_ += entries_.last().size();
        }
    }
}

void StatementHistory::add(const QString& statement) {
    if (!kept_) {
        return;
    }
    const QString entry = withoutConnectionPasswords(statement.trimmed());
    if (entry.isEmpty() || entry.size() > kMaxCharacters) {
        return;
    }
    load();
    if (entries_.removeOne(entry)) {
        characters_ -= entry.size();
    }
    entries_.prepend(entry);
    characters_ += entry.size();
    while (entries_.size() > kMaxEntries || characters_ > kMaxCharacters) {
        characters_ -= entries_.takeLast().size();
    }
    changed_ = true;
}

const QStringList& StatementHistory::entries() const {
    load();
    return entries_;
}

void StatementHistory::clear() {
    entries_.clear();
    characters_ = 0;
    loaded_ = true;
    changed_ = false;
    QFile::remove(fileName_);
}

QString StatementHistory::save() {
    if (!changed_) {
        return {};
    }
    QDir().mkpath(QFileInfo(fileName_).absolutePath());
    QSaveFile file(fileName_);
    QJsonObject document;
    document.insert(kStatementsKey, QJsonArray::fromStringList(entries_));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(document).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
        return file.errorString();
    }
    changed_ = false;
    return {};
}

QString withoutConnectionPasswords(const QString& statement) {
    QString result;
    qsizetype outside = 0;  // where the text outside quotes began
    qsizetype pos = 0;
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
            if (close < 0 || close + 1 >= statement.size() || statement.at(close + 1) != quote) {
                break;
            }
            close += 2;
        }
        const qsizetype end = close < 0 ? statement.size() : close;
        result += scrubbedLines(QStringView(statement).mid(outside, pos - outside));
        result += quote + scrubbed(statement.mid(pos + 1, end - pos - 1));
        if (close >= 0) {
            result += quote;
        }
        pos = end + 1;
        outside = pos;
    }
    if (outside < statement.size()) {
        result += scrubbedLines(QStringView(statement).mid(outside));
    }
    return result;
}

QStringList filteredHistory(const QStringList& entries, const QString& filter) {
    const QStringList words = filter.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return entries;
    }
    QStringList matching;
    for (const QString& entry : entries) {
        const bool all = std::all_of(words.begin(), words.end(), [&](const QString& word) {
            return entry.contains(word, Qt::CaseInsensitive);
        });
        if (all) {
            matching << entry;
        }
    }
    return matching;
}

}  // namespace tabrix::runner
