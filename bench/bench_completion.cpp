// Completion in the output pane on a SQLite schema of 10,000 tables of 20 columns: how long
// the catalogue takes to read in the background (beside sqlite3 reading the same names), and
// how long a popup takes to show, from the key that opens it to the list painted, in four
// places of a statement (goal: 50 ms each). Run it under a display (Xvfb) to count the
// painting as a user sees it; offscreen otherwise.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "benchsupport.h"
#include "platform/codeeditor.h"
#include "platform/textpane.h"
#include "runner/completion.h"
#include "runner/sqlcompleter.h"
#include "shell/frmmain.h"
#include "silentprompts.h"
#include "ui_frmmain.h"

using namespace tabrix;

namespace {

// 10,000 tables of 20 columns each give 200,000 columns in the catalogue.
constexpr int kTables = 10000;
constexpr int kColumns = 20;
constexpr int kRuns = 10;

// tableName cycles through these ten prefixes by table % 10, so each prefix heads 1,000 tables;
// that is the "Cu" count in the places below.
const char* const kPrefixes[] = {"Customer", "Order",    "Invoice", "Product", "Supplier",
                                 "Employee", "Shipment", "Payment", "Account", "Region"};
const char* const kColumnNames[] = {"Id",       "Name",      "Code",      "Amount",  "Price",
                                    "Quantity", "CreatedAt", "UpdatedAt", "Status",  "Notes",
                                    "Email",    "Phone",     "City",      "Country", "Total",
                                    "Discount", "Weight",    "Rating",    "OwnerId", "Version"};

// Table 10 gives "Customer00010" and table 11 gives "Order00011", the two names the test
// statements join.
QString tableName(int table) {
    return QString::fromLatin1(kPrefixes[table % 10]) +
           QStringLiteral("%1").arg(table, 5, 10, QLatin1Char('0'));
}

// Made once, in the temporary folder, and kept for the next runs: it takes a while.
QString schemaDatabase() {
    // The file name carries kTables and kColumns, so changing either builds a new file instead of
    // reusing one of another shape.
    const QString path = QDir::temp().filePath(
        QStringLiteral("tabrix-bench-schema-%1x%2.db").arg(kTables).arg(kColumns));
    if (QFileInfo::exists(path)) {
        return path;
    }
    QStringList columns;
    for (const char* column : kColumnNames) {
        columns << QString::fromLatin1(column) + QStringLiteral(" text");
    }
    // Journal and sync are off and all creates share one transaction; only build speed matters,
    // since the finished file is reused as it is.
    QString sql = QStringLiteral("pragma journal_mode=off; pragma synchronous=off; begin;\n");
    for (int table = 0; table < kTables; ++table) {
        sql += QStringLiteral("create table ") + tableName(table) + QStringLiteral(" (") +
               columns.join(QStringLiteral(", ")) + QStringLiteral(");\n");
    }
    sql += QStringLiteral("commit;\n");
    // Built under a .part name and renamed after sqlite3 returns, so a build cut off midway leaves
    // nothing at path for the exists check to accept. Any leftover .part is removed first.
    const QString building = path + QStringLiteral(".part");
    QFile::remove(building);
    bench::runProgram(QStringLiteral("sqlite3"), {building}, sql);
    QFile::rename(building, path);
    return path;
}

struct Place {
    const char* name;
    QString text;  // the pane's text, the caret at "|"
    QChar key;     // the key that opens the popup; a null one is Ctrl+Space
};

// Letter keys map to Qt key codes through their upper case: 'u' gives Qt::Key_U, the code of 'U'.
// A null key sends Space with Control and no text.
void press(QWidget* widget, QChar key) {
    const int code = key.isNull() ? static_cast<int>(Qt::Key_Space) : key.toUpper().unicode();
    const Qt::KeyboardModifiers modifiers = key.isNull() ? Qt::ControlModifier : Qt::NoModifier;
    const QString text = key.isNull() ? QString() : QString(key);
    QKeyEvent down(QEvent::KeyPress, code, modifiers, text);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, code, modifiers, text);
    QApplication::sendEvent(widget, &up);
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen only when neither a platform nor DISPLAY is set, so under Xvfb real painting is
    // timed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir home;
    bench::useHomeIn(home.path());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tabrix"));
    const QString database = schemaDatabase();

    bench::SilentPrompts prompts;
    shell::frmMain window(prompts, shell::StartOptions{});
    window.state().gsConnstring = QStringLiteral("Driver=SQLite3;Database=") + database;
    window.Form_Load();
    window.resize(1100, 800);
    window.show();
    QCoreApplication::processEvents();
    platform::CodeEditor* pane = window.ui().txOut;
    runner::SqlCompleter& completer = window.completer();

    // exec waits only while a read is still running; if readIfNeeded finished at once or had
    // nothing to do, no catalogRead would arrive to quit the loop.
    QEventLoop reading;
    QObject::connect(&completer, &runner::SqlCompleter::catalogRead, &reading, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    completer.readIfNeeded();
    if (completer.isReading()) {
        reading.exec();
    }
    const double readSeconds = timer.nsecsElapsed() / 1e9;
    // A null catalogue or a table count other than kTables exits with status 1.
    if (completer.catalog() == nullptr || completer.catalog()->tables().size() != kTables) {
        std::fprintf(stderr, "the catalogue was not read\n");
        return 1;
    }
    timer.restart();
    const QString names = bench::runProgram(
        QStringLiteral("sqlite3"),
        {database, QStringLiteral("select m.name, p.name from sqlite_master m join "
                                  "pragma_table_info(m.name) p")});
    const double clientSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("schema: %d tables x %d columns\n", kTables, kColumns);
    std::printf(
        "catalogue read in the background: %.2f s   sqlite3 listing the same: %.2f s "
        "(%lld lines)\n",
        readSeconds, clientSeconds, static_cast<long long>(names.count(QLatin1Char('\n'))));

    const Place places[] = {
        {"a table, typed \"Cu\" (1,000 names)", QStringLiteral("select * from C|"),
         QLatin1Char('u')},
        {"every table, Ctrl+Space after FROM", QStringLiteral("select * from |"), QChar()},
        {"an alias's columns, typed \".\"",
         QStringLiteral("select c| from Customer00010 c join Order00011 o on o.Id = c.Id"),
         QLatin1Char('.')},
        {"columns and keywords, typed \"Na\"",
         QStringLiteral("select N| from Customer00010 c join Order00011 o on o.Id = c.Id"),
         QLatin1Char('a')},
    };
    // Calling completionsAt directly times the name search alone, without the editor or painting,
    // for the two FROM cases.
    const browser::IdentifierStyle style{};
    for (const QString& before :
         {QStringLiteral("select * from "), QStringLiteral("select * from Cu")}) {
        timer.restart();
        const platform::CompletionList list = runner::completionsAt(
            completer.catalog(), before, {}, runner::SqlReading{db::Dbms::Sqlite}, style);
        std::printf("names found after \"%s\": %lld in %.1f ms\n", qPrintable(before),
                    static_cast<long long>(list.shown.size()), timer.nsecsElapsed() / 1e6);
    }
    platform::TextPane text(pane);
    bool allShown = true;
    for (const Place& place : places) {
        std::vector<double> times;
        for (int run = 0; run < kRuns; ++run) {
            // The caret goes where '|' was: in "select * from C|" it is at index 15, and the text
            // set is "select * from C".
            const qsizetype caret = place.text.indexOf(QLatin1Char('|'));
            text.setText(QString(place.text).remove(caret, 1));
            text.setSelStart(caret);
            // Events from setting the text are handled before the timer starts, so only the key
            // and the popup are timed.
            QCoreApplication::processEvents();
            timer.restart();
            press(pane, place.key);
            QCoreApplication::processEvents();
            times.push_back(timer.nsecsElapsed() / 1e6);
            // Every run must show a popup; one miss makes main exit with status 1 after all
            // results are printed.
            allShown = allShown && pane->isCompletionShown();
            // Closing the popup lets the next run open a fresh one.
            pane->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
        }
        // With 10 sorted runs, index 5 is the upper of the two middle values, and back() is the
        // slowest.
        std::sort(times.begin(), times.end());
        std::printf("popup, %s: median %.1f ms, slowest %.1f ms (goal <= 50)\n", place.name,
                    times.at(times.size() / 2), times.back());
    }
    if (!allShown) {
        std::fprintf(stderr, "a popup did not show\n");
        return 1;
    }
    // The platform name and load average show whether painting was offscreen and whether the
    // machine was busy.
    std::printf("platform: %s; load average: %.2f\n", qPrintable(QGuiApplication::platformName()),
                bench::loadAverage());
    return 0;
}
