/*
 * Drives the main window through a test harness on a fresh SQLite database for each test, to check
 * how text from the output pane is run statement by statement and what the Data View grid then
 * holds. The checks cover where the focus lands, sorting, refresh, select-all and opening a table
 * or chosen columns. Each test builds its fixture in init, loads a window on the fixture's
 * connection string, and acts through widgets, clicks or keys. It then compares the status panels,
 * the grid's model, the window state and the prompts recorded by the scripted prompt recorder.
 * Data-driven tests declare their columns in a _data method, and the test body fetches them by the
 * same names and types.
 */
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

#include "db/rowset.h"
#include "platform/textpane.h"
#include "runner/celltext.h"
#include "runner/resultview.h"
#include "runner/statementrunner.h"
#include "shell/statuspanels.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using Kind = test::ScriptedPrompts::Kind;

namespace {

// Index of the SSTab1 page the runner is expected to switch to after a statement that gives rows,
// and after Defn.
constexpr int kDataViewTab = 2;
// Index of the data transfer page, which the import case selects before it clicks cdDtProcess and
// expects to stay on.
constexpr int kDataTransferTab = 4;

// The pane offsets in the data rows follow from this length with a one-digit n: each statement
// plus the "**" separator spans 26 + 2 = 28 characters, so the second statement starts at 28 and
// the third at 56.
QString insertLog(int n) {
    return QStringLiteral("insert into Log values (%1)").arg(n);  // 26 characters
}

}  // namespace

// Running the output pane and single statements, and what the Data View tab then shows.
class TestRunner : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SqliteFixture> fixture_;

    // A new harness whose window is loaded on this test's fixture, so it may only be called after
    // init has rebuilt fixture_ for the current test or data row.
    std::unique_ptr<test::WindowHarness> loaded() {
        return test::WindowHarness::loadedOn(fixture_->connectionString());
    }
    // Panel 3 is where the tests expect the run count, the failing statement and the no-row-set
    // message.
    static QString status(test::WindowHarness& harness) {
        return harness.window.statusPanels().panelText(3);
    }
    // Replaces the whole output pane text and runs it through the execute button, as a user would.
    static void runPane(test::WindowHarness& harness, const QString& text) {
        platform::TextPane(harness.ui().txOut).setText(text);
        harness.ui().cdExecQry->click();
    }
    // Reads Log through the fixture rather than the window, so it shows what really ran. With rows
    // 1 and 2 it gives "1,2", and the data rows expect "" while Log is empty.
    QString logged() const {
        return fixture_->run(QStringLiteral("select group_concat(n) from Log;")).trimmed();
    }
    // Reads the texts the result view's model hands out for one column, so the tests see the
    // sorted order and the "NULL" shown for a NULL value exactly as the grid shows them.
    static QStringList gridColumn(test::WindowHarness& harness, int column) {
        const runner::RowSetModel& model = harness.window.resultView().model();
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row) {
            texts << model.data(model.index(row, column)).toString();
        }
        return texts;
    }

private slots:
    // Runs before every test function and every data row, so no case sees another's changes. Log
    // starts empty, Cy's City is NULL, one table name has a blank, and Odd's column names all need
    // quoting; one of them reads like a chain of statements, so a name run as SQL would show up as
    // a dropped Log.
    void init() {
        fixture_ = std::make_unique<test::SqliteFixture>(QStringLiteral(
            "create table Log (n integer);"
            "create table Cust (ID integer primary key, Name varchar(20), City varchar(20),"
            " Amount double);"
            "insert into Cust values (1, 'Ann', 'Leeds', 10), (2, 'bob', 'York', 9),"
            " (3, 'Cy', NULL, 100);"
            "create table \"Order Lines\" (Line integer, Qty integer);"
            "insert into \"Order Lines\" values (1, 5);"
            "create table Odd (\"a b\" integer, \"x]y\" integer, \"say \"\"hi\"\"\" integer,"
            " \"1 AS a FROM Cust; DROP TABLE Log; SELECT 1\" integer);"
            "insert into Odd values (1, 2, 3, 4);"));
    }

    // The caret of a failing run goes to where the DBMS says the statement failed, or to
    // its start, and the failing statement is marked.
    void runsThePaneStatementByStatement_data() {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<int>("selStart");  // -1: nothing selected
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("caret");  // -1: not checked
        // The pane text covered by the error mark, or "" when the run leaves no mark.
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("logged");
        // How many message boxes the run is expected to raise; each one is checked in the body.
        QTest::addColumn<int>("messages");

        // Pieces of the pane are split at "**"; SQL text inside a piece is not split there.
        const QString sep = QStringLiteral("**");
        // With nothing to run, the count is zero, nothing is marked and no box appears.
        QTest::newRow("empty pane") << "" << -1 << 0 << "0 Statements Successful" << -1 << ""
                                    << "" << 0;
        QTest::newRow("two statements each followed by the separator")
            << insertLog(1) + sep + insertLog(2) + sep << -1 << 0 << "2 Statements Successful" << -1
            << ""
            << "1,2" << 0;
        // The first piece "x" fails at its own start, so the caret goes to 0 and the insert after
        // it never runs.
        QTest::newRow("a failing one-character statement stops the run")
            << "x**" + insertLog(1) << -1 << 0 << "0 Statements Successful x" << 0 << "x"
            << "" << 1;
        // The failing piece starts at 28, and "select * from " is 14 characters, so the expected
        // caret 42 = 28 + 14 sits on "Missing", where SQLite reports the error. The insert before
        // it ran and the one after did not.
        QTest::newRow("a missing table after a good statement")
            << insertLog(1) + "**select * from Missing**" + insertLog(2) << -1 << 0
            << "1 Statements Successful select * from Missing" << 42 << "select * from Missing"
            << "1" << 1;
        // The piece after the last separator holds only CR LF, so it is neither run nor counted.
        QTest::newRow("a line break after the last separator is no statement")
            << insertLog(1) + "**\r\n"
            << -1 << 0 << "1 Statements Successful" << -1 << ""
            << "1" << 0;
        // " \t\r\n" is a blank piece and "****" leaves an empty one between its separators;
        // neither counts, so only the two inserts run.
        QTest::newRow("blank pieces and empty ones in between are skipped")
            << insertLog(1) + "** \t\r\n****" + insertLog(2) << -1 << 0 << "2 Statements Successful"
            << -1 << ""
            << "1,2" << 0;
        // The caret position counts within the selection and lands in the whole pane.
        QTest::newRow("a selection runs only the selected text")
            << insertLog(1) + sep + insertLog(2) + sep + insertLog(3) << 28 << 28
            << "1 Statements Successful" << 27 << ""
            << "2" << 0;
        // The selection 28..56 covers "x**" plus the third insert (3 + 26 = 29 characters). "x"
        // fails at offset 0 of the selection, which becomes 28 in the pane; the first insert lies
        // outside the selection, so Log stays empty.
        QTest::newRow("a failure within a selection")
            << insertLog(1) + "**x**" + insertLog(3) << 28 << 29 << "0 Statements Successful x"
            << 28 << "x"
            << "" << 1;
        // A piece of ";" statements counts as one; SQLite takes them one at a time.
        QTest::newRow("statements ended by semicolons in a piece")
            << insertLog(1) + "; " + insertLog(2) + ";\r\n-- done\r\n**" + insertLog(3) << -1 << 0
            << "2 Statements Successful" << -1 << ""
            << "1,2,3" << 0;
        // The whole pane is one piece, so the status repeats all of it after the zero count. The
        // first insert still ran, because SQLite runs the statements one at a time. "select "
        // starts at 26 + 1 + 2 = 29 and is 7 characters, so the caret 36 sits on the unknown
        // column. The mark covers the failing statement up to and including its semicolon.
        QTest::newRow("the failing statement of a piece")
            << insertLog(1) + ";\r\nselect Milliseconds from Log;\r\n" + insertLog(2) << -1 << 0
            << "0 Statements Successful " + insertLog(1) +
                   ";\r\nselect Milliseconds from Log;\r\n" + insertLog(2)
            << 36 << "select Milliseconds from Log;"
            << "1" << 1;
    }
    void runsThePaneStatementByStatement() {
        QFETCH(QString, pane);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, status);
        QFETCH(int, caret);
        QFETCH(QString, marked);
        QFETCH(QString, logged);
        QFETCH(int, messages);
        // A fresh window per data row, so an earlier row's caret, mark or status cannot leak in.
        auto harness = loaded();
        platform::TextPane txOut(harness->ui().txOut);
        txOut.setText(pane);
        // A negative selStart leaves the pane unselected, so the whole text runs.
        if (selStart >= 0) {
            txOut.select(selStart, selLength);
        }
        harness->ui().cdExecQry->click();

        QCOMPARE(this->status(*harness), status);
        QCOMPARE(this->logged(), logged);
        // Where checked, a failure leaves a bare caret: the selection length must be 0.
        if (caret >= 0) {
            QCOMPARE(txOut.selStart(), caret);
            QCOMPARE(txOut.selLength(), 0);
        }
        // The mark is an optional pair of start and length in whole-pane coordinates, so it is
        // compared as a slice of the original pane text.
        const auto mark = txOut.errorMark();
        QCOMPARE(mark ? pane.mid(mark->first, mark->second) : QString(), marked);
        // Each error box is expected to carry the exclamation icon, a title that parses as an
        // integer, and some text.
        const auto boxes = harness->prompts.callsOf(Kind::Message);
        QCOMPARE(boxes.size(), messages);
        for (const auto& box : boxes) {
            QCOMPARE(box.icon, platform::MessageIcon::Exclamation);
            bool numeric = false;
            box.title.toLongLong(&numeric);
            QVERIFY2(numeric, qPrintable(box.title));
            QVERIFY(!box.text.isEmpty());
        }
        // Running never edits the pane: marking and moving the caret leave its text as it was.
        QCOMPARE(txOut.text(), pane);
    }

    // Rows from a select stay on screen after a later statement without rows, but the window then
    // holds no row set, so commands that need one only report that.
    void showsRowsAndKeepsThemForAStatementWithout() {
        auto harness = loaded();
        Ui::frmMain& ui = harness->ui();
        harness->window.show();
        // The window must be exposed before visibility and column widths mean anything.
        QVERIFY(QTest::qWaitForWindowExposed(&harness->window));
        // Before any run the flex grid is showing and dg_Main is hidden.
        QVERIFY(!ui.FlexMain->isHidden());
        QVERIFY(ui.dg_Main->isHidden());

        const QString select = QStringLiteral("select Name, City from Cust order by ID");
        runPane(*harness, select);
        // After rows the runner is expected to switch to Data View, check the grid option opDG,
        // swap dg_Main in for FlexMain and keep both the statement and its row set.
        QCOMPARE(ui.SSTab1->currentIndex(), kDataViewTab);
        QCOMPARE(ui.lblRecCount->text(), QStringLiteral("3"));
        QCOMPARE(ui.dg_MainCaption->statement(), select);
        QVERIFY(ui.opDG->isChecked());
        QVERIFY(ui.dg_Main->isVisible());
        QVERIFY(ui.FlexMain->isHidden());
        QCOMPARE(harness->state().sGridQuery, select);
        QCOMPARE(harness->state().rsGrid->rowCount(), 3);
        QCOMPARE(ui.dg_Main->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("City"));
        // Cy's NULL City is shown as the text "NULL".
        QCOMPARE(gridColumn(*harness, 1), (QStringList{"Leeds", "York", "NULL"}));
        // A positive width shows that the columns were sized after the rows arrived.
        QVERIFY(ui.dg_Main->columnWidth(0) > 0);

        // The focus is put on the table list first, so the later check proves that the run itself
        // moved the focus to the output pane.
        ui.lsTable->setFocus();
        runPane(*harness, insertLog(1));
        QCOMPARE(status(*harness), QStringLiteral("1 Statements Successful"));
        // A statement without rows clears the stored grid statement and row set, while the model
        // keeps its 3 rows and the count label keeps "3".
        QCOMPARE(harness->state().sGridQuery, QString());
        QVERIFY(!harness->state().rsGrid);
        QCOMPARE(ui.dg_Main->model()->rowCount(), 3);
        QCOMPARE(ui.lblRecCount->text(), QStringLiteral("3"));
        // QTRY_COMPARE lets queued focus changes be delivered before the check fails.
        QTRY_COMPARE(QApplication::focusWidget(), ui.txOut);

        // The grid still shows the earlier rows, but there is no row set to work on.
        ui.chkSelAll->click();
        // Without a row set, select-all selects nothing and refresh only reports; a header click
        // leaves the sort column at -1. None of these raises a prompt.
        QCOMPARE(status(*harness), runner::noRowSetStatus());
        QVERIFY(!ui.dg_Main->selectionModel()->hasSelection());
        ui.cdRefreshData->click();
        QCOMPARE(status(*harness), runner::noRowSetStatus());
        emit ui.dg_Main->horizontalHeader()->sectionClicked(0);
        QCOMPARE(harness->window.resultView().model().sortColumn(), -1);
        QVERIFY(harness->prompts.calls().isEmpty());
    }

    // The focus goes where the result is: the grid after rows, else the output pane; never to
    // the Table box, where the next key would replace the name the import and templates use.
    void putsTheFocusWhereTheResultIs_data() {
        // command is either SQL for the pane or one of the words "Defn.", "import" and "import,
        // then Data View", which the body maps to other actions.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("tab");
        // Long enough for the Stop button and the wait cursor to show.
        const QString slow = QStringLiteral(
            "with recursive c(x) as (select 1 union all select x + 1 from c where x < 3000000) ");
        // Rows put the focus on dg_Main on the Data View page.
        QTest::newRow("F5, rows") << "select Name from Cust"
                                  << "dg_Main" << kDataViewTab;
        // The same holds when the query runs long enough for the Stop button and wait cursor to
        // appear.
        QTest::newRow("F5, slow rows") << slow + "select count(*) from c"
                                       << "dg_Main" << kDataViewTab;
        // No rows: the focus goes to the output pane and the page stays at 0.
        QTest::newRow("F5, no rows") << insertLog(1) << "txOut" << 0;
        // The last statement decides: rows from the first are followed by an insert, so the output
        // pane gets the focus and the page stays at 0.
        QTest::newRow("F5, rows then none")
            << "select Name from Cust ** " + insertLog(2) << "txOut" << 0;
        // A failing statement also leaves the focus in the output pane.
        QTest::newRow("F5, failing") << "select nothing from nowhere"
                                     << "txOut" << 0;
        // The definition of the current table is shown in the grid, which takes the focus.
        QTest::newRow("Defn.") << "Defn."
                               << "dg_Main" << kDataViewTab;
        // After an import the focus lands on the process button of the data transfer page.
        QTest::newRow("import") << "import"
                                << "cdDtProcess" << kDataTransferTab;
        // The grid that had the focus is hidden by the import's list of refused lines.
        QTest::newRow("rows, an import, then the Data View tab") << "import, then Data View"
                                                                 << "FlexMain" << kDataViewTab;
    }
    // Each command starts from the table Cust clicked in an active window, so a lost focus shows
    // as a wrong widget name and not as a null focus.
    void putsTheFocusWhereTheResultIs() {
        QFETCH(QString, command);
        QFETCH(QString, focus);
        QFETCH(int, tab);
        auto harness = loaded();
        Ui::frmMain& ui = harness->ui();
        // Any message box the import raises is answered Ok, so the run never waits on one.
        harness->prompts.answerMessage(platform::MessageAnswer::Ok);
        harness->window.show();
        // Focus only moves inside the active window, so the test waits for activation and not just
        // exposure.
        QVERIFY(QTest::qWaitForWindowActive(&harness->window));
        harness->clickTable(QStringLiteral("Cust"));
        if (command == QLatin1String("Defn.")) {
            QTest::mouseClick(ui.cdObjDefn, Qt::LeftButton);
        } else if (command.startsWith(QLatin1String("import"))) {
            // The combined case first runs rows with F5, and checks that dg_Main took the focus,
            // so the import's effect on that focus can be seen.
            if (command.endsWith(QLatin1String("Data View"))) {
                platform::TextPane(ui.txOut).setText(QStringLiteral("select Name from Cust"));
                ui.txOut->setFocus();
                QTest::keyClick(ui.txOut, Qt::Key_F5);
                QCOMPARE(QApplication::focusWidget(), ui.dg_Main);
            }
            // The temporary folder and its CSV exist only inside this branch, long enough for the
            // import to read them.
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("in.csv"));
            QFile file(path);
            // Two CRLF lines whose two values map to the chosen fields ID and Name in that order.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("7,Eve\r\n8,Fay\r\n") > 0);
            file.close();
            // The fields the import fills, in the order of the CSV values.
            ui.lsSelFlds->addItems({"ID", "Name"});
            ui.TxDtSource->setText(path);
            // The transfer page is made current before the click, as a user would reach the
            // button.
            ui.SSTab1->setCurrentIndex(kDataTransferTab);
            QTest::mouseClick(ui.cdDtProcess, Qt::LeftButton);
            if (command.endsWith(QLatin1String("Data View"))) {
                // Back on Data View, processEvents lets the page change and its focus handling
                // finish before the checks.
                ui.SSTab1->setCurrentIndex(kDataViewTab);
                QCoreApplication::processEvents();
            }
        } else {
            platform::TextPane(ui.txOut).setText(command);
            ui.txOut->setFocus();
            QTest::keyClick(ui.txOut, Qt::Key_F5);
        }
        QCOMPARE(ui.SSTab1->currentIndex(), tab);
        // Compared by object name, so a failure prints which widget had the focus.
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    }

    // A CREATE, DROP or ALTER run from the pane shows in the table list, also when a later
    // statement of the run fails.
    void refreshesTheTableListAfterTheSchemaChanged_data() {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QStringList>("tables");
        // The list is read again after the run: Fresh appears, Log is gone, and names are in
        // sorted order.
        QTest::newRow("create and drop") << "create table Fresh (a) ** drop table Log"
                                         << QStringList{"Cust", "Fresh", "Odd", "Order Lines"};
        // The create before the failing select still shows up, so the list is refreshed even when
        // a run stops early.
        QTest::newRow("then a failure")
            << "create table Fresh (a) ** select nothing from nowhere"
            << QStringList{"Cust", "Fresh", "Log", "Odd", "Order Lines"};
    }
    void refreshesTheTableListAfterTheSchemaChanged() {
        QFETCH(QString, pane);
        QFETCH(QStringList, tables);
        auto harness = loaded();
        harness->ui().CdDisConnect->click();
        harness->clickTable(QStringLiteral("Cust"));
        runPane(*harness, pane);
        QCOMPARE(harness->tableNames(), tables);
        // Refreshing the list keeps the table chosen before the run as the current item.
        QCOMPARE(harness->ui().lsTable->currentItem()->text(), QStringLiteral("Cust"));
    }

    // A cell shows the beginning of a long value; a double-click or Shift+F4 shows it whole,
    // and Ctrl+C copies it whole, binary data included.
    void showsAndCopiesAWholeValue() {
        // A cell shows a shortened value; the whole value is available through a double-click,
        // Shift+F4 or Ctrl+C, including for blobs and NULL.
        auto harness = loaded();
        Ui::frmMain& ui = harness->ui();
        // A large window gives the cells real rectangles for the mouse clicks below.
        harness->window.resize(1200, 800);
        harness->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&harness->window));
        // Row 1 has a 2-byte blob, a NULL and 2000 'z' made by printf('%.*c', 2000, 'z'); row 2
        // has a 100-byte zeroblob.
        fixture_->run(
            QStringLiteral("create table Pic (id integer, b blob, n text, long text);"
                           "insert into Pic values (1, x'0aff', null, printf('%.*c', 2000, 'z')),"
                           " (2, zeroblob(100), 'x', 'y');"));
        runPane(*harness, QStringLiteral("select * from Pic order by id"));
        const QString zs(2000, QLatin1Char('z'));
        // 100 zero bytes as hex are 200 '0' digits after "0x", which is how the blob is expected
        // to be shown whole.
        const QString zeros = QStringLiteral("0x") + QString(200, QLatin1Char('0'));
        const QModelIndex longCell = ui.dg_Main->model()->index(0, 3);
        // The cell text is the first kShownChars characters followed by U+2026, the ellipsis.
        QCOMPARE(longCell.data().toString(), zs.left(runner::kShownChars) + QChar(0x2026));
        const QPoint onLongCell = ui.dg_Main->visualRect(longCell).center();
        // A click first makes the cell current, then the double-click opens the whole text.
        QTest::mouseClick(ui.dg_Main->viewport(), Qt::LeftButton, {}, onLongCell);
        QTest::mouseDClick(ui.dg_Main->viewport(), Qt::LeftButton, {}, onLongCell);
        // Shift+F4 acts on the current cell, here the 100-byte blob in row 2.
        ui.dg_Main->setCurrentIndex(ui.dg_Main->model()->index(1, 1));
        QTest::keyClick(ui.dg_Main, Qt::Key_F4, Qt::ShiftModifier);
        // Then on the NULL in row 1, column n.
        ui.dg_Main->setCurrentIndex(ui.dg_Main->model()->index(0, 2));
        QTest::keyClick(ui.dg_Main, Qt::Key_F4, Qt::ShiftModifier);
        const auto shown = harness->prompts.callsOf(Kind::ShowText);
        // Titles name the column and a 1-based row number, add ": N bytes" for a blob and ": NULL"
        // for NULL, in which case the text is empty.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0).title, QStringLiteral("long, row 1"));
        QCOMPARE(shown.at(0).text, zs);
        QCOMPARE(shown.at(1).title, QStringLiteral("b, row 2: 100 bytes"));
        QCOMPARE(shown.at(1).text, zeros);
        QCOMPARE(shown.at(2).title, QStringLiteral("n, row 1: NULL"));
        QCOMPARE(shown.at(2).text, QString());

        // Ctrl+C copies the selected cell with its header line, so the clipboard holds "b", a line
        // break, then the whole hex value and not the shortened cell text.
        ui.dg_Main->selectionModel()->select(ui.dg_Main->model()->index(1, 1),
                                             QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(ui.dg_Main, Qt::Key_C, Qt::ControlModifier);
        // The clipboard may hand line breaks back as LF alone.
        QCOMPARE(QGuiApplication::clipboard()->text().replace(QStringLiteral("\r\n"),
                                                              QStringLiteral("\n")),
                 QStringLiteral("b\n") + zeros);
    }

    // A data-changing statement that also gives rows is run once: its rows fill the grid, and the
    // database holds a single 'Dee'.
    void executesADataChangingStatementWithRowsOnce() {
        auto harness = loaded();
        // The SQLite driver hands out the rows of RETURNING when the statement begins with WITH.
        const QString insert = QStringLiteral(
            "with v(Name) as (select 'Dee') insert into Cust (Name)"
            " select Name from v returning ID, Name");
        // The insert gives one row with the new ID and Name, which the grid shows.
        runPane(*harness, insert);
        QCOMPARE(status(*harness), QStringLiteral("1 Statements Successful"));
        QCOMPARE(harness->ui().lblRecCount->text(), QStringLiteral("1"));
        QCOMPARE(gridColumn(*harness, 1), QStringList{"Dee"});
        // The insert itself is kept as the grid statement.
        QCOMPARE(harness->state().sGridQuery, insert);
        // Exactly one 'Dee' shows that the statement was not run a second time to fetch its rows.
        QCOMPARE(fixture_->run(QStringLiteral("select count(*) from Cust where Name = 'Dee';"))
                     .trimmed(),
                 QStringLiteral("1"));
    }

    void opensTheCurrentTableOrTheChosenColumns_data() {
        // Each row tests what the Data View button runs for the clicked table and fields.
        QTest::addColumn<QString>("table");       // "" clicks no table
        QTest::addColumn<QStringList>("fields");  // empty: no field click
        QTest::addColumn<QString>("statement");   // "" when nothing runs
        QTest::addColumn<QString>("count");

        // The expected statement for a whole table begins with a blank.
        QTest::newRow("after a table click") << "Cust" << QStringList{} << " Select * from Cust"
                                             << "3";
        // City and Name are chosen, but the statement lists them in the field list's order, Name
        // then City.
        QTest::newRow("after a field click, in list order")
            << "Cust" << QStringList{"City", "Name"} << "Select Name, City from Cust"
            << "3";
        // A table name with a blank is double-quoted.
        QTest::newRow("a table name with a blank")
            << "Order Lines" << QStringList{} << " Select * from \"Order Lines\""
            << "1";
        // Each name is double-quoted and any inner double quote is doubled, so the name that reads
        // like three statements stays a single column name.
        QTest::newRow("chosen columns whose names need quoting")
            << "Odd"
            << QStringList{"a b", "x]y", "say \"hi\"", "1 AS a FROM Cust; DROP TABLE Log; SELECT 1"}
            << "Select \"a b\", \"x]y\", \"say \"\"hi\"\"\", "
               "\"1 AS a FROM Cust; DROP TABLE Log; SELECT 1\" from Odd"
            << "1";
        // With neither list clicked nothing runs: no statement, an empty count and an unchanged
        // page.
        QTest::newRow("before either list was clicked") << "" << QStringList{} << ""
                                                        << "";
    }
    // One body covers both cases: a run switches to Data View, and no run leaves the page where it
    // was.
    void opensTheCurrentTableOrTheChosenColumns() {
        QFETCH(QString, table);
        QFETCH(QStringList, fields);
        QFETCH(QString, statement);
        QFETCH(QString, count);
        auto harness = loaded();
        // The disconnect button is clicked before any table is chosen, as in the other tests that
        // click a table.
        harness->ui().CdDisConnect->click();
        if (!table.isEmpty()) {
            harness->clickTable(table);
        }
        if (!fields.isEmpty()) {
            harness->selectFields(fields);
        }
        // The page before the click, which the no-statement row expects to be kept.
        const int tab = harness->ui().SSTab1->currentIndex();
        harness->ui().cdDataview->click();

        // The stored statement and the caption of dg_Main must be the same text.
        QCOMPARE(harness->state().sGridQuery, statement);
        QCOMPARE(harness->ui().dg_MainCaption->statement(), statement);
        QCOMPARE(harness->ui().lblRecCount->text(), count);
        QCOMPARE(harness->ui().SSTab1->currentIndex(), statement.isEmpty() ? tab : kDataViewTab);
        // Nothing here may raise a message box, not even when there is nothing to open.
        QVERIFY(harness->prompts.callsOf(Kind::Message).isEmpty());
        // No name ran as SQL: the table Log is still there.
        QCOMPARE(fixture_->run(QStringLiteral("select count(*) from Log;")).trimmed(),
                 QStringLiteral("0"));
    }

    // A header click sorts the grid by that column, a second click reverses it and a third sorts
    // ascending again.
    void sortsByAHeaderClick() {
        auto harness = loaded();
        Ui::frmMain& ui = harness->ui();
        harness->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&harness->window));
        // Amount holds 10, 9 and 100 as doubles.
        runPane(*harness, QStringLiteral("select Name, Amount from Cust"));
        QHeaderView* header = ui.dg_Main->horizontalHeader();
        // The middle of section 1 in header viewport coordinates, where the mouse click lands.
        const QPoint onAmount(header->sectionViewportPosition(1) + header->sectionSize(1) / 2,
                              header->height() / 2);
        // A second click on the same header reverses the order, a third turns it back.
        const QStringList ascending{"9", "10", "100"};
        const QStringList descending{"100", "10", "9"};
        // Clicks 0 and 2 give ascending order, click 1 descending, and the header's sort indicator
        // follows each time.
        for (int click = 0; click < 3; ++click) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onAmount);
            QCOMPARE(gridColumn(*harness, 1), click == 1 ? descending : ascending);
            QCOMPARE(header->sortIndicatorSection(), 1);
            QCOMPARE(header->sortIndicatorOrder(),
                     click == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
        }
        // Emitting the signal directly sorts by Name. "Ann, bob, Cy" shows a case-insensitive
        // order; by character codes 'C' (67) comes before 'b' (98), which would give Ann, Cy, bob.
        emit header->sectionClicked(0);
        QCOMPARE(gridColumn(*harness, 0), (QStringList{"Ann", "bob", "Cy"}));
        // Section 7 is past the last of the two columns: the order stays as it was and no prompt
        // appears.
        emit header->sectionClicked(7);
        QCOMPARE(gridColumn(*harness, 0), (QStringList{"Ann", "bob", "Cy"}));
        QVERIFY(harness->prompts.calls().isEmpty());
    }

    // Select-all and refresh need a row set: before any run they only report that there is none.
    void selectsEveryRowAndRunsTheGridStatementAgain() {
        auto harness = loaded();
        Ui::frmMain& ui = harness->ui();
        ui.chkSelAll->click();
        QCOMPARE(status(*harness), runner::noRowSetStatus());
        ui.cdRefreshData->click();
        QCOMPARE(status(*harness), runner::noRowSetStatus());

        runPane(*harness, QStringLiteral("select * from Cust"));
        ui.chkSelAll->click();
        // Select-all selects every row of the current row set.
        QCOMPARE(harness->window.resultView().selectedRows(), (QList<int>{0, 1, 2}));
        // The box works as a command, not a toggle: a click that unchecks it still selects every
        // row.
        ui.chkSelAll->click();  // cleared, still selects
        QCOMPARE(harness->window.resultView().selectedRows(), (QList<int>{0, 1, 2}));

        // A row added outside the window shows up only through refresh, which runs the stored
        // statement again and replaces the row set.
        fixture_->run(QStringLiteral("insert into Cust (Name) values ('Dee');"));
        ui.cdRefreshData->click();
        QCOMPARE(ui.lblRecCount->text(), QStringLiteral("4"));
        QCOMPARE(harness->state().rsGrid->rowCount(), 4);
        QCOMPARE(harness->state().sGridQuery, QStringLiteral("select * from Cust"));
    }

    // Switches between the two grids with the option buttons, and a click on a flex cell shows
    // that cell's whole text.
    void switchesGridsAndShowsAFlexCell() {
        auto harness = loaded();
        Ui::frmMain& ui = harness->ui();
        // opFlex starts checked, with FlexMain shown and dg_Main hidden.
        QVERIFY(ui.opFlex->isChecked());
        QVERIFY(!ui.FlexMain->isHidden());
        QVERIFY(ui.dg_Main->isHidden());
        ui.opDG->click();
        QVERIFY(!ui.dg_Main->isHidden());
        QVERIFY(ui.FlexMain->isHidden());
        ui.opFlex->click();
        QVERIFY(!ui.FlexMain->isHidden());
        QVERIFY(ui.dg_Main->isHidden());

        // The flex grid is filled directly, 1 row by 2 columns, leaving cell (0,0) without an
        // item.
        ui.FlexMain->setRowCount(1);
        ui.FlexMain->setColumnCount(2);
        // The text holds a quote, a comma and CR LF, which must come back unchanged.
        const QString line = QStringLiteral("7,\"O'Brien\",\r\nLeeds");
        ui.FlexMain->setItem(0, 1, new QTableWidgetItem(line));
        emit ui.FlexMain->cellClicked(0, 1);
        emit ui.FlexMain->cellClicked(0, 0);
        // The filled cell gives its text under the title " "; the cell with no item gives empty
        // text.
        const auto shown = harness->prompts.callsOf(Kind::ShowText);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).title, QStringLiteral(" "));
        QCOMPARE(shown.at(0).text, line);
        QCOMPARE(shown.at(1).text, QString());
    }

    // Ctrl+F2 on the table list builds a select naming every column, joined by commas without
    // blanks and followed by "From", and runs it as one statement.
    void ctrlF2BuildsAndRunsTheTableSelect() {
        auto harness = loaded();
        harness->ui().CdDisConnect->click();
        harness->clickTable(QStringLiteral("Cust"));
        QTest::keyClick(harness->ui().lsTable, Qt::Key_F2, Qt::ControlModifier);
        QCOMPARE(harness->state().sGridQuery,
                 QStringLiteral("Select ID,Name,City,Amount From Cust"));
        QCOMPARE(harness->ui().lblRecCount->text(), QStringLiteral("3"));
        QCOMPARE(status(*harness), QStringLiteral("1 Statements Successful"));
    }
};

// Registers the class with the suite's test registry so the runner includes it.
TABRIX_TEST_CLASS(TestRunner)
#include "tst_runner.moc"
