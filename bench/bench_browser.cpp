// The schema browser on a SQLite file of 10,000 tables and one table of 2,000 columns: the
// time to build the table list (connection, catalogue and list), measured against
// `sqlite3 FILE .tables` in the same run, the time to list the wide table's fields and the
// time "Check All" takes to choose all of them. With a PostgreSQL server named in the
// environment, also the field list of a table of 2,000,000 rows there.

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>

#include <cstdio>

#include "benchsupport.h"
#include "browser/schemabrowser.h"
#include "shell/connectioncontroller.h"
#include "shell/frmmain.h"
#include "silentprompts.h"
#include "ui_frmmain.h"

using namespace tabrix;

namespace {

// kTables counts only the T tables; the Wide table makes the list one longer, which main checks as
// kTables + 1 items.
constexpr int kTables = 10000;
constexpr int kColumns = 2000;
constexpr int kRuns = 5;

// Builds the whole schema as one script, wrapped in begin and commit, and hands it to the sqlite3
// program in a single call. Names are zero-padded to five digits, so table 7 becomes T00007 and
// every T name has the same length.
QString makeManyTables(const QString& folder) {
    QString sql = QStringLiteral("begin;");
    for (int table = 0; table < kTables; ++table) {
        sql += QStringLiteral("create table T%1 (id integer, name text);")
                   .arg(table, 5, 10, QLatin1Char('0'));
    }
    QStringList columns;
    for (int column = 0; column < kColumns; ++column) {
        columns << QStringLiteral("c%1 integer").arg(column);
    }
    // Wide gets 2,000 integer columns, c0 to c1999, joined by commas. main later expects the field
    // list to hold exactly kColumns entries.
    sql += QStringLiteral("create table Wide (") + columns.join(QLatin1Char(',')) +
           QStringLiteral(");commit;");
    // The file lives in main's QTemporaryDir, so it is removed when that folder goes out of scope.
    const QString path = folder + QStringLiteral("/tables.db");
    bench::runProgram(QStringLiteral("sqlite3"), {path}, sql);
    return path;
}

// Runs work kRuns times and returns the fastest run in seconds. The start value of 1e9 is replaced
// by the first real run, and taking the minimum keeps one slow run out of the figure.
template <typename Work>
double bestSeconds(Work work) {
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        // Nanoseconds divided by 1e9; for example, 12,500,000 ns gives 0.0125 s.
        best = qMin(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

constexpr int kServerRows = 2000000;

// Connection, columns and list: the click on a table of a PostgreSQL server.
void listServerFields() {
    // The server gets a script that makes a table big of kServerRows rows with three columns. A
    // non-empty failure() leads to a printed skip, not an error exit.
    const bench::PostgresDatabase server(
        QStringLiteral("create table big as select i, 'row ' || i as name, i * 1.5 as amount "
                       "from generate_series(1, %1) i;")
            .arg(kServerRows));
    if (!server.failure().isEmpty()) {
        std::printf("PostgreSQL field list: skipped, %s\n", qPrintable(server.failure()));
        return;
    }
    bench::SilentPrompts prompts;
    shell::StartOptions options;
    options.connectionString = server.connectionString();
    shell::frmMain window(prompts, options);
    // Form_Load and BuildTableList must run before findItems, because the lookup needs the table
    // list filled.
    window.Form_Load();
    window.schemaBrowser().BuildTableList();
    Ui::frmMain& ui = window.ui();
    const auto big = ui.lsTable->findItems(QStringLiteral("big"), Qt::MatchExactly);
    if (big.isEmpty()) {
        std::fprintf(stderr, "the table big is not listed\n");
        return;
    }
    const qint64 residentBefore = bench::residentBytes();
    const double seconds = bestSeconds([&] {
        // Each run selects the same item again, and ClearAndSelect drops any other selection, so
        // every click lists the fields of big.
        ui.lsTable->setCurrentItem(big.first(), QItemSelectionModel::ClearAndSelect);
        window.schemaBrowser().cdListFields_Click();
    });
    std::printf(
        "PostgreSQL, %d rows: table click (field list on the open connection) %.4f s "
        "(target <= 0.010 s), %.1f MB more memory at most\n",
        kServerRows, seconds, (bench::peakResidentBytes() - residentBefore) / 1e6);
    // What a click cost when every command opened its own connection.
    const double reopening = bestSeconds([&] {
        // Closing the connection at the start of each run means every click starts without the
        // connection the window's controller held open.
        window.connection().CloseConnection();
        ui.lsTable->setCurrentItem(big.first(), QItemSelectionModel::ClearAndSelect);
        window.schemaBrowser().cdListFields_Click();
    });
    std::printf("the same click with a new connection: %.4f s\n", reopening);
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is constructed, because the platform plugin is chosen then; this
    // benchmark needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString database = makeManyTables(folder.path());

    bench::SilentPrompts prompts;
    shell::StartOptions options;
    options.connectionString = QStringLiteral("Driver=SQLite3;Database=") + database;
    shell::frmMain window(prompts, options);
    window.Form_Load();
    Ui::frmMain& ui = window.ui();

    // The sqlite3 reference is timed the same way, best of kRuns, and its time includes starting
    // the process.
    const double sqliteSeconds = bestSeconds([&database] {
        bench::runProgram(QStringLiteral("sqlite3"), {database, QStringLiteral(".tables")});
    });
    const double listSeconds = bestSeconds([&window] { window.schemaBrowser().BuildTableList(); });
    // The check runs on the list left by the last timed BuildTableList: the kTables T tables plus
    // Wide.
    if (ui.lsTable->count() != kTables + 1) {
        std::fprintf(stderr, "listed %d tables\n", ui.lsTable->count());
        return 1;
    }
    const auto wide = ui.lsTable->findItems(QStringLiteral("Wide"), Qt::MatchExactly);
    const double fieldSeconds = bestSeconds([&] {
        ui.lsTable->setCurrentItem(wide.first(), QItemSelectionModel::ClearAndSelect);
        window.schemaBrowser().cdListFields_Click();
    });
    // lsField must hold one entry per column of Wide, 2,000 in all.
    if (ui.lsField->count() != kColumns) {
        std::fprintf(stderr, "listed %d fields\n", ui.lsField->count());
        return 1;
    }

    // Each run clears the selection and unchecks the box without a click, so click() always turns
    // it from unchecked to checked and chooses all fields anew.
    const double checkAllSeconds = bestSeconds([&] {
        ui.lsField->clearSelection();
        ui.chSelAllField->setChecked(false);
        ui.chSelAllField->click();
    });
    if (ui.lsSelFlds->count() != kColumns) {
        std::fprintf(stderr, "chose %d fields\n", ui.lsSelFlds->count());
        return 1;
    }

    std::printf(
        "%d tables: table list %.3f s   sqlite3 .tables %.3f s   ratio %.2f (target <= 3)\n",
        kTables + 1, listSeconds, sqliteSeconds, listSeconds / sqliteSeconds);
    std::printf("%d columns: field list %.3f s   Check All %.3f s\n", kColumns, fieldSeconds,
                checkAllSeconds);
    // listServerFields returns nothing, so a skipped or failed server part leaves the exit status
    // at 0 and the SQLite figures already printed.
    listServerFields();
    return 0;
}
