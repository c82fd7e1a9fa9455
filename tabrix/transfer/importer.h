#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "transfer/importrecords.h"
#include "transfer/importstatement.h"

namespace tabrix::db {
class Connection;
class Transaction;
}  // namespace tabrix::db

namespace tabrix::transfer {

class DelimitedFileReader;

// What an import run is told to do.
struct ImportPlan {
    QString table;  // as statements write it
    ImportColumns columns;
    QStringList columnNames;  // as the chosen-column list has them
    FieldFormat format = FieldFormat::Plain;
    // The first line names the fields: it is not written, and places them by name.
    bool firstLineNames = false;
    // A line with more or fewer fields than there are columns is refused, not written short.
    bool refuseOtherFieldCounts = false;
    bool buildSql = true;
    bool runInsert = true;
};

// A line that was not written: its number in the file, what the list of refused lines shows
// of it, and why.
struct RefusedLine {
    qint64 lineNumber = 0;
    QString record;
    QString error;
};

struct ImportOutcome {
    qint64 lines = 0;            // lines read
    QList<RefusedLine> refused;  // in line order
    bool stopped = false;
    FieldFormat format = FieldFormat::Plain;
    // How the columns met a first line of names, when one was read.
    std::optional<NameMatch> names;
    // The fields a line should have: one per column, or per name of the first line.
    qsizetype fieldsExpected = 0;
    bool refusedOtherFieldCounts = false;
    NotedLines moreFields;
    NotedLines fewerFields;
    // The lines that were not UTF-8 and were read as Windows-1252.
    NotedLines windows1252;
};

// What the status says of the file's text: "the file was read as UTF-8", or which lines were
// read as Windows-1252.
QString encodingStatus(const ImportOutcome& outcome);
// What the status says of a run after its counts: how the file was read, which lines had
// other field counts, and its text.
QString importSummary(const ImportOutcome& outcome);

// Where a run's work goes while it runs.
class ImportSink {
public:
    virtual ~ImportSink() = default;
    // The "Build Sql" text of the lines just done.
    virtual void appendSql(const QString& text) = 0;
    // Asked after every group of lines; false ends the run after that group.
    virtual bool keepGoing(qint64 linesDone) = 0;
};

// Turns every line of a file into an INSERT of its own and, when told, writes it through the
// connection. Every line's outcome is what the database did with it: each statement's count
// of rows tells whether its rows were kept, and a line the database took without keeping it
// (a trigger or a conflict clause that ignores it) is listed as refused.
// Where a refused statement leaves nothing of itself behind (see writemode.h), lines are sent
// in groups, the rows of lines that share a column list as one statement; a statement that is
// refused, or keeps fewer rows than it holds, is undone and sent again line by line, so that
// a refused line costs only itself. Elsewhere each line goes on its own.
// Where a refusal spares the transaction (SQLite), one transaction takes the statements of
// about half a second, each statement behind a savepoint that undoes all of it when it is
// refused; a refusal that rolls the whole transaction back (ON CONFLICT ROLLBACK,
// RAISE(ROLLBACK)) is found by its savepoint being gone, and what the transaction held is
// written again. Elsewhere each statement is a transaction of its own, so that a refusal,
// and whatever the driver does about it, loses nothing else. A commit that fails (a deferred
// constraint) has what it held written again statement by statement, and the lines of a
// statement whose commit fails again line by line.
class Importer {
public:
    // `connection` may be null when nothing is run and no column is a key column.
    Importer(ImportPlan plan, const db::Connection* connection, ImportSink& sink);
    ~Importer();
    Importer(const Importer&) = delete;
    Importer& operator=(const Importer&) = delete;

    ImportOutcome run(DelimitedFileReader& reader);

    // How many lines go in one group; the last group of a file may be shorter.
    static constexpr qsizetype kGroupLines = 1000;

private:
    struct Line {
        qint64 number = 0;
        QString text;
        QString unquoted;
        Fields fields;  // views into the texts
        qsizetype shape = 0;
    };
    // A line as kept once written: its fields are read again from its text when needed.
    struct KeptLine {
        qint64 number = 0;
        QString text;
        qsizetype shape = 0;
    };
    // What a statement wrote, kept small until the next commit: its lines, the keys its first
    // line took, and whether it went as a JSON array. Its statement is made again from these.
    struct Written {
        QList<KeptLine> lines;
        KeyCounter keys;
        bool json = false;
    };
    // A statement to run: its text and the JSON array bound to its "?", when it has one.
    struct Statement {
        QString sql;
        QString json;
    };
    // What became of a statement: all of its rows kept, or none, and why: the database's
    // error, or "" when it took the statement without keeping every row.
    struct Executed {
        bool kept = false;
        QString error;
        bool refusedStatement = false;  // the statement itself was refused, not its commit
    };
    enum class Writing { LineByLine, OwnTransactions, LongTransaction };

    void startKeys();
    void startWriting();
    void readNames(RecordReader& records);
    bool readGroup(RecordReader& records, QList<Line>& group);
    QString refusalBeforeWriting(const Line& line, const QString& malformed);
    const LineShape& shape(qsizetype key);
    const QString& head(qsizetype key);
    void buildOnly(const QList<Line>& group);
    void write(const QList<Line>& group);
    void writeTogether(const QList<Line>& group, qsizetype from, qsizetype to);
    bool writeAlone(const Line& line);
    Written written(const QList<Line>& lines, const KeyCounter& keys, bool json) const;
    Statement statementOf(const QList<Line>& lines, KeyCounter keys, bool json);
    Executed execute(const Statement& statement, qsizetype rows, Written written);
    Executed executeBehindSavepoint(const Statement& statement, qsizetype rows,
                                    bool* transactionLost);
    Executed runCounted(const Statement& statement, qsizetype rows);
    bool run(const QString& sql, QString* error = nullptr);
    Line lineOf(const KeptLine& kept) const;
    QList<Line> linesOf(const Written& written) const;
    void writeAgainWhatWasLost();
    void writeAgainCommittingEach(const QList<Written>& lost);
    bool writeAndCommit(const QList<Line>& lines, const KeyCounter& keys, bool json,
                        QString* error);
    void appendPaneEntry(const Line& line, const KeyCounter& keys);
    // `stated`: the line had a statement, whose plain values have their quotes doubled.
    void refuse(const Line& line, const QString& error, bool stated = true);
    void refuseUnkept(const Line& line, const Executed& executed);
    void commitIfDue(bool now);

    ImportPlan plan_;
    const db::Connection* connection_;
    ImportSink& sink_;
    KeyCounter keys_;
    QStringList keyErrors_;  // by column index: why the column has no keys
    // The fields a line holds, counted up to the last one a column takes (see shapeKey).
    qsizetype fieldsTaken_ = 0;
    // By shape key, made when first needed.
    QList<std::optional<LineShape>> shapes_;
    QStringList heads_;
    std::unique_ptr<db::Transaction> transaction_;
    Writing writing_ = Writing::LineByLine;
    // Lines go in statements of many rows; cleared when the DBMS does not take them.
    bool multiRow_ = false;
    // SQLite reads the rows of a group as one JSON array (see jsonInsertStatement).
    bool jsonRows_ = false;
    // Where a statement's count of rows does not tell, a statement taken is taken whole.
    bool countsTell_ = true;
    QElapsedTimer sinceCommit_;
    // What was written since the last commit: written again when a refusal rolls the
    // transaction back or the commit fails.
    QList<Written> uncommitted_;
    QString paneText_;  // of the group in hand
    ImportOutcome outcome_;
};

}  // namespace tabrix::transfer
