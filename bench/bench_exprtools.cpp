// Runs Prefix and Swap over sources of 100,000 and 1,000,000 lines and prints their times and
// the ratio between the two sizes, which stays near 10 while the tools are linear. Then puts
// the 1,000,000-line result into a text pane and reads a source of that size back, the round
// trip the window makes around every tool.

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

#include "panetools/expressiontools.h"
#include "platform/codeeditor.h"
#include "platform/textpane.h"

using namespace tabrix;

namespace {

// Generated assignment lines of the kind the form generators write.
QString makeSource(int lines) {
    QString source;
    source.reserve(static_cast<qsizetype>(lines) * 40);
    for (int i = 0; i < lines; ++i) {
        source += QStringLiteral("\ttxField%1.text = !Col_%1\r\n").arg(i);
    }
    return source;
}

double secondsOf(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

struct ToolTimes {
    double prefix = 0;
    double swap = 0;
    QString swapped;
};

ToolTimes timeTools(const QString& source) {
    ToolTimes times;
    QString prefixed;
    times.prefix =
        secondsOf([&] { prefixed = panetools::prefixLines(source, QStringLiteral("  rs!")); });
    times.swap = secondsOf([&] { times.swapped = panetools::swapAssignments(source, QString()); });
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const int small = 100000;
    const int large = 1000000;

    const ToolTimes smallTimes = timeTools(makeSource(small));
    const QString largeSource = makeSource(large);
    const ToolTimes largeTimes = timeTools(largeSource);

    std::printf("lines        prefix      swap\n");
    std::printf("%9d  %8.3f s  %8.3f s\n", small, smallTimes.prefix, smallTimes.swap);
    std::printf("%9d  %8.3f s  %8.3f s   (target <= 2 s each)\n", large, largeTimes.prefix,
                largeTimes.swap);
    std::printf("ratio 1M/100k: prefix %.1f, swap %.1f (target near 10)\n",
                largeTimes.prefix / smallTimes.prefix, largeTimes.swap / smallTimes.swap);

    platform::CodeEditor sourceEdit;
    platform::CodeEditor destEdit;
    platform::TextPane sourcePane(&sourceEdit);
    platform::TextPane destPane(&destEdit);
    sourcePane.setText(largeSource);
    QString readBack;
    const double readSeconds = secondsOf([&] { readBack = sourcePane.text(); });
    const double writeSeconds = secondsOf([&] { destPane.setText(largeTimes.swapped); });
    if (readBack != largeSource) {
        std::fprintf(stderr, "the source pane gave back a different text\n");
        return 1;
    }
    std::printf("text pane, %d lines: read source %.3f s, set result %.3f s\n", large, readSeconds,
                writeSeconds);
    return 0;
}
