// The keys people press in the output pane on a single line of 10,000,000 characters (a long
// literal pasted into a statement), and on 200,000 short lines, against a bare QScintilla editor
// holding the same text in the same run: paste it, Home, End, Ctrl+End, type a character at its
// end, select all; on the long line also the caret's position as the program counts it and the
// completion list at its end. Each step is timed with the window's events handled after it
// (painting, mostly). The pane should stay within a small factor of the bare editor; what both
// take is the editor's own laying out of the line.
//
// Run it under a display (Xvfb) to count the painting; arguments: the long line's length and
// the number of short lines.

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "benchsupport.h"
#include "platform/codeeditor.h"
#include "platform/textpane.h"

using namespace tabrix;

namespace {

struct Step {
    const char* name;
    std::function<void(QsciScintilla&)> action;
};

double secondsOf(QsciScintilla& editor, const std::function<void()>& work) {
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    work();
    editor.viewport()->repaint();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e9;
}

void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
}

std::vector<Step> keySteps() {
    return {
        {"paste it (Ctrl+V)",
         [](QsciScintilla& e) { pressKey(&e, Qt::Key_V, Qt::ControlModifier); }},
        {"Home", [](QsciScintilla& e) { pressKey(&e, Qt::Key_Home); }},
        {"End", [](QsciScintilla& e) { pressKey(&e, Qt::Key_End); }},
        {"Ctrl+Home", [](QsciScintilla& e) { pressKey(&e, Qt::Key_Home, Qt::ControlModifier); }},
        {"Ctrl+End", [](QsciScintilla& e) { pressKey(&e, Qt::Key_End, Qt::ControlModifier); }},
        {"type a character at the end",
         [](QsciScintilla& e) { pressKey(&e, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")); }},
        {"select all (Ctrl+A)",
         [](QsciScintilla& e) { pressKey(&e, Qt::Key_A, Qt::ControlModifier); }},
    };
}

// The pane as the window has it: SQL, completion from a source that offers a few names.
std::unique_ptr<platform::CodeEditor> makePane() {
    auto pane = std::make_unique<platform::CodeEditor>();
    pane->setLanguage(platform::CodeLanguage::Sql);
    pane->setCompletionSource([](QStringView, QStringView) {
        platform::CompletionList list;
        list.shown = {QStringLiteral("customers"), QStringLiteral("orders")};
        list.inserted = list.shown;
        return list;
    });
    return pane;
}

std::unique_ptr<QsciScintilla> makeBareEditor() {
    auto editor = std::make_unique<QsciScintilla>();
    editor->setUtf8(true);
    // The same bytes as the pane: CR LF line breaks.
    editor->setEolMode(QsciScintilla::EolWindows);
    return editor;
}

std::vector<double> timeSteps(QsciScintilla& editor, const QString& text,
                              const std::vector<Step>& steps) {
    QApplication::clipboard()->setText(text);
    editor.resize(900, 500);
    editor.show();
    editor.setFocus();
    QCoreApplication::processEvents();
    std::vector<double> seconds;
    for (const Step& step : steps) {
        seconds.push_back(secondsOf(editor, [&] { step.action(editor); }));
    }
    const long held = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    if (held < static_cast<long>(text.size())) {
        std::fprintf(stderr, "%s: the paste did not arrive whole: %ld of %lld bytes\n",
                     editor.metaObject()->className(), held, static_cast<long long>(text.size()));
    }
    return seconds;
}

void compare(const char* title, const QString& text, std::vector<Step> steps,
             const std::vector<Step>& paneOnly) {
    std::printf("\n%s\n%-34s %12s %14s %8s\n", title, "", "pane", "bare editor", "ratio");
    const std::vector<double> bare = timeSteps(*makeBareEditor(), text, steps);
    steps.insert(steps.end(), paneOnly.begin(), paneOnly.end());
    const std::vector<double> ours = timeSteps(*makePane(), text, steps);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i < bare.size()) {
            std::printf("%-34s %10.3f s %12.3f s %8.2f\n", steps[i].name, ours[i], bare[i],
                        bare[i] > 0 ? ours[i] / bare[i] : 0.0);
        } else {
            std::printf("%-34s %10.3f s\n", steps[i].name, ours[i]);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir folder;
    bench::useHomeIn(folder.path());
    QApplication app(argc, argv);
    const qsizetype characters =
        argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 10'000'000;
    const int lines = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 200'000;

    const QString longLine =
        QStringLiteral("select '") + QString(characters, QLatin1Char('x')) + QStringLiteral("'");
    const std::vector<Step> paneOnly = {
        {"caret position as the pane counts",
         [](QsciScintilla& e) {
             if (platform::TextPane(&e).caretPosition() < 0) {
                 std::fprintf(stderr, "no caret position\n");
             }
         }},
        {"End, then completion (Ctrl+Space)",
         [](QsciScintilla& e) {
             pressKey(&e, Qt::Key_End);
             pressKey(&e, Qt::Key_Space, Qt::ControlModifier);
             pressKey(&e, Qt::Key_Escape);
         }},
    };
    compare(qPrintable(QStringLiteral("one line of %L1 characters").arg(longLine.size())), longLine,
            keySteps(), paneOnly);

    QString shortLines;
    for (int line = 0; line < lines; ++line) {
        shortLines += QStringLiteral("insert into t values (%1, 'name %1');\r\n").arg(line);
    }
    compare(qPrintable(QStringLiteral("%L1 short lines").arg(lines)), shortLines, keySteps(), {});
    std::printf("\nload average %.2f\n", bench::loadAverage());
    return 0;
}
