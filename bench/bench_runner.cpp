// Runs "select * from T" on a 1,000,000-row, 5-column SQLite table the way the RUN button
// does (rows read, the grid's model filled, the count shown), and reads the same rows with
// unixODBC's isql through the same driver, in one run; prints both times, the ratio and the
// memory the rows took against the size of their text; then the time of a header sort.

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include <cstdio>

#include "benchsupport.h"
#include "platform/textpane.h"
#include "runner/resultview.h"
#include "shell/frmmain.h"
#include "shell/statuspanels.h"
#include "silentprompts.h"
#include "ui_frmmain.h"

using namespace tabrix;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const bench::WideRows table(rows);
    const QString& connectionString = table.connectionString;
    const QString& sql = table.sql;
    const qint64 textBytes = table.textBytes;

    bench::SilentPrompts prompts;
    shell::frmMain window(prompts, shell::StartOptions{});
    window.state().gsConnstring = connectionString;
    window.show();
    QCoreApplication::processEvents();
    platform::TextPane(window.ui().txOut).setText(sql);

    const qint64 residentBefore = bench::residentBytes();
    QElapsedTimer timer;
    timer.start();
    window.ui().cdExecQry->click();
    const double ourSeconds = timer.nsecsElapsed() / 1e9;
    const qint64 peakGrowth = bench::peakResidentBytes() - residentBefore;
    const int shown = window.resultView().model().rowCount();
    if (shown != rows || window.ui().lblRecCount->text() != QString::number(rows)) {
        std::fprintf(stderr, "run failed: %d rows shown, status \"%s\"\n", shown,
                     qPrintable(window.statusPanels().panelText(3)));
        return 1;
    }
    const double isqlSeconds = bench::isqlSeconds(connectionString, sql);

    // How long a header click on the text column "note" keeps the user waiting.
    timer.restart();
    window.resultView().dg_Main_HeadClick(4);
    const double sortSeconds = timer.nsecsElapsed() / 1e9;

    std::printf("rows: %d x 5 columns, text of the rows: %.1f MB\n", rows, textBytes / 1e6);
    std::printf("RUN to rows shown: %.3f s   isql: %.3f s   ratio: %.2f (target <= 1.20)\n",
                ourSeconds, isqlSeconds, ourSeconds / isqlSeconds);
    std::printf("memory: %.1f MB peak growth = %.2f x the text (target <= 2.00)\n",
                peakGrowth / 1e6, static_cast<double>(peakGrowth) / textBytes);
    std::printf("header sort by the text column: %.3f s (target <= 0.40)\n", sortSeconds);
    std::printf("load average: %.2f\n", bench::loadAverage());
    return 0;
}
