// Reads every row of a 1,000,000-row, 5-column SQLite table through the data layer, and the
// same rows with unixODBC's isql through the same driver, in one run; prints both times, the
// ratio and the memory the rows took against the size of their text.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

#include "benchsupport.h"
#include "db/connection.h"

using namespace tabrix;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const bench::WideRows table(rows);
    const QString& connectionString = table.connectionString;
    const QString& sql = table.sql;
    const qint64 textBytes = table.textBytes;

    db::DbError error;
    auto connection = db::Connection::open(connectionString, &error);
    if (!connection) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(error.message));
        return 1;
    }
    const qint64 residentBefore = bench::residentBytes();
    QElapsedTimer timer;
    timer.start();
    const db::Result result = connection->execute(sql);
    const double ourSeconds = timer.nsecsElapsed() / 1e9;
    const qint64 peakGrowth = bench::peakResidentBytes() - residentBefore;
    if (!result.ok() || result.rows->rowCount() != rows) {
        std::fprintf(stderr, "fetch failed: %s\n", qPrintable(result.error.message));
        return 1;
    }
    const double isqlSeconds = bench::isqlSeconds(connectionString, sql);

    std::printf("rows: %d x 5 columns, text of the rows: %.1f MB\n", rows, textBytes / 1e6);
    std::printf("data layer: %.3f s   isql: %.3f s   ratio: %.2f (target <= 1.00)\n", ourSeconds,
                isqlSeconds, ourSeconds / isqlSeconds);
    std::printf("memory: %.1f MB peak growth = %.2f x the text (target <= 2.00)\n",
                peakGrowth / 1e6, static_cast<double>(peakGrowth) / textBytes);
    return 0;
}
