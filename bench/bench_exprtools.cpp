// Runs Prefix and Swap over sources of 100,000 and 1,000,000 lines and prints their times and
// the ratio between the two sizes, which stays near 10 while the tools are linear. Then puts
// the 1,000,000-line result into a text pane and reads a source of that size back, the round
// trip the window makes around every tool.
//
// Then the output pane with 1,000,000 lines of INSERT statements, against a QPlainTextEdit
// holding the same text the way the pane held it before it became an editor (line breaks as
// one character each, the whole text set at once): setting the text and painting it, the
// first position asked afterwards, jumping to the end, looking for a word that is not there,
// and deleting the whole text, by the program (Clear) and by a person (select all, Delete),
// each with the memory it took. The editor runs first, so that the other side may reuse
// memory it gave back, never the other way round.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>
#include <functional>

#include "benchsupport.h"
#include "panetools/expressiontools.h"
#include "platform/codeeditor.h"
#include "platform/editorsearch.h"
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

// INSERT statements of the kind an import writes, one a line.
QString makeStatements(int lines) {
    QString text;
    text.reserve(static_cast<qsizetype>(lines) * 136);
    for (int i = 1; i <= lines; ++i) {
        text += QStringLiteral(
                    "INSERT into T (id,name,amount,created,note) VALUES ('%1','Customer %2','%3',"
                    "'2020-09-%4 12:26:%5','Note number %1 for order %6');\r\n")
                    .arg(i)
                    .arg(i % 977)
                    .arg((i % 10007) * 1.25)
                    .arg(10 + i % 20)
                    .arg(10 + i % 50)
                    .arg(i * 7);
    }
    return text;
}

double secondsOf(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

// The seconds a step takes, with the window's events handled after it (painting, mostly),
// and the most memory it held above what was there before.
struct Step {
    double seconds = 0;
    qint64 peakGrowth = 0;
};

Step measure(const std::function<void()>& work) {
    QCoreApplication::processEvents();
    resetPeak();
    const qint64 before = bench::residentBytes();
    Step step;
    step.seconds = secondsOf([&] {
        work();
        QCoreApplication::processEvents();
    });
    step.peakGrowth = bench::peakResidentBytes() - before;
    return step;
}

void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(widget, &release);
}

struct PaneTimes {
    Step set;
    double firstPosition = 0;
    double toEnd = 0;
    double findMissing = 0;
    Step clear;
    Step personDelete;
};

// The text as the plain pane kept it: one "\n" for every line break.
QString withNewlines(const QString& text) {
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}

PaneTimes timeEditor(const QString& text) {
    platform::CodeEditor editor;
    editor.setLanguage(platform::CodeLanguage::Sql);
    editor.resize(900, 600);
    editor.show();
    platform::TextPane pane(&editor);
    PaneTimes times;
    times.set = measure([&] { pane.setText(text); });
    times.firstPosition = secondsOf([&] { pane.select(pane.length() - 10, 10); });
    times.toEnd = measure([&] { pressKey(&editor, Qt::Key_End, Qt::ControlModifier); }).seconds;
    times.findMissing =
        secondsOf([&] { platform::findNext(editor, QStringLiteral("Zanzibar"), {}, true); });
    times.clear = measure([&] { pane.setText(QString()); });
    pane.setText(text);
    times.personDelete = measure([&] {
        editor.selectAll();
        pressKey(&editor, Qt::Key_Delete);
    });
    if (!pane.text().isEmpty()) {
        std::fprintf(stderr, "the editor kept text after Delete\n");
    }
    return times;
}

PaneTimes timePlainEdit(const QString& text) {
    QPlainTextEdit edit;
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    edit.resize(900, 600);
    edit.show();
    PaneTimes times;
    times.set = measure([&] { edit.setPlainText(withNewlines(text)); });
    times.firstPosition = secondsOf([&] {
        QTextCursor cursor(edit.document());
        const int end = edit.document()->characterCount() - 1;
        cursor.setPosition(end - 10);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
    });
    times.toEnd = measure([&] { pressKey(&edit, Qt::Key_End, Qt::ControlModifier); }).seconds;
    edit.moveCursor(QTextCursor::Start);
    times.findMissing = secondsOf([&] { edit.find(QStringLiteral("Zanzibar")); });
    times.clear = measure([&] { edit.setPlainText(QString()); });
    edit.setPlainText(withNewlines(text));
    times.personDelete = measure([&] {
        edit.selectAll();
        pressKey(&edit, Qt::Key_Delete);
    });
    return times;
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

void printStep(const char* what, const Step& ours, const Step& today, const char* target) {
    std::printf("%-34s %8.3f s %8.1f MB   %8.3f s %8.1f MB   %s\n", what, ours.seconds,
                ours.peakGrowth / 1e6, today.seconds, today.peakGrowth / 1e6, target);
}

void printTime(const char* what, double ours, double today, const char* target) {
    std::printf("%-34s %8.3f s              %8.3f s              %s\n", what, ours, today, target);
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

    {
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
        std::printf("text pane, %d lines: read source %.3f s, set result %.3f s\n", large,
                    readSeconds, writeSeconds);
    }

    const int paneLines = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : large;
    const QString statements = makeStatements(paneLines);
    const PaneTimes ours = timeEditor(statements);
    const PaneTimes today = timePlainEdit(statements);
    std::printf("\noutput pane, %d lines of INSERT statements, %.1f M characters\n", paneLines,
                statements.size() / 1e6);
    std::printf("%-34s %-25s %-25s\n", "", "editor (now)", "plain text box (before)");
    printStep("set the text and paint it", ours.set, today.set, "(target <= 2.5 s)");
    printTime("then select its last characters", ours.firstPosition, today.firstPosition, "");
    printTime("jump to the end and paint", ours.toEnd, today.toEnd, "");
    printTime("look for a missing word", ours.findMissing, today.findMissing, "");
    printStep("delete it all: Clear", ours.clear, today.clear, "(target <= 0.2 s)");
    printStep("delete it all: select all, Delete", ours.personDelete, today.personDelete,
              "(target <= 0.2 s)");
    return 0;
}
