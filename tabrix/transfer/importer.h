#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <memory>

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
    // The lines that were not UTF-8 and were read as Windows-1252: how many, and the numbers
    // of the first of them.
    qint64 windows1252Lines = 0;
    QList<qint64> firstWindows1252Lines;
};

// What the status says of the file's text: "the file was read as UTF-8", or which lines were
// read as Windows-1252.
QString encodingStatus(const ImportOutcome& outcome);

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
// connection. Lines are sent in groups, the rows of lines that share a column list as one
// statement; a statement the database refuses is sent again line by line, so that a refused
// line costs only itself. Where a refusal spares the transaction (SQLite), one transaction
// takes the statements of about half a second, each statement behind a savepoint that undoes
// all of it when it is refused; a refusal that rolls the whole transaction back (ON CONFLICT
// ROLLBACK, RAISE(ROLLBACK)) is found by its savepoint being gone, and what the transaction
// held is written again. Elsewhere each statement is a transaction of its own, so that a
// refusal, and whatever the driver does about it, loses nothing else.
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
        Fields fields;  // views into the text
        qsizetype last = -1;
    };
    // A line as kept once written: its fields are split again from its text when needed.
    struct KeptLine {
        qint64 number = 0;
        QString text;
        qsizetype last = -1;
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

    void startKeys();
    bool readGroup(DelimitedFileReader& reader, QList<Line>& group);
    QString refusalBeforeWriting(const QString& text, qsizetype last) const;
    const QString& head(qsizetype last);
    void buildOnly(const QList<Line>& group);
    void write(const QList<Line>& group);
    void writeTogether(const QList<Line>& group, qsizetype from, qsizetype to);
    bool writeAlone(const Line& line);
    Written written(const QList<Line>& lines, bool json) const;
    Statement statementOf(const QList<Line>& lines, KeyCounter keys, bool json);
    bool execute(const Statement& statement, Written written, QString* error);
    bool executeBehindSavepoint(const Statement& statement, QString* error, bool* transactionLost);
    bool run(const QString& sql, QString* error = nullptr);
    bool run(const Statement& statement, QString* error);
    static Line lineOf(const KeptLine& kept);
    void writeAgainWhatWasLost();
    void appendPaneEntry(const Line& line, const KeyCounter& keys);
    // `stated`: the line had a statement, whose values have their quotes doubled.
    void refuse(const Line& line, const QString& error, bool stated = true);
    void commitIfDue(bool now);

    ImportPlan plan_;
    const db::Connection* connection_;
    ImportSink& sink_;
    KeyCounter keys_;
    QStringList keyErrors_;  // by column index: why the column has no keys
    QStringList heads_;      // by last index used + 1, made when first needed
    std::unique_ptr<db::Transaction> transaction_;
    bool longTransaction_ = false;  // else each statement commits or rolls back on its own
    bool multiRow_ = true;
    // SQLite reads the rows of a group as one JSON array (see jsonInsertStatement).
    bool jsonRows_ = false;
    QElapsedTimer sinceCommit_;
    // What was written since the last commit: written again when a refusal rolls the
    // transaction back, refused when the commit fails.
    QList<Written> uncommitted_;
    QString paneText_;  // of the group in hand
    ImportOutcome outcome_;
};

}  // namespace tabrix::transfer
