// A program that keeps a pane's journal and is then killed: it writes the first text it is
// given into a pane that keeps a journal in the folder it is given and types the second one
// after it, says "written" once the journal ends with what was typed, and then waits to be
// killed.
#include <QApplication>
#include <QFile>
#include <QTest>

#include <cstdio>

#include "panetools/panejournal.h"
#include "platform/codeeditor.h"
#include "platform/textpane.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("usage: tabrix_journalwriter FOLDER WRITTEN TYPED\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString written = QString::fromUtf8(argv[2]);
    const QString typed = QString::fromUtf8(argv[3]);
    tabrix::platform::CodeEditor editor;
    tabrix::panetools::PaneJournal journal(editor, folder);
    tabrix::platform::TextPane pane(&editor);
    pane.setText(written);
    pane.setSelStart(pane.length());
    QTest::keyClicks(&editor, typed);
    QObject::connect(&journal, &tabrix::panetools::PaneJournal::written, &app, [&] {
        QFile file(journal.journalFile());
        if (file.open(QIODevice::ReadOnly) && file.readAll().endsWith(typed.toUtf8())) {
            std::fputs("written\n", stdout);
            std::fflush(stdout);
        }
    });
    return QApplication::exec();
}
