#include "transfer/importer.h"

#include <QSet>

#include <algorithm>
#include <utility>

#include "db/connection.h"
#include "db/transaction.h"
#include "transfer/delimitedfile.h"

namespace tabrix::transfer {

namespace {

// Long enough that commits cost little; a failed commit refuses the lines since the last.
constexpr qint64 kCommitEveryMsecs = 500;

const QString kNulRefusal = QStringLiteral("The line holds a NUL character.");
const QString kEmptyRefusal = QStringLiteral("The line is empty: there is nothing to write.");

// How many line numbers the status names.
constexpr qsizetype kNamedLines = 10;

QString numberList(const QList<qint64>& numbers, bool more) {
    QStringList texts;
    for (const qint64 number : numbers) {
        texts << QString::number(number);
    }
    if (more) {
        return texts.join(QStringLiteral(", ")) + QStringLiteral(" and more");
    }
    const QString last = texts.takeLast();
    return texts.isEmpty() ? last
                           : texts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

}  // namespace

QString encodingStatus(const ImportOutcome& outcome) {
    const qint64 count = outcome.windows1252Lines;
    if (count == 0) {
        return QStringLiteral("the file was read as UTF-8");
    }
    if (count == 1) {
        return QStringLiteral("line ") + QString::number(outcome.firstWindows1252Lines.value(0)) +
               QStringLiteral(" was not UTF-8 and was read as Windows-1252");
    }
    const bool more = count > outcome.firstWindows1252Lines.size();
    return (more ? QString::number(count) + QStringLiteral(" lines (") : QStringLiteral("lines ")) +
           numberList(outcome.firstWindows1252Lines, more) +
           (more ? QStringLiteral(")") : QString()) +
           QStringLiteral(" were not UTF-8 and were read as Windows-1252");
}

Importer::Importer(ImportPlan plan, const db::Connection* connection, ImportSink& sink)
    : plan_(std::move(plan)),
      connection_(connection),
      sink_(sink),
      keys_(plan_.columns),
      keyErrors_(plan_.columns.size()),
      heads_(plan_.columns.size() + 1) {}

Importer::~Importer() = default;

void Importer::startKeys() {
    for (qsizetype j = 0; j < plan_.columns.size(); ++j) {
        const ImportColumn& column = plan_.columns.at(j);
        if (column.role != ImportColumn::Role::Key) {
            continue;
        }
        if (connection_ == nullptr) {
            keyErrors_[j] = QStringLiteral("No database is connected to count the keys of ") +
                            column.name + QLatin1Char('.');
            continue;
        }
        const db::Result greatest = connection_->execute(
            QStringLiteral("select max(") + column.name + QStringLiteral(") from ") + plan_.table);
        if (!greatest.ok()) {
            keyErrors_[j] = greatest.error.message;
            continue;
        }
        const QVariant value = greatest.hasRows() && greatest.rows->rowCount() > 0
                                   ? greatest.rows->value(0, 0)
                                   : QVariant();
        if (const auto first = firstKeyAfter(value)) {
            keys_.start(j, *first);
        } else {
            keyErrors_[j] = QStringLiteral("The greatest value of the key column ") + column.name +
                            QStringLiteral(" is not a whole number: ") + value.toString();
        }
    }
}

ImportOutcome Importer::run(DelimitedFileReader& reader) {
    outcome_ = {};
    startKeys();
    if (plan_.runInsert && connection_ != nullptr) {
        transaction_ = std::make_unique<db::Transaction>(*connection_);
        // Without a transaction every statement commits on its own, which is as safe.
        if (!transaction_->isActive()) {
            transaction_.reset();
        }
        longTransaction_ = transaction_ && db::Transaction::refusalSparesTransaction(*connection_);
        // SQLite before 3.38 has no "->>".
        jsonRows_ =
            longTransaction_ && connection_->execute(QStringLiteral("select '[1]'->>0")).ok();
        sinceCommit_.start();
    }
    QList<Line> group;
    for (;;) {
        // The group in hand may be kept until the next commit: the next is a list of its own.
        group = QList<Line>();
        group.reserve(kGroupLines);
        const bool more = readGroup(reader, group);
        paneText_.clear();
        if (plan_.runInsert) {
            write(group);
        } else {
            buildOnly(group);
        }
        if (!paneText_.isEmpty()) {
            sink_.appendSql(paneText_);
        }
        commitIfDue(!more);
        if (!more) {
            break;
        }
        if (!sink_.keepGoing(outcome_.lines)) {
            commitIfDue(true);
            outcome_.stopped = true;
            break;
        }
    }
    transaction_.reset();
    std::stable_sort(
        outcome_.refused.begin(), outcome_.refused.end(),
        [](const RefusedLine& a, const RefusedLine& b) { return a.lineNumber < b.lineNumber; });
    return std::move(outcome_);
}

// The next lines, refusing those that can have no statement; false when the file has ended.
bool Importer::readGroup(DelimitedFileReader& reader, QList<Line>& group) {
    QString text;
    while (group.size() < kGroupLines) {
        if (!reader.readLine(text)) {
            if (!reader.error().isEmpty()) {
                refuse(Line{++outcome_.lines, {}, {}, -1},
                       QStringLiteral("The rest of the file could not be read: ") + reader.error(),
                       false);
            }
            return false;
        }
        if (reader.lastLineWasWindows1252()) {
            if (outcome_.firstWindows1252Lines.size() < kNamedLines) {
                outcome_.firstWindows1252Lines << outcome_.lines + 1;
            }
            ++outcome_.windows1252Lines;
        }
        Line line;
        line.number = ++outcome_.lines;
        line.text = text;
        line.fields = splitFields(line.text);
        line.last = lastUsedIndex(plan_.columns, line.fields.size());
        const QString refusal = refusalBeforeWriting(text, line.last);
        if (refusal.isEmpty()) {
            group << std::move(line);
        } else {
            refuse(line, refusal, false);
        }
    }
    return true;
}

QString Importer::refusalBeforeWriting(const QString& text, qsizetype last) const {
    if (text.isEmpty()) {
        return kEmptyRefusal;
    }
    if (text.contains(QChar(u'\0'))) {
        return kNulRefusal;
    }
    for (qsizetype j = 0; j <= last; ++j) {
        if (!keyErrors_.at(j).isEmpty()) {
            return keyErrors_.at(j);
        }
    }
    return {};
}

const QString& Importer::head(qsizetype last) {
    QString& made = heads_[last + 1];
    if (made.isEmpty()) {
        made = insertHead(plan_.table, plan_.columns, last);
    }
    return made;
}

void Importer::appendPaneEntry(const Line& line, const KeyCounter& keys) {
    if (plan_.buildSql) {
        transfer::appendPaneEntry(paneText_, head(line.last), plan_.columns, line.fields,
                                  keys.keys(), line.last);
    }
}

void Importer::buildOnly(const QList<Line>& group) {
    for (const Line& line : group) {
        appendPaneEntry(line, keys_);
        keys_.spend(line.last);
    }
}

void Importer::write(const QList<Line>& group) {
    // Lines in a row that use the same columns share a head, and go as one statement.
    qsizetype from = 0;
    for (qsizetype i = 1; i <= group.size(); ++i) {
        if (i == group.size() || group.at(i).last != group.at(from).last) {
            writeTogether(group, from, i);
            from = i;
        }
    }
}

void Importer::writeTogether(const QList<Line>& group, qsizetype from, qsizetype to) {
    if (to - from < 2 || !multiRow_) {
        for (qsizetype i = from; i < to; ++i) {
            writeAlone(group.at(i));
        }
        return;
    }
    const QList<Line> lines = group.mid(from, to - from);
    QString error;
    if (execute(statementOf(lines, keys_, jsonRows_), written(lines, jsonRows_), &error)) {
        for (const Line& line : lines) {
            appendPaneEntry(line, keys_);
            keys_.spend(line.last);
        }
        return;
    }
    // Nothing of the statement was written: each line goes again on its own, its keys counted
    // from the last line that was written.
    bool allWritten = true;
    for (qsizetype i = from; i < to; ++i) {
        allWritten = writeAlone(group.at(i)) && allWritten;
    }
    // Every line alone was fine where all of them together were not: the DBMS does not take
    // several rows in one statement.
    if (allWritten) {
        multiRow_ = false;
    }
}

bool Importer::writeAlone(const Line& line) {
    appendPaneEntry(line, keys_);
    QString error;
    if (!execute(statementOf({line}, keys_, false), written({line}, false), &error)) {
        refuse(line, error);
        return false;
    }
    keys_.spend(line.last);
    return true;
}

bool Importer::run(const QString& sql, QString* error) {
    const db::Result result = connection_->execute(sql);
    if (!result.ok() && error != nullptr) {
        *error = result.error.message;
    }
    return result.ok();
}

Importer::Written Importer::written(const QList<Line>& lines, bool json) const {
    Written made{{}, keys_, json};
    made.lines.reserve(lines.size());
    for (const Line& line : lines) {
        made.lines << KeptLine{line.number, line.text, line.last};
    }
    return made;
}

Importer::Line Importer::lineOf(const KeptLine& kept) {
    Line line{kept.number, kept.text, {}, kept.last};
    line.fields = splitFields(line.text);
    return line;
}

// The lines, which use the same columns, as one INSERT: their rows as a JSON array for
// SQLite, else as the rows of the statement's text.
Importer::Statement Importer::statementOf(const QList<Line>& lines, KeyCounter keys, bool json) {
    const qsizetype last = lines.first().last;
    Statement statement;
    if (json) {
        statement.sql = jsonInsertStatement(plan_.table, plan_.columns, last);
        statement.json += QLatin1Char('[');
    } else {
        statement.sql = head(last);
    }
    QString& rows = json ? statement.json : statement.sql;
    for (const Line& line : lines) {
        if (&line != &lines.first()) {
            rows += QLatin1Char(',');
        }
        if (json) {
            appendJsonRow(rows, plan_.columns, line.fields, keys.keys(), last);
        } else {
            appendInsertRow(rows, plan_.columns, line.fields, keys.keys(), last);
        }
        keys.spend(last);
    }
    if (json) {
        statement.json += QLatin1Char(']');
    }
    return statement;
}

bool Importer::run(const Statement& statement, QString* error) {
    if (statement.json.isEmpty()) {
        return run(statement.sql, error);
    }
    const db::Result result = connection_->executeWithParameters(statement.sql, {statement.json});
    if (!result.ok() && error != nullptr) {
        *error = result.error.message;
    }
    return result.ok();
}

bool Importer::execute(const Statement& statement, Written written, QString* error) {
    if (longTransaction_) {
        bool lost = false;
        const bool ok = executeBehindSavepoint(statement, error, &lost);
        if (ok) {
            uncommitted_ << std::move(written);
        } else if (lost) {
            writeAgainWhatWasLost();
        }
        return ok;
    }
    bool ok = run(statement, error);
    if (transaction_) {
        if (ok && !transaction_->commit()) {
            ok = false;
            *error = transaction_->error().message;
        }
        if (!ok) {
            transaction_->rollback();
        }
    }
    return ok;
}

// A refused statement is undone whole, also the rows it wrote before the one refused (ON
// CONFLICT FAIL). Where the savepoint is gone the refusal rolled the whole transaction back;
// a new one is begun, as the driver still counts itself in the old one.
bool Importer::executeBehindSavepoint(const Statement& statement, QString* error,
                                      bool* transactionLost) {
    static const QString kSavepoint = QStringLiteral("SAVEPOINT tabrix_statement");
    static const QString kRelease = QStringLiteral("RELEASE tabrix_statement");
    if (!run(kSavepoint, error)) {
        return false;
    }
    if (run(statement, error)) {
        run(kRelease);
        return true;
    }
    if (run(QStringLiteral("ROLLBACK TO tabrix_statement")) && run(kRelease)) {
        return false;
    }
    *transactionLost = true;
    run(QStringLiteral("BEGIN"));
    return false;
}

// Writes again the statements the rolled-back transaction held, and commits them at once, so
// that the next such refusal has little to write again. A statement that fails now has its
// lines refused.
void Importer::writeAgainWhatWasLost() {
    QList<Written> lost = std::exchange(uncommitted_, {});
    while (!lost.isEmpty()) {
        const Written written = lost.takeFirst();
        QList<Line> lines;
        for (const KeptLine& kept : written.lines) {
            lines << lineOf(kept);
        }
        QString error;
        bool lostAgain = false;
        if (executeBehindSavepoint(statementOf(lines, written.keys, written.json), &error,
                                   &lostAgain)) {
            uncommitted_ << written;
            continue;
        }
        for (const Line& line : std::as_const(lines)) {
            refuse(line, error);
        }
        if (lostAgain) {
            lost = std::exchange(uncommitted_, {}) + lost;
        }
    }
    commitIfDue(true);
}

void Importer::refuse(const Line& line, const QString& error, bool stated) {
    // The record shows the fields as the line's statement has them.
    QStringList fields = fieldTexts(line.fields);
    if (stated) {
        quoteValueFields(plan_.columns, fields, line.last);
    }
    outcome_.refused << RefusedLine{line.number, refusedRecord(fields, line.last, error), error};
}

void Importer::commitIfDue(bool now) {
    if (!longTransaction_ || (!now && sinceCommit_.elapsed() < kCommitEveryMsecs)) {
        return;
    }
    if (!transaction_->commit()) {
        const QString error =
            QStringLiteral("The database did not keep the line: ") + transaction_->error().message;
        transaction_->rollback();
        for (const Written& written : std::as_const(uncommitted_)) {
            for (const KeptLine& kept : written.lines) {
                refuse(lineOf(kept), error);
            }
        }
    }
    uncommitted_.clear();
    sinceCommit_.restart();
}

}  // namespace tabrix::transfer
