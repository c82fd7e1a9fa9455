// Imports a 1,000,000-line, 5-field comma-separated file into a SQLite table from the "Data
// Transfer" tab with "Run Insert" only, and the same file with sqlite3's own ".import --csv"
// into a table of the same shape, in one run, each the best of three; prints both times, the
// ratio of the rates, their processor times (steadier than the clock on a shared machine) and
// the peak memory of both. Then the same file with both boxes ticked, as the tab starts, and
// with "Build Sql" only, into the output pane: their times against the "Run Insert" run, their
// memory, and the longest time the window could not handle its events meanwhile.
// With a PostgreSQL server named as for the tests, a file of 200,000 such lines into a table
// there, against a minimal program that sends the same rows as multi-row INSERTs through the
// same driver, and against psql's \copy, each the best of three.
//
//     bench_import [lines] [sqlite|postgres]

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <cstdio>

#include "benchsupport.h"
#include "minimalwriter.h"
#include "platform/textpane.h"
#include "shell/frmmain.h"
#include "silentprompts.h"
#include "ui_frmmain.h"

using namespace tabrix;

namespace {

constexpr int kRounds = 3;
constexpr int kPostgresLines = 200000;
// The lines of one multi-row INSERT of the minimal program, as many as the import sends.
constexpr int kRowsPerStatement = 1000;

const QString kPostgresTables = QStringLiteral(
    "create table t(id integer, name varchar(40), amount double precision, created timestamp, "
    "note varchar(60));"
    "create table minimal (like t); create table copied (like t);");
const QStringList kColumns = {"id", "name", "amount", "created", "note"};

const QString kTable = QStringLiteral(
    "create table T(id INTEGER, name VARCHAR(40), amount DOUBLE, created DATETIME, "
    "note VARCHAR(60));");

// The fields of the benchmark's table rows, one line each, none of them quoted.
bool writeFile(const QString& path, int lines) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QByteArray text;
    for (int i = 1; i <= lines; ++i) {
        text += QByteArray::number(i) + ",Customer " + QByteArray::number(i % 977) + ',' +
                QByteArray::number((i % 10007) * 1.25) + ",2020-09-" +
                QByteArray::number(10 + i % 20) + " 12:26:" + QByteArray::number(10 + i % 50) +
                ",Note number " + QByteArray::number(i) + " for order " +
                QByteArray::number(i * 7) + "\r\n";
        if (text.size() > (1 << 20)) {
            file.write(text);
            text.clear();
        }
    }
    return file.write(text) >= 0;
}

QString emptyDatabase(const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    bench::runProgram(QStringLiteral("sqlite3"), {path}, kTable);
    return path;
}

qint64 rowsOf(const QString& database) {
    return bench::runProgram(QStringLiteral("sqlite3"),
                             {database, QStringLiteral("select count(*) from T")})
        .trimmed()
        .toLongLong();
}

// Resets the peak that /proc reports, so that each run shows its own.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct SqliteImport {
    double seconds = 0;
    double cpu = 0;
    qint64 peakBytes = -1;
};

// Runs sqlite3's own import of the file into the database; its peak memory comes from GNU
// time where there is one, else stays -1.
SqliteImport sqliteImport(const QString& database, const QString& file) {
    const QString gnuTime = QStringLiteral("/usr/bin/time");
    const bool measured = QFileInfo::exists(gnuTime);
    QStringList arguments{QStringLiteral("sqlite3"), database,
                          QStringLiteral(".import --csv ") + file + QStringLiteral(" T")};
    if (measured) {
        arguments.prepend(QStringLiteral("%M"));
        arguments.prepend(QStringLiteral("-f"));
    }
    const QString program = measured ? gnuTime : arguments.takeFirst();
    QProcess process;
    SqliteImport run;
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    run.seconds = timer.nsecsElapsed() / 1e9;
    run.cpu = cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
    if (measured) {
        const QList<QByteArray> lines = process.readAllStandardError().trimmed().split('\n');
        run.peakBytes = lines.last().trimmed().toLongLong() * 1024;
    }
    return run;
}

struct Run {
    double seconds = 0;
    double cpu = 0;
    qint64 peakGrowth = 0;
    int progressShown = 0;    // times pb1 moved during the run
    double longestPause = 0;  // between two turns of the window's event loop
    double longestWork = 0;   // the processor time the window's thread took in such a pause
};

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Measures how long the window's event loop went without a turn: a timer that wants to run
// every few milliseconds notes the longest wait between two of its runs, and the longest
// processor time the window's thread spent in one (on a busy machine the wait also holds
// the time other programs had the processor).
class PauseWatch {
public:
    PauseWatch() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { note(); });
        since_.start();
        cpuSince_ = threadSeconds();
        timer_.start();
    }
    void stop(Run& run) {
        note();
        timer_.stop();
        run.longestPause = longest_;
        run.longestWork = longestWork_;
    }

private:
    void note() {
        longest_ = qMax(longest_, since_.nsecsElapsed() / 1e9);
        since_.restart();
        const double cpu = threadSeconds();
        longestWork_ = qMax(longestWork_, cpu - cpuSince_);
        cpuSince_ = cpu;
    }

    QTimer timer_;
    QElapsedTimer since_;
    double cpuSince_ = 0;
    double longest_ = 0;
    double longestWork_ = 0;
};

Run importFrom(shell::frmMain& window, const QString& file, bool buildSql, bool runInsert) {
    Ui::frmMain& ui = window.ui();
    platform::TextPane(ui.txOut).setText(QString());
    ui.chBuildSql->setChecked(buildSql);
    ui.chRunInsert->setChecked(runInsert);
    ui.TxDtSource->setText(file);
    resetPeak();
    QCoreApplication::processEvents();
    const qint64 before = bench::residentBytes();
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    Run run;
    const QMetaObject::Connection counting =
        QObject::connect(ui.pb1, &QProgressBar::valueChanged, [&run] { ++run.progressShown; });
    QElapsedTimer timer;
    timer.start();
    PauseWatch pauses;
    ui.cdDtProcess->click();
    pauses.stop(run);
    QObject::disconnect(counting);
    run.seconds = timer.nsecsElapsed() / 1e9;
    run.cpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
    run.peakGrowth = bench::peakResidentBytes() - before;
    return run;
}

// The statements the minimal program sends for the file: INSERTs of the same literals as the
// import's, a group of lines each.
QByteArrayList multiRowInserts(const QString& path, const QByteArray& table) {
    QFile file(path);
    QByteArrayList statements;
    if (!file.open(QIODevice::ReadOnly)) {
        return statements;
    }
    const QByteArray head =
        "INSERT INTO " + table + " (" + kColumns.join(u',').toUtf8() + ") VALUES ";
    QByteArray statement;
    int rows = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty()) {
            continue;
        }
        statement += rows == 0 ? head : QByteArray(",");
        QByteArrayList values;
        for (const QByteArray& field : line.split(',')) {
            values << "'" + QByteArray(field).replace('\'', "''") + "'";
        }
        statement += "(" + values.join(',') + ")";
        if (++rows == kRowsPerStatement) {
            statements << statement;
            statement.clear();
            rows = 0;
        }
    }
    if (rows > 0) {
        statements << statement;
    }
    return statements;
}

qint64 rowsOf(const bench::PostgresDatabase& server, const QString& table) {
    return server.run(QStringLiteral("select count(*) from ") + table)
        .value_or(QString())
        .trimmed()
        .toLongLong();
}

// The import into PostgreSQL against the minimal writer and psql's \copy.
int postgresRuns(shell::frmMain& window, const QString& folder) {
    const bench::PostgresDatabase server(kPostgresTables);
    if (!server.failure().isEmpty()) {
        std::printf("PostgreSQL: skipped, %s\n", qPrintable(server.failure()));
        return 0;
    }
    const QString file = QDir(folder).filePath(QStringLiteral("postgres.csv"));
    if (!writeFile(file, kPostgresLines)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    const QByteArrayList statements = multiRowInserts(file, "minimal");
    window.ui().txSelTable->setText(QStringLiteral("t"));
    window.state().gsConnstring = server.connectionString();
    Run insert;
    double minimal = 0;
    double minimalCpu = 0;
    double copy = 0;
    QList<double> insertTimes;
    QList<double> minimalTimes;
    for (int round = 0; round < kRounds; ++round) {
        server.run(QStringLiteral("truncate t; truncate minimal; truncate copied; vacuum;"));
        const Run ran = importFrom(window, file, false, true);
        double cpu = 0;
        const double sent =
            bench::minimalWriterSeconds(server.connectionString(), statements, &cpu);
        QElapsedTimer timer;
        timer.start();
        server.run(QStringLiteral("\\copy copied from '%1' csv").arg(file));
        const double copied = timer.nsecsElapsed() / 1e9;
        for (const QString& table :
             {QStringLiteral("t"), QStringLiteral("minimal"), QStringLiteral("copied")}) {
            if (rowsOf(server, table) != kPostgresLines || sent < 0) {
                std::fprintf(stderr, "%s holds %lld rows, not %d\n", qPrintable(table),
                             rowsOf(server, table), kPostgresLines);
                return 1;
            }
        }
        insertTimes << ran.seconds;
        minimalTimes << sent;
        if (round == 0 || ran.seconds < insert.seconds) {
            insert.seconds = ran.seconds;
            insert.cpu = ran.cpu;
        }
        insert.peakGrowth = qMax(insert.peakGrowth, ran.peakGrowth);
        insert.longestPause = qMax(insert.longestPause, ran.longestPause);
        insert.longestWork = qMax(insert.longestWork, ran.longestWork);
        if (round == 0 || sent < minimal) {
            minimal = sent;
            minimalCpu = cpu;
        }
        copy = round == 0 ? copied : qMin(copy, copied);
    }
    const auto times = [](const QList<double>& seconds) {
        QStringList texts;
        for (const double value : seconds) {
            texts << QString::number(value, 'f', 2);
        }
        return texts.join(QStringLiteral(" "));
    };
    std::printf("PostgreSQL, %d lines x 5 fields (load average %.1f)\n", kPostgresLines,
                bench::loadAverage());
    std::printf(
        "best of %d: Run Insert only: %.3f s   minimal writer (multi-row INSERTs of %d rows, "
        "one transaction): %.3f s   rate ratio: %.2f (target >= 0.5)\n",
        kRounds, insert.seconds, kRowsPerStatement, minimal, minimal / insert.seconds);
    std::printf("    every round: Run Insert %s s   minimal writer %s s\n",
                qPrintable(times(insertTimes)), qPrintable(times(minimalTimes)));
    std::printf("psql \\copy: %.3f s   rate ratio of Run Insert to it: %.2f\n", copy,
                copy / insert.seconds);
    std::printf("processor time of this process: Run Insert %.3f s   minimal writer %.3f s\n",
                insert.cpu, minimalCpu);
    std::printf(
        "peak memory %.1f MB above the window's (target <= 100), longest pause of the window "
        "%.0f ms, %.0f ms of its own work (target <= 150)\n",
        insert.peakGrowth / 1e6, insert.longestPause * 1e3, insert.longestWork * 1e3);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const int lines = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("lines.csv"));
    if (!writeFile(file, lines)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    bench::SilentPrompts prompts;
    shell::frmMain window(prompts, shell::StartOptions{});
    window.show();
    QCoreApplication::processEvents();
    window.ui().txSelTable->setText(QStringLiteral("T"));
    window.ui().lsSelFlds->addItems(kColumns);
    if (only == QLatin1String("postgres")) {
        return postgresRuns(window, folder.path());
    }

    // The file is read once before either side, so that neither pays for a cold cache. The
    // machine may be shared: each side runs a few times, into a new database each time, and
    // its best run counts.
    bench::runProgram(QStringLiteral("wc"), {QStringLiteral("-l"), file});
    Run insert;
    SqliteImport sqlite;
    for (int round = 0; round < kRounds; ++round) {
        const QString ours = emptyDatabase(folder.path(), QStringLiteral("ours%1.db").arg(round));
        window.state().gsConnstring = QStringLiteral("Driver=SQLite3;Database=") + ours;
        const Run ran = importFrom(window, file, false, true);
        if (rowsOf(ours) != lines) {
            std::fprintf(stderr, "the import wrote %lld rows, not %d\n", rowsOf(ours), lines);
            return 1;
        }
        if (round == 0 || ran.seconds < insert.seconds) {
            insert.seconds = ran.seconds;
            insert.cpu = ran.cpu;
            insert.progressShown = ran.progressShown;
        }
        insert.peakGrowth = qMax(insert.peakGrowth, ran.peakGrowth);
        insert.longestPause = qMax(insert.longestPause, ran.longestPause);
        insert.longestWork = qMax(insert.longestWork, ran.longestWork);

        const QString theirs =
            emptyDatabase(folder.path(), QStringLiteral("theirs%1.db").arg(round));
        const SqliteImport run = sqliteImport(theirs, file);
        if (rowsOf(theirs) != lines) {
            std::fprintf(stderr, "sqlite3 wrote %lld rows, not %d\n", rowsOf(theirs), lines);
            return 1;
        }
        if (round == 0 || run.seconds < sqlite.seconds) {
            sqlite.seconds = run.seconds;
            sqlite.cpu = run.cpu;
        }
        sqlite.peakBytes = qMax(sqlite.peakBytes, run.peakBytes);
    }

    const QString bothDatabase = emptyDatabase(folder.path(), QStringLiteral("both.db"));
    window.state().gsConnstring = QStringLiteral("Driver=SQLite3;Database=") + bothDatabase;
    const Run both = importFrom(window, file, true, true);
    if (rowsOf(bothDatabase) != lines) {
        std::fprintf(stderr, "the import wrote %lld rows, not %d\n", rowsOf(bothDatabase), lines);
        return 1;
    }
    const qint64 bothCharacters = platform::TextPane(window.ui().txOut).length();
    const Run build = importFrom(window, file, true, false);
    const qint64 paneCharacters = platform::TextPane(window.ui().txOut).length();

    std::printf("file: %d lines x 5 fields, %.1f MB\n", lines, QFile(file).size() / 1e6);
    std::printf(
        "best of %d: Run Insert only: %.3f s   sqlite3 .import: %.3f s   rate ratio: %.2f "
        "(target >= 0.55)\n",
        kRounds, insert.seconds, sqlite.seconds, sqlite.seconds / insert.seconds);
    std::printf("progress shown %d times during that run\n", insert.progressShown);
    std::printf("processor time: Run Insert %.3f s   sqlite3 .import %.3f s   ratio %.2f\n",
                insert.cpu, sqlite.cpu, sqlite.cpu / insert.cpu);
    std::printf("peak memory: Run Insert %.1f MB above the window's   sqlite3 %.1f MB in all\n",
                insert.peakGrowth / 1e6, sqlite.peakBytes / 1e6);
    std::printf(
        "longest pause of the window during the Run Insert runs: %.0f ms (%.0f ms of "
        "its own work)\n",
        insert.longestPause * 1e3, insert.longestWork * 1e3);
    std::printf(
        "Build Sql and Run Insert: %.3f s, %.2f times the Run Insert run (target <= 1.8), "
        "%.1f M characters in the pane\n",
        both.seconds, both.seconds / insert.seconds, bothCharacters / 1e6);
    std::printf(
        "    peak memory %.1f MB above the window's (target <= 600), longest pause of the "
        "window %.0f ms, %.0f ms of its own work (target <= 150)\n",
        both.peakGrowth / 1e6, both.longestPause * 1e3, both.longestWork * 1e3);
    std::printf(
        "Build Sql only: %.3f s, %.1f M characters in the pane, peak memory %.1f MB "
        "above the window's, longest pause of the window %.0f ms (%.0f ms of its own work)\n",
        build.seconds, paneCharacters / 1e6, build.peakGrowth / 1e6, build.longestPause * 1e3,
        build.longestWork * 1e3);
    return only == QLatin1String("sqlite") ? 0 : postgresRuns(window, folder.path());
}
