// Reads every row of a 1,000,000-row, 5-column SQLite table through the data layer, and the
// same rows with unixODBC's isql through the same driver, in one run; prints both times, the
// ratio and the memory the rows took against the size of their text. Then reads one text
// value of 10 MB both ways.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

#include "benchsupport.h"
#include "db/connection.h"
#include "minimalreader.h"

using namespace tabrix;

namespace {

constexpr int kLongValueRuns = 3;

// One cell of 10 MB of text: read in a first piece and the rest at once.
bool readLongValue(const QString& folder) {
    const QString database = folder + QStringLiteral("/long.db");
    bench::runProgram(QStringLiteral("sqlite3"), {database},
                      QStringLiteral("create table L(t text); insert into L values "
                                     "(replace(hex(zeroblob(5000000)), '00', 'ab'));"));
    const QString connectionString = QStringLiteral("Driver=SQLite3;Database=") + database;
    const QString sql = QStringLiteral("select t from L");
    db::DbError error;
    auto connection = db::Connection::open(connectionString, &error);
    if (!connection) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(error.message));
        return false;
    }
    double ourSeconds = 1e9;
    double isqlSeconds = 1e9;
    for (int run = 0; run < kLongValueRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const db::Result result = connection->execute(sql);
        ourSeconds = qMin(ourSeconds, timer.nsecsElapsed() / 1e9);
        if (!result.ok() || result.rows->value(0, 0).toString().size() != 10000000) {
            std::fprintf(stderr, "the long value came back cut\n");
            return false;
        }
        isqlSeconds = qMin(isqlSeconds, bench::isqlSeconds(connectionString, sql));
    }
    std::printf("10 MB text value: data layer %.3f s (target < 0.2 s)   isql %.3f s\n", ourSeconds,
                isqlSeconds);
    return true;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    constexpr int kRuns = 5;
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
    std::printf("load average before: %.2f\n", bench::loadAverage());
    // Runs alternate, so that a busy moment of the machine falls on all three alike.
    QList<double> ours, oursProcessor, minimal, minimalProcessor, isql, isqlProcessor;
    qint64 peakGrowth = 0;
    for (int run = 0; run < kRuns; ++run) {
        {
            const qint64 residentBefore = bench::residentBytes();
            const double processorBefore = bench::processorSeconds();
            QElapsedTimer timer;
            timer.start();
            const db::Result result = connection->execute(sql);
            ours << timer.nsecsElapsed() / 1e9;
            oursProcessor << bench::processorSeconds() - processorBefore;
            // The peak of the process is its peak so far: only the first run tells the rows'.
            if (run == 0) {
                peakGrowth = bench::peakResidentBytes() - residentBefore;
            }
            if (!result.ok() || result.rows->rowCount() != rows) {
                std::fprintf(stderr, "fetch failed: %s\n", qPrintable(result.error.message));
                return 1;
            }
        }
        double processor = 0;
        minimal << bench::minimalBlockReaderSeconds(connectionString, sql, &processor);
        minimalProcessor << processor;
        const double childBefore = bench::childProcessorSeconds();
        isql << bench::isqlSeconds(connectionString, sql);
        isqlProcessor << bench::childProcessorSeconds() - childBefore;
    }

    std::printf("rows: %d x 5 columns, text of the rows: %.1f MB; median of %d alternating runs\n",
                rows, textBytes / 1e6, kRuns);
    std::printf(
        "data layer: %.3f s (processor %.3f s)   minimal block reader: %.3f s (%.3f s)"
        "   isql: %.3f s (%.3f s)\n",
        median(ours), median(oursProcessor), median(minimal), median(minimalProcessor),
        median(isql), median(isqlProcessor));
    std::printf("ratio to the minimal reader: %.2f, processor %.2f (target <= 1.25)\n",
                median(ours) / median(minimal), median(oursProcessor) / median(minimalProcessor));
    std::printf("ratio to isql: %.2f, processor %.2f (target < 1.00)\n",
                median(ours) / median(isql), median(oursProcessor) / median(isqlProcessor));
    std::printf("memory: %.1f MB peak growth = %.2f x the text (target <= 2.00)\n",
                peakGrowth / 1e6, static_cast<double>(peakGrowth) / textBytes);
    std::printf("load average after: %.2f\n", bench::loadAverage());
    return readLongValue(table.folder.path()) ? 0 : 1;
}
