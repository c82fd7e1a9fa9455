#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace tabrix::bench {

// The table T of `rows` rows in a temporary SQLite file, with what both sides of a fetch
// comparison need; isql has read it once, so that neither side pays for a cold cache.
struct WideRows {
    explicit WideRows(int rows);
    QTemporaryDir folder;
    QString database;
    QString connectionString;
    QString sql = QStringLiteral("select * from T");
    qint64 textBytes = 0;
};

// Makes (once) a SQLite file holding table T of `rows` rows and 5 columns
// (id INTEGER, name VARCHAR(40), amount DOUBLE, created DATETIME, note VARCHAR(60)).
QString makeWideRowsDatabase(const QString& folder, int rows);
// The number of characters the rows of T take as text, as sqlite3 counts them.
qint64 textSizeOfRows(const QString& database);
// Seconds that `isql -b` takes to print every row of `sql` through the connection string.
double isqlSeconds(const QString& connectionString, const QString& sql);
// A database of its own on the PostgreSQL server that TABRIX_PG_HOST, TABRIX_PG_PORT,
// TABRIX_PG_USER and TABRIX_PG_PASSWORD name (tools/test-postgres.sh starts one), made and
// filled by psql and dropped again.
class PostgresDatabase {
public:
    explicit PostgresDatabase(const QString& sql);
    ~PostgresDatabase();
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    // "" when it is there; otherwise why not.
    QString failure() const { return failure_; }
    QString connectionString() const;
    // Runs SQL, or psql's own commands, in the database; psql's output, its rows unaligned
    // and without headings, or nothing when it failed.
    std::optional<QString> run(const QString& sql) const;
    // Runs a file of statements with "psql -f", each statement on its own as psql does.
    bool runFile(const QString& path) const { return psql(name_, {}, nullptr, path); }

private:
    bool psql(const QString& database, const QString& sql, QString* output = nullptr,
              const QString& file = {}) const;

    QString host_, port_, user_, password_, name_, failure_;
};

// Points HOME and the data and configuration folders into the folder, before the application
// starts: what a benchmark's windows keep (history, journal, settings) stays out of the user's.
void useHomeIn(const QString& folder);

// Processor time (user and system) of this process so far, and of its ended children, in
// seconds: figures that a busy machine disturbs less than the time on the clock.
double processorSeconds();
double childProcessorSeconds();
// The machine's load average over the last minute.
double loadAverage();

// Resident memory of this process now, and its peak so far, in bytes.
qint64 residentBytes();
qint64 peakResidentBytes();
// Runs a program and returns its standard output; empty on failure.
QString runProgram(const QString& program, const QStringList& arguments, const QString& input = {});

}  // namespace tabrix::bench
