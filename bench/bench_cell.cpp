// Reads a row holding one text value of 10 MB through the data layer, then opens it with the
// Data View button in the window, rows shown and painted, in one run; prints both times and
// their ratio. Then, not as targets, the same rows run from the output pane (F5) and Build
// assign on the table, which once laid out the whole value too.

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <cstdio>

#include "benchsupport.h"
#include "db/connection.h"
#include "platform/clicklist.h"
#include "platform/textpane.h"
#include "runner/resultview.h"
#include "shell/frmmain.h"
#include "silentprompts.h"
#include "ui_frmmain.h"

using namespace tabrix;

namespace {

// Each printed time is the fastest of these runs.
constexpr int kRuns = 3;
// The SQL below yields this length: zeroblob(5000000) gives 5,000,000 bytes, hex turns them into
// 10,000,000 characters, and replacing '00' with 'ab' keeps that length.
constexpr qsizetype kValueChars = 10000000;

// The seconds a command takes until the window has shown its result and painted it.
double secondsUntilPainted(shell::frmMain& window, const std::function<void()>& command) {
    // Times the command, one pass of queued events and a synchronous repaint, so layout and
    // painting count, not just the command's own work.
    QElapsedTimer timer;
    timer.start();
    command();
    QCoreApplication::processEvents();
    window.repaint();
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen only when no platform is set, so a run under a display paints for real.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("cell.db"));
    bench::runProgram(QStringLiteral("sqlite3"), {database},
                      QStringLiteral("create table docs (id integer, title text, body text);"
                                     "insert into docs values (1, 'big', "
                                     "replace(hex(zeroblob(5000000)), '00', 'ab'));"
                                     "insert into docs values (2, 'small', 'hello');"));
    const QString connectionString = QStringLiteral("Driver=SQLite3;Database=") + database;
    // Columns are id, title and body, so value(0, 2) below reads body of the first row returned;
    // the checks expect that row to hold the long value.
    const QString sql = QStringLiteral(" Select * from docs");

    db::DbError error;
    // The data layer is measured on its own connection, which is released before the window opens
    // its own.
    auto connection = db::Connection::open(connectionString, &error);
    if (!connection) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(error.message));
        return 1;
    }
    double readSeconds = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const db::Result result = connection->execute(sql);
        readSeconds = qMin(readSeconds, timer.nsecsElapsed() / 1e9);
        // The length check runs outside the timing; a shorter value ends the program with exit
        // status 1.
        if (!result.ok() || result.rows->value(0, 2).toString().size() != kValueChars) {
            std::fprintf(stderr, "the long value came back cut\n");
            return 1;
        }
    }
    connection.reset();

    bench::SilentPrompts prompts;
    shell::frmMain window(prompts, shell::StartOptions{});
    // Set in the window's state before Form_Load, which then lists the tables of this file.
    window.state().gsConnstring = connectionString;
    window.Form_Load();
    window.resize(1280, 900);
    // Resized and shown so that painting covers a real area before any timing starts.
    window.show();
    QCoreApplication::processEvents();
    Ui::frmMain& ui = window.ui();
    // docs is the only table in the file, so row 0 should be it; the check below stops the run
    // otherwise.
    ui.lsTable->setCurrentRow(0);
    ui.lsTable->click();
    if (ui.lsTable->currentItem() == nullptr ||
        ui.lsTable->currentItem()->text() != QLatin1String("docs")) {
        std::fprintf(stderr, "the table docs is not listed (%d tables)\n", ui.lsTable->count());
        return 1;
    }

    double dataViewSeconds = 1e9;
    double paneSeconds = 1e9;
    double assignSeconds = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        dataViewSeconds =
            qMin(dataViewSeconds, secondsUntilPainted(window, [&] { ui.cdDataview->click(); }));
        if (window.resultView().model().value(0, 2).toString().size() != kValueChars) {
            std::fprintf(stderr, "Data View did not show the row\n");
            return 1;
        }
        // The output pane gets the same SQL, so F5 (cdExecQry) runs the same rows Data View
        // showed.
        platform::TextPane(ui.txOut).setText(sql);
        paneSeconds =
            qMin(paneSeconds, secondsUntilPainted(window, [&] { ui.cdExecQry->click(); }));
        // Each run resets the tab and sets the chosen fields to id and body, so Build assign
        // always includes the long column and each run starts alike.
        ui.SSTab1->setCurrentIndex(0);
        ui.lsSelFlds->clear();
        ui.lsSelFlds->addItems({QStringLiteral("id"), QStringLiteral("body")});
        assignSeconds =
            qMin(assignSeconds, secondsUntilPainted(window, [&] { ui.cdBuildAssign->click(); }));
        ui.SSTab1->setCurrentIndex(0);
    }

    std::printf("10 MB text cell: reading the row %.3f s   Data View, shown and painted %.3f s\n",
                readSeconds, dataViewSeconds);
    // Ratio example: 0.30 s for Data View over 0.20 s for the read prints 1.50.
    std::printf("ratio: %.2f (target <= 2.00)\n", dataViewSeconds / readSeconds);
    std::printf("not targets: RUN (F5) of the same rows %.3f s   Build assign %.3f s\n",
                paneSeconds, assignSeconds);
    return 0;
}
