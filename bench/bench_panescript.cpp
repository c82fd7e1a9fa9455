// Runs an output pane of 16,000 INSERT statements, each followed by a "**" line as INSERTSQL
// writes them, with RUN (F5), in autocommit as every statement of the pane runs; and the same
// statements, ended by ";", with the DBMS's own client: sqlite3 on a SQLite file and
// "psql -f" on the PostgreSQL server named as for the tests. Prints the median of the runs,
// their spread and the ratio to the client (goal: within 2x). The SQLite file lies in
// /dev/shm where there is one, so that the figures are not those of the disk's syncs.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "benchsupport.h"
#include "platform/textpane.h"
#include "shell/frmmain.h"
#include "shell/statuspanels.h"
#include "silentprompts.h"
#include "ui_frmmain.h"

using namespace tabrix;

namespace {

constexpr int kRuns = 3;

QString insertOf(int row) {
    return QStringLiteral("Insert into T (id,name,amount) Values (%1,'Customer %2',%3)")
        .arg(row)
        .arg(row % 977)
        .arg(row * 1.25);
}

// The pane as INSERTSQL leaves it, and the same statements as a script for the clients.
void writeScripts(int statements, QString* pane, const QString& scriptFile) {
    QString script;
    for (int row = 1; row <= statements; ++row) {
        *pane += insertOf(row) + QStringLiteral("\r\n**\r\n");
        script += insertOf(row) + QStringLiteral(";\n");
    }
    QFile file(scriptFile);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(script.toUtf8());
    }
}

struct Times {
    std::vector<double> ours;
    std::vector<double> theirs;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void report(const char* dbms, const char* client, const Times& times) {
    const auto [ourLow, ourHigh] = std::minmax_element(times.ours.begin(), times.ours.end());
    const auto [theirLow, theirHigh] =
        std::minmax_element(times.theirs.begin(), times.theirs.end());
    std::printf("%s: RUN %.2f s (%.2f-%.2f)   %s %.2f s (%.2f-%.2f)   ratio %.2f (goal <= 2.00)\n",
                dbms, median(times.ours), *ourLow, *ourHigh, client, median(times.theirs),
                *theirLow, *theirHigh, median(times.ours) / median(times.theirs));
}

// Runs the pane in a window on the connection; the seconds it took, or -1 when it failed.
double runPane(const QString& connectionString, const QString& pane, int statements) {
    bench::SilentPrompts prompts;
    shell::frmMain window(prompts, shell::StartOptions{});
    window.state().gsConnstring = connectionString;
    window.show();
    QCoreApplication::processEvents();
    platform::TextPane(window.ui().txOut).setText(pane);
    QElapsedTimer timer;
    timer.start();
    window.ui().cdExecQry->click();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const QString status = window.statusPanels().panelText(3);
    if (status != QString::number(statements) + QStringLiteral(" Statements Successful")) {
        std::fprintf(stderr, "the run failed: %s\n", qPrintable(status.left(200)));
        return -1;
    }
    return seconds;
}

double timed(const std::function<bool()>& work) {
    QElapsedTimer timer;
    timer.start();
    return work() ? timer.nsecsElapsed() / 1e9 : -1;
}

bool sqliteRowsAre(const QString& database, int rows) {
    return bench::runProgram(QStringLiteral("sqlite3"),
                             {database, QStringLiteral("select count(*) from T")})
               .trimmed() == QString::number(rows);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The runs' history and journal stay out of the user's own.
    QTemporaryDir folder;
    bench::useHomeIn(folder.path());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tabrix"));
    const int statements = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 16000;
    const QString scriptFile = folder.filePath(QStringLiteral("inserts.sql"));
    QString pane;
    writeScripts(statements, &pane, scriptFile);
    const QString table =
        QStringLiteral("create table T (id integer, name varchar(40), amount double precision)");
    std::printf("%d INSERT statements, each in autocommit\n", statements);

    // In memory where the machine has such a folder: with a disk that syncs every commit,
    // both sides would only measure the disk.
    QTemporaryDir memoryFolder(QStringLiteral("/dev/shm/tabrix-bench-XXXXXX"));
    const QString database =
        (memoryFolder.isValid() ? memoryFolder.path() : folder.path()) + QStringLiteral("/t.db");
    std::printf("SQLite file: %s\n", qPrintable(database));
    Times sqlite;
    for (int run = 0; run < kRuns; ++run) {
        QFile::remove(database);
        bench::runProgram(QStringLiteral("sqlite3"), {database}, table + QLatin1Char(';'));
        sqlite.ours.push_back(
            runPane(QStringLiteral("Driver=SQLite3;Database=") + database, pane, statements));
        QFile::remove(database);
        bench::runProgram(QStringLiteral("sqlite3"), {database}, table + QLatin1Char(';'));
        sqlite.theirs.push_back(timed([&] {
            bench::runProgram(QStringLiteral("sqlite3"),
                              {database, QStringLiteral(".read ") + scriptFile});
            return sqliteRowsAre(database, statements);
        }));
    }
    report("SQLite", "sqlite3", sqlite);

    bench::PostgresDatabase server(table + QLatin1Char(';'));
    if (!server.failure().isEmpty()) {
        std::printf("PostgreSQL: skipped, %s\n", qPrintable(server.failure()));
    } else {
        Times postgres;
        for (int run = 0; run < kRuns; ++run) {
            server.run(QStringLiteral("truncate T"));
            postgres.ours.push_back(runPane(server.connectionString(), pane, statements));
            server.run(QStringLiteral("truncate T"));
            postgres.theirs.push_back(timed([&] { return server.runFile(scriptFile); }));
        }
        report("PostgreSQL", "psql -f", postgres);
    }
    std::printf("processor: %.2f s here, %.2f s in the clients; load average: %.2f\n",
                bench::processorSeconds(), bench::childProcessorSeconds(), bench::loadAverage());
    return 0;
}
