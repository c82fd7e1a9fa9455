/*
 * Turns the records of a plain or CSV file into INSERT statements, in groups whose text goes to a
 * sink for the pane and, with runInsert, to the database, and builds the outcome a run reports.
 * run optionally reads a names line, starts a key counter after each key column's greatest value,
 * and picks a way of writing from what the connection reports. It then loops: read a group, refuse
 * lines that can have no statement, write or only build, hand the text to the sink, commit when
 * due, and ask the sink whether to go on. Consecutive lines with the same shape go as one
 * statement where the database takes several rows; a statement not wholly kept sends its lines
 * again one by one. Under one long transaction, each kept statement is remembered until the next
 * commit, so a rollback or failed commit can rebuild it from its line texts and starting keys.
 */
#include "transfer/importer.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "db/connection.h"
#include "db/transaction.h"
#include "transfer/delimitedfile.h"
#include "transfer/writemode.h"

namespace tabrix::transfer {

namespace {

// Long enough that commits cost little; a failed commit has the lines since the last written
// again.
constexpr qint64 kCommitEveryMsecs = 500;

const QString kNulRefusal = QStringLiteral("The line holds a NUL character.");
const QString kEmptyRefusal = QStringLiteral("The line is empty: there is nothing to write.");
// Used when the database reports no row kept and gives no error.
const QString kIgnored = QStringLiteral("not stored: the database ignored it");
const QString kNotKept = QStringLiteral("The database did not keep the line: ");

// Joins numbers as "4, 9 and 12"; with more set, the last is not singled out, so {4, 9} gives "4,
// 9 and more".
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

// "line 4", "lines 4 and 9", or "12 lines (4, 9, ... and more)".
QString namedLines(const NotedLines& lines) {
    if (lines.count == 1) {
        return QStringLiteral("line ") + QString::number(lines.first.value(0));
    }
    // More lines were noted than first holds: count 12 with first {4, 9} gives "12 lines (4, 9 and
    // more)".
    const bool more = lines.count > lines.first.size();
    return more ? QString::number(lines.count) + QStringLiteral(" lines (") +
                      numberList(lines.first, true) + QLatin1Char(')')
                : QStringLiteral("lines ") + numberList(lines.first, false);
}

// Picks the word by the count: 1 gives "1 field", while 0 and 2 give "0 fields" and "2 fields".
QString counted(qint64 count, const QString& one, const QString& many) {
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

// Example: 4 fields against 3 columns gives "4 fields, 3 columns".
QString fieldCountRefusal(qsizetype fields, qsizetype columns) {
    return counted(fields, QStringLiteral("field"), QStringLiteral("fields")) +
           QStringLiteral(", ") +
           counted(columns, QStringLiteral("column"), QStringLiteral("columns"));
}

}  // namespace

// A count of zero means every line was valid UTF-8.
QString encodingStatus(const ImportOutcome& outcome) {
    const NotedLines& lines = outcome.windows1252;
    if (lines.count == 0) {
        return QStringLiteral("the file was read as UTF-8");
    }
    return namedLines(lines) +
           (lines.count == 1 ? QStringLiteral(" was not UTF-8 and was read as Windows-1252")
                             : QStringLiteral(" were not UTF-8 and were read as Windows-1252"));
}

QString importSummary(const ImportOutcome& outcome) {
    // Lines written otherwise than they stand come first: the status bar may cut the rest.
    QStringList parts;
    // Field counts were measured against the first line's names when it named columns, else
    // against the plan's columns.
    const QString columns =
        outcome.names
            ? QStringLiteral("the first line's ") +
                  counted(outcome.fieldsExpected, QStringLiteral("name"), QStringLiteral("names"))
            : QStringLiteral("the ") + counted(outcome.fieldsExpected, QStringLiteral("column"),
                                               QStringLiteral("columns"));
    // When other field counts are refused, those lines were not written, so the phrase about what
    // was left out gives way to "and was refused" or "and were refused", chosen by the count.
    const auto refusedOr = [&outcome](const NotedLines& lines, const QString& written) {
        if (!outcome.refusedOtherFieldCounts) {
            return written;
        }
        return lines.count == 1 ? QStringLiteral(" and was refused")
                                : QStringLiteral(" and were refused");
    };
    if (outcome.moreFields.count > 0) {
        parts << namedLines(outcome.moreFields) + QStringLiteral(" had more fields than ") +
                     columns +
                     refusedOr(outcome.moreFields,
                               QStringLiteral(": the extra fields were left out"));
    }
    if (outcome.fewerFields.count > 0) {
        parts << namedLines(outcome.fewerFields) + QStringLiteral(" had fewer fields than ") +
                     columns +
                     refusedOr(outcome.fewerFields,
                               QStringLiteral(": the columns without a field were left out"));
    }
    QString format = outcome.format == FieldFormat::Csv
                         ? QStringLiteral("read as CSV (quoted fields)")
                         : QStringLiteral("read as plain fields");
    if (outcome.names) {
        format +=
            QStringLiteral(", the first line as names: ") +
            counted(outcome.names->byName, QStringLiteral("column"), QStringLiteral("columns")) +
            QStringLiteral(" matched by name, ") + QString::number(outcome.names->byPlace) +
            QStringLiteral(" by place");
    }
    // Format and encoding come after the field-count notes, all joined by "; ".
    parts << format << encodingStatus(outcome);
    return parts.join(QStringLiteral("; "));
}

// keys_ is built from the plan's columns, and keyErrors_ holds one empty text per column; both are
// indexed by column position.
Importer::Importer(ImportPlan plan, const db::Connection* connection, ImportSink& sink)
    : plan_(std::move(plan)),
      connection_(connection),
      sink_(sink),
      keys_(plan_.columns),
      keyErrors_(plan_.columns.size()) {}

Importer::~Importer() = default;

// Each key column's counter starts after the table's greatest value. A column that cannot start
// keeps an error that refuses every line whose shape uses it; lines that leave the column out
// still go.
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
        // An empty result passes an empty QVariant to firstKeyAfter.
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

// Nothing is chosen without runInsert and a connection. A table where a refused statement may
// leave rows behind, or a transaction that fails to start, keeps statements out of a transaction.
// Otherwise rows go several to a statement, either in one long transaction committed now and then,
// or each statement in a transaction committed at once.
void Importer::startWriting() {
    if (!plan_.runInsert || connection_ == nullptr) {
        return;
    }
    sinceCommit_.start();
    // When this is false, runCounted takes every statement that ran without error as kept.
    countsTell_ = rowCountsTellWhatIsKept(*connection_, plan_.table);
    // Elsewhere each line is a statement of its own, which commits on its own.
    if (!refusedStatementsLeaveNothing(*connection_, plan_.table)) {
        return;
    }
    transaction_ = std::make_unique<db::Transaction>(*connection_);
    if (!transaction_->isActive()) {
        transaction_.reset();
        return;
    }
    multiRow_ = true;
    if (db::Transaction::refusalSparesTransaction(*connection_)) {
        writing_ = Writing::LongTransaction;
        // SQLite before 3.38 has no "->>".
        jsonRows_ = connection_->execute(QStringLiteral("select '[1]'->>0")).ok();
    } else {
        writing_ = Writing::OwnTransactions;
    }
}

// The names line counts in outcome_.lines, so later line numbers stay those of the file.
void Importer::readNames(RecordReader& records) {
    Record names;
    if (!records.next(names)) {
        return;
    }
    outcome_.lines = records.linesRead();
    const QStringList texts = fieldTexts(names.fields);
    // An empty first line names nothing: the fields keep their places.
    if (texts.isEmpty()) {
        return;
    }
    // Once names are matched, a line is expected to hold as many fields as there are names, not as
    // many as there are columns.
    outcome_.names = placeByNames(plan_.columns, plan_.columnNames, texts);
    outcome_.fieldsExpected = texts.size();
}

ImportOutcome Importer::run(DelimitedFileReader& reader) {
    outcome_ = {};
    outcome_.format = plan_.format;
    outcome_.refusedOtherFieldCounts = plan_.refuseOtherFieldCounts;
    outcome_.fieldsExpected = plan_.columns.size();
    RecordReader records(reader, plan_.format);
    if (plan_.firstLineNames) {
        readNames(records);
    }
    // A line's shape is its field count capped at fieldsTaken_, so the shape and head caches need
    // fieldsTaken_ + 1 slots, one for each shape from 0 up.
    fieldsTaken_ = shapeKey(plan_.columns, std::numeric_limits<qsizetype>::max());
    shapes_ = QList<std::optional<LineShape>>(fieldsTaken_ + 1);
    heads_ = QStringList(fieldsTaken_ + 1);
    // Keys are started before writing is chosen, so their queries run before the import's
    // transaction is made.
    startKeys();
    startWriting();
    QList<Line> group;
    for (;;) {
        // The group in hand may be kept until the next commit: the next is a list of its own.
        group = QList<Line>();
        group.reserve(kGroupLines);
        const bool more = readGroup(records, group);
        // paneText_ gathers only this group's text, which goes to the sink in one call.
        paneText_.clear();
        if (plan_.runInsert) {
            write(group);
        } else {
            buildOnly(group);
        }
        if (!paneText_.isEmpty()) {
            sink_.appendSql(paneText_);
        }
        // The last group commits at once; any other commits only after kCommitEveryMsecs have
        // passed.
        commitIfDue(!more);
        if (!more) {
            break;
        }
        // A stop is checked only between groups, and what the group wrote is committed before the
        // run ends.
        if (!sink_.keepGoing(outcome_.lines)) {
            commitIfDue(true);
            outcome_.stopped = true;
            break;
        }
    }
    transaction_.reset();
    outcome_.windows1252 = records.windows1252Lines();
    // Lines written again after a rollback or failed commit are refused after later lines that
    // were refused while reading. The stable sort puts refusals in line order and keeps each
    // line's own refusals in the order they came.
    std::stable_sort(
        outcome_.refused.begin(), outcome_.refused.end(),
        [](const RefusedLine& a, const RefusedLine& b) { return a.lineNumber < b.lineNumber; });
    return std::move(outcome_);
}

// The next records, refusing those that can have no statement; false when the file has ended.
bool Importer::readGroup(RecordReader& records, QList<Line>& group) {
    Record record;
    while (group.size() < kGroupLines) {
        if (!records.next(record)) {
            outcome_.lines = records.linesRead();
            if (!records.error().isEmpty()) {
                // A read error is refused under the number one past the last line read, with no
                // fields.
                refuse(Line{++outcome_.lines, {}, {}, {}, 0},
                       QStringLiteral("The rest of the file could not be read: ") + records.error(),
                       false);
            }
            return false;
        }
        outcome_.lines = records.linesRead();
        // The fields point into the record's texts, which keep their place when moved.
        Line line{record.firstLine, std::move(record.text), std::move(record.unquoted),
                  std::move(record.fields), 0};
        // Example: with fieldsTaken_ 3, lines of 2, 3 and 5 fields get shapes 2, 3 and 3.
        line.shape = qMin(line.fields.size(), fieldsTaken_);
        const QString refusal = refusalBeforeWriting(line, record.malformed);
        if (refusal.isEmpty()) {
            group << std::move(line);
        } else {
            refuse(line, refusal, false);
        }
    }
    return true;
}

// A field-count mismatch is noted for the summary even when the line is not refused for it.
QString Importer::refusalBeforeWriting(const Line& line, const QString& malformed) {
    if (line.fields.isEmpty()) {
        return kEmptyRefusal;
    }
    if (line.text.contains(QChar(u'\0'))) {
        return kNulRefusal;
    }
    if (!malformed.isEmpty()) {
        return malformed;
    }
    const qsizetype fields = line.fields.size();
    if (fields != outcome_.fieldsExpected) {
        (fields > outcome_.fieldsExpected ? outcome_.moreFields : outcome_.fewerFields)
            .note(line.number);
        if (plan_.refuseOtherFieldCounts) {
            return fieldCountRefusal(fields, outcome_.fieldsExpected);
        }
    }
    // Only the columns the line's shape fills are checked, and the first key error among them is
    // the reason given.
    for (const qsizetype j : shape(line.shape).columns) {
        if (!keyErrors_.at(j).isEmpty()) {
            return keyErrors_.at(j);
        }
    }
    return {};
}

// Each shape is made once, on first use; the optional tells whether it has been made.
const LineShape& Importer::shape(qsizetype key) {
    std::optional<LineShape>& made = shapes_[key];
    if (!made) {
        made = lineShape(plan_.columns, key);
    }
    return *made;
}

// An empty text marks a head not yet built.
const QString& Importer::head(qsizetype key) {
    QString& made = heads_[key];
    if (made.isEmpty()) {
        made = insertHead(plan_.table, plan_.columns, shape(key));
    }
    return made;
}

void Importer::appendPaneEntry(const Line& line, const KeyCounter& keys) {
    if (plan_.buildSql) {
        transfer::appendPaneEntry(paneText_, head(line.shape), plan_.columns, shape(line.shape),
                                  line.fields, keys.keys());
    }
}

// Each line's statement uses the counters as they stand, which then move past its shape's key
// columns.
void Importer::buildOnly(const QList<Line>& group) {
    for (const Line& line : group) {
        appendPaneEntry(line, keys_);
        keys_.spend(shape(line.shape));
    }
}

void Importer::write(const QList<Line>& group) {
    // Lines in a row that use the same columns share a head, and go as one statement.
    qsizetype from = 0;
    // Example: shapes 3, 3, 2, 3 give runs [0,2), [2,3) and [3,4); because i goes up to
    // group.size(), the last run is written too.
    for (qsizetype i = 1; i <= group.size(); ++i) {
        if (i == group.size() || group.at(i).shape != group.at(from).shape) {
            writeTogether(group, from, i);
            from = i;
        }
    }
}

void Importer::writeTogether(const QList<Line>& group, qsizetype from, qsizetype to) {
    // A run of one line, or a connection found not to take several rows, goes line by line.
    if (to - from < 2 || !multiRow_) {
        for (qsizetype i = from; i < to; ++i) {
            writeAlone(group.at(i));
        }
        return;
    }
    const QList<Line> lines = group.mid(from, to - from);
    // statementOf and written take keys_ by value, so the counters move only once the statement is
    // kept; after a refusal, the lines sent again start from the same counters.
    const Executed done = execute(statementOf(lines, keys_, jsonRows_), lines.size(),
                                  written(lines, keys_, jsonRows_));
    if (done.kept) {
        for (const Line& line : lines) {
            appendPaneEntry(line, keys_);
            keys_.spend(shape(line.shape));
        }
        return;
    }
    // Nothing of the statement was kept: each line goes again on its own, its keys counted
    // from the last line that was written.
    bool allKept = true;
    for (qsizetype i = from; i < to; ++i) {
        // writeAlone comes first in the &&, so every line is tried even after one is refused.
        allKept = writeAlone(group.at(i)) && allKept;
    }
    // Every line alone was fine where all of them together were refused: the DBMS does not
    // take several rows in one statement.
    if (allKept && done.refusedStatement) {
        // From here on, every statement holds one line.
        multiRow_ = false;
    }
}

// The pane entry is made before the database answers. A line that is not kept leaves the counters
// unspent, so the next line gets the same key values.
bool Importer::writeAlone(const Line& line) {
    appendPaneEntry(line, keys_);
    const Executed done =
        execute(statementOf({line}, keys_, false), 1, written({line}, keys_, false));
    if (!done.kept) {
        refuseUnkept(line, done);
        return false;
    }
    keys_.spend(shape(line.shape));
    return true;
}

// The error is optional: the savepoint and release calls pass none.
bool Importer::run(const QString& sql, QString* error) {
    const db::Result result = connection_->executeWithoutRows(sql);
    if (!result.ok() && error != nullptr) {
        *error = result.error.message;
    }
    return result.ok();
}

// Each line's number, text and shape, with the counters the statement started from and its JSON
// choice, are enough to build the same statement again.
Importer::Written Importer::written(const QList<Line>& lines, const KeyCounter& keys,
                                    bool json) const {
    Written made{{}, keys, json};
    made.lines.reserve(lines.size());
    for (const Line& line : lines) {
        made.lines << KeptLine{line.number, line.text, line.shape};
    }
    return made;
}

// The fields are read again from the text in the plan's format, since only the text is kept.
Importer::Line Importer::lineOf(const KeptLine& kept) const {
    Record record;
    record.text = kept.text;
    readFields(record, plan_.format);
    return Line{kept.number, std::move(record.text), std::move(record.unquoted),
                std::move(record.fields), kept.shape};
}

QList<Importer::Line> Importer::linesOf(const Written& written) const {
    QList<Line> lines;
    lines.reserve(written.lines.size());
    for (const KeptLine& kept : written.lines) {
        lines << lineOf(kept);
    }
    return lines;
}

// The lines, which use the same columns, as one INSERT: their rows as a JSON array for
// SQLite, else as the rows of the statement's text.
Importer::Statement Importer::statementOf(const QList<Line>& lines, KeyCounter keys, bool json) {
    // All lines share the first line's shape, which sets the statement's columns.
    const qsizetype key = lines.first().shape;
    const LineShape& lineShape = shape(key);
    Statement statement;
    if (json) {
        statement.sql = jsonInsertStatement(plan_.table, plan_.columns, lineShape);
        statement.json += QLatin1Char('[');
    } else {
        statement.sql = head(key);
    }
    QString& rows = json ? statement.json : statement.sql;
    for (const Line& line : lines) {
        // Rows are compared by address, so a comma goes before every row but the first.
        if (&line != &lines.first()) {
            rows += QLatin1Char(',');
        }
        if (json) {
            appendJsonRow(rows, plan_.columns, lineShape, line.fields, keys.keys());
        } else {
            appendInsertRow(rows, plan_.columns, lineShape, line.fields, keys.keys());
        }
        // The counters are a copy, so only this statement's rows move them.
        keys.spend(lineShape);
    }
    if (json) {
        statement.json += QLatin1Char(']');
    }
    return statement;
}

// Runs a statement of so many rows: it counts as kept when the database kept every row. A
// line alone is kept unless the database kept none of it; the count of a statement of several
// rows has to be told, and a driver that does not tell it has every line sent on its own.
Importer::Executed Importer::runCounted(const Statement& statement, qsizetype rows) {
    const db::Result result =
        statement.json.isEmpty()
            ? connection_->executeWithoutRows(statement.sql)
            : connection_->executeWithParameters(statement.sql, {statement.json});
    // A refusal sets refusedStatement, which writeTogether uses to tell a DBMS that takes no
    // multi-row statement.
    if (!result.ok()) {
        return {false, result.error.message, true};
    }
    if (!countsTell_) {
        return {true, {}, false};
    }
    // For one row, only a count of zero means not kept, so a driver reporting -1 still has the row
    // kept.
    if (rows == 1) {
        return {result.rowsAffected != 0, {}, false};
    }
    // A negative count says nothing about a multi-row statement, so it is not kept, its lines go
    // alone, and multiRow_ is turned off. Example: 3 rows with 2 affected is also not kept.
    if (result.rowsAffected < 0) {
        multiRow_ = false;
    }
    return {result.rowsAffected == rows, {}, false};
}

Importer::Executed Importer::execute(const Statement& statement, qsizetype rows, Written written) {
    switch (writing_) {
        case Writing::LongTransaction: {
            bool lost = false;
            const Executed done = executeBehindSavepoint(statement, rows, &lost);
            if (done.kept) {
                // Kept statements wait here until the next commit, so that a rollback can write
                // them again.
                uncommitted_ << std::move(written);
            } else if (lost) {
                writeAgainWhatWasLost();
            }
            return done;
        }
        case Writing::OwnTransactions: {
            Executed done = runCounted(statement, rows);
            // A failed commit turns a kept statement into an unkept one with the commit's error,
            // and the transaction is rolled back.
            if (done.kept && !transaction_->commit()) {
                done = {false, kNotKept + transaction_->error().message, false};
            }
            if (!done.kept) {
                transaction_->rollback();
            }
            return done;
        }
        case Writing::LineByLine:
            break;
    }
    return runCounted(statement, rows);
}

// A statement is undone whole when it is refused, also the rows it wrote before the one
// refused (ON CONFLICT FAIL), or when it kept fewer rows than it holds. Where the savepoint
// is gone the refusal rolled the whole transaction back; a new one is begun, as the driver
// still counts itself in the old one.
Importer::Executed Importer::executeBehindSavepoint(const Statement& statement, qsizetype rows,
                                                    bool* transactionLost) {
    static const QString kSavepoint = QStringLiteral("SAVEPOINT tabrix_statement");
    static const QString kRelease = QStringLiteral("RELEASE tabrix_statement");
    Executed done;
    // Without a savepoint, the statement is not run and counts as refused.
    if (!run(kSavepoint, &done.error)) {
        done.refusedStatement = true;
        return done;
    }
    done = runCounted(statement, rows);
    if (done.kept) {
        run(kRelease);
        return done;
    }
    // The transaction goes on as before only if both the rollback to the savepoint and its release
    // succeed.
    if (run(QStringLiteral("ROLLBACK TO tabrix_statement")) && run(kRelease)) {
        return done;
    }
    *transactionLost = true;
    run(QStringLiteral("BEGIN"));
    return done;
}

// Writes again the statements the rolled-back transaction held, and commits them at once, so
// that the next such refusal has little to write again. A statement refused now has its lines
// written again one by one.
void Importer::writeAgainWhatWasLost() {
    // uncommitted_ is emptied first, because statements that are kept again are put back into it
    // one by one.
    QList<Written> lost = std::exchange(uncommitted_, {});
    while (!lost.isEmpty()) {
        const Written written = lost.takeFirst();
        const QList<Line> lines = linesOf(written);
        bool lostAgain = false;
        const Executed done = executeBehindSavepoint(statementOf(lines, written.keys, written.json),
                                                     lines.size(), &lostAgain);
        if (done.kept) {
            uncommitted_ << written;
            continue;
        }
        // A single line refused again is refused for good. A statement of several lines is split
        // into one-line statements, each with the counters reached by the lines before it, and
        // these are tried before the rest.
        if (lines.size() == 1) {
            refuseUnkept(lines.first(), done);
        } else {
            QList<Written> alone;
            KeyCounter keys = written.keys;
            for (const Line& line : lines) {
                alone << this->written({line}, keys, false);
                keys.spend(shape(line.shape));
            }
            lost = alone + lost;
        }
        // A new loss also rolls back what this loop has written again, so that goes back to the
        // front of the list.
        if (lostAgain) {
            lost = std::exchange(uncommitted_, {}) + lost;
        }
    }
    // Committed at once, so that a later loss has little to write again.
    commitIfDue(true);
}

// After a commit that failed: each statement again, committed on its own, and the lines of one
// whose commit fails again each on its own.
void Importer::writeAgainCommittingEach(const QList<Written>& lost) {
    for (const Written& written : lost) {
        const QList<Line> lines = linesOf(written);
        QString error;
        // A statement of several lines is tried whole first; a single-line statement goes straight
        // to the per-line loop.
        if (lines.size() > 1 && writeAndCommit(lines, written.keys, written.json, &error)) {
            continue;
        }
        KeyCounter keys = written.keys;
        for (const Line& line : lines) {
            if (!writeAndCommit({line}, keys, false, &error)) {
                refuse(line, error);
            }
            // Counters move past refused lines too, so each line keeps the key values its
            // statement first gave it.
            keys.spend(shape(line.shape));
        }
    }
}

// The reason for a refusal is the commit's error if the rows were kept, the statement's error if
// it was refused, or kIgnored if the database kept nothing and gave no error.
bool Importer::writeAndCommit(const QList<Line>& lines, const KeyCounter& keys, bool json,
                              QString* error) {
    bool lost = false;
    const Executed done =
        executeBehindSavepoint(statementOf(lines, keys, json), lines.size(), &lost);
    if (done.kept && transaction_->commit()) {
        return true;
    }
    *error = done.kept              ? kNotKept + transaction_->error().message
             : done.error.isEmpty() ? kIgnored
                                    : done.error;
    transaction_->rollback();
    return false;
}

void Importer::refuse(const Line& line, const QString& error, bool stated) {
    // The record shows the fields as the line's statement has them.
    QStringList fields = fieldTexts(line.fields);
    // With stated set, value fields are quoted as in the line's statement.
    if (stated) {
        quoteValueFields(plan_.columns, shape(line.shape), fields);
    }
    outcome_.refused << RefusedLine{line.number, refusedRecord(fields), error};
}

void Importer::refuseUnkept(const Line& line, const Executed& executed) {
    refuse(line, executed.error.isEmpty() ? kIgnored : executed.error);
}

void Importer::commitIfDue(bool now) {
    // Only the long transaction is committed here; in the other ways of writing, commitIfDue does
    // nothing.
    if (writing_ != Writing::LongTransaction ||
        (!now && sinceCommit_.elapsed() < kCommitEveryMsecs)) {
        return;
    }
    // After a failed commit, each remembered statement is written again and committed on its own,
    // which leaves nothing pending, so the list is cleared.
    if (!transaction_->commit()) {
        transaction_->rollback();
        writeAgainCommittingEach(std::exchange(uncommitted_, {}));
    }
    uncommitted_.clear();
    sinceCommit_.restart();
}

}  // namespace tabrix::transfer
