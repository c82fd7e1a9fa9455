#include "transfer/importer.h"

#include <algorithm>

#include "db/connection.h"
#include "db/transaction.h"
#include "transfer/delimitedfile.h"

namespace tabrix::transfer {

namespace {

// Long enough that commits cost little, short enough that a failed commit loses little.
constexpr qint64 kCommitEveryMsecs = 500;

const QString kNulRefusal = QStringLiteral("The line holds a NUL character.");

}  // namespace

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
        sinceCommit_.start();
    }
    QList<Line> group;
    group.reserve(kGroupLines);
    for (;;) {
        const bool more = readGroup(reader, group);
        if (plan_.runInsert) {
            write(group);
        } else {
            buildOnly(group);
        }
        appendSql(group);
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
    group.clear();
    QString text;
    while (group.size() < kGroupLines) {
        if (!reader.readLine(text)) {
            if (!reader.error().isEmpty()) {
                refuse(++outcome_.lines, {}, -1, reader.error());
            }
            return false;
        }
        Line line;
        line.number = ++outcome_.lines;
        line.fields = splitFields(text);
        line.last = lastUsedIndex(plan_.columns, line.fields);
        const QString refusal = refusalBeforeWriting(text, line.last);
        if (refusal.isEmpty()) {
            group << std::move(line);
        } else {
            refuse(line.number, line.fields, line.last, refusal);
        }
    }
    return true;
}

QString Importer::refusalBeforeWriting(const QString& text, qsizetype last) const {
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

void Importer::build(Line& line, const KeyCounter& keys) {
    line.quoted = line.fields;
    line.row = insertRow(plan_.columns, line.quoted, keys.keys(), line.last);
}

void Importer::buildOnly(QList<Line>& group) {
    for (Line& line : group) {
        build(line, keys_);
        keys_.spend(line.last);
    }
}

void Importer::write(QList<Line>& group) {
    // Lines in a row that use the same columns share a head, and go as one statement.
    qsizetype from = 0;
    for (qsizetype i = 1; i <= group.size(); ++i) {
        if (i == group.size() || group.at(i).last != group.at(from).last) {
            writeTogether(group, from, i);
            from = i;
        }
    }
}

void Importer::writeTogether(QList<Line>& group, qsizetype from, qsizetype to) {
    if (to - from < 2 || !multiRow_) {
        for (qsizetype i = from; i < to; ++i) {
            writeAlone(group[i]);
        }
        return;
    }
    KeyCounter keys = keys_;
    QStringList rows;
    rows.reserve(to - from);
    for (qsizetype i = from; i < to; ++i) {
        build(group[i], keys);
        keys.spend(group.at(i).last);
        rows << group.at(i).row;
    }
    QString error;
    if (execute(multiRowInsert(head(group.at(from).last), rows), &error)) {
        keys_ = keys;
        for (qsizetype i = from; i < to; ++i) {
            written(group.at(i));
        }
        return;
    }
    // Nothing of the statement was written: each line goes again on its own, its keys counted
    // from the last line that was written.
    bool allWritten = true;
    for (qsizetype i = from; i < to; ++i) {
        allWritten = writeAlone(group[i]) && allWritten;
    }
    // Every line alone was fine where all of them together were not: the DBMS does not take
    // several rows in one statement.
    if (allWritten) {
        multiRow_ = false;
    }
}

bool Importer::writeAlone(Line& line) {
    build(line, keys_);
    QString error;
    if (!execute(head(line.last) + line.row + QStringLiteral(";\r\n"), &error)) {
        refuse(line.number, line.quoted, line.last, error);
        return false;
    }
    keys_.spend(line.last);
    written(line);
    return true;
}

bool Importer::execute(const QString& sql, QString* error) {
    const db::Result result = connection_->execute(sql);
    bool ok = result.ok();
    if (!ok) {
        *error = result.error.message;
    }
    if (transaction_ && !longTransaction_) {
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

void Importer::written(const Line& line) {
    if (longTransaction_) {
        uncommitted_ << Line{line.number, {}, line.quoted, line.last, {}};
    }
}

void Importer::refuse(qint64 number, const QStringList& fields, qsizetype last,
                      const QString& error) {
    outcome_.refused << RefusedLine{number, refusedRecord(fields, last, error), error};
}

void Importer::appendSql(const QList<Line>& group) {
    if (!plan_.buildSql || group.isEmpty()) {
        return;
    }
    paneText_.clear();
    for (const Line& line : group) {
        LineInsert{head(line.last), line.row}.appendPaneEntry(paneText_);
    }
    sink_.appendSql(paneText_);
}

void Importer::commitIfDue(bool now) {
    if (!longTransaction_ || (!now && sinceCommit_.elapsed() < kCommitEveryMsecs)) {
        return;
    }
    if (!transaction_->commit()) {
        const QString error =
            QStringLiteral("The database did not keep the line: ") + transaction_->error().message;
        transaction_->rollback();
        for (const Line& line : uncommitted_) {
            refuse(line.number, line.quoted, line.last, error);
        }
    }
    uncommitted_.clear();
    sinceCommit_.restart();
}

}  // namespace tabrix::transfer
