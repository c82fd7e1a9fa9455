/*
 * Tests that drive the main window through a harness on one SQLite fixture, press its builder
 * buttons and keys, and compare the output pane's text and selection. `fixture_` is made once in
 * `initTestCase` and shared by every slot, while each slot loads its own harness. Most slots start
 * from `onCust`, which clicks `CdDisConnect` and then makes Cust the current table. Two slots also
 * run the written statement on `cnMain` to check that it parses and reads the right values.
 */
#include <QListWidget>
#include <QTest>

#include "browser/paneops.h"
#include "platform/codeeditor.h"
#include "platform/textpane.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using platform::TextPane;

// Statements and name lists written into the output pane.
class TestStatementBuilders : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SqliteFixture> fixture_;

    // A fresh harness per call, so no slot sees another's pane text, selection or undo history.
    std::unique_ptr<test::WindowHarness> onCust() {
        auto harness = test::WindowHarness::loadedOn(fixture_->connectionString());
        harness->ui().CdDisConnect->click();
        harness->clickTable(QStringLiteral("Cust"));
        return harness;
    }

private slots:
    // Runs once before every other slot. "Order Details" and "Unit Price" contain blanks, so the
    // quoting slots need them; each table holds one row, which the executed statements read back.
    void initTestCase() {
        fixture_ = std::make_unique<test::SqliteFixture>(
            QStringLiteral("create table Cust (ID integer, Name varchar(20), City varchar(20));"
                           "insert into Cust values (1, 'Ann', 'Leeds');"
                           "create table \"Order Details\" (Line integer, \"Unit Price\" double);"
                           "insert into \"Order Details\" values (1, 2.5);"));
    }

    // The line is trimmed, then appended after a CRLF, and only the new text is selected: "old" is
    // 3 characters plus 2 for CRLF, so the selection starts at 5.
    void appendsAndSelectsTheLine() {
        platform::CodeEditor edit;
        TextPane pane(&edit);
        pane.setText(QStringLiteral("old"));
        browser::AddTxoutLine(pane, QStringLiteral("  abc  "));
        QCOMPARE(pane.text(), QStringLiteral("old\r\nabc"));
        QCOMPARE(pane.selText(), QStringLiteral("abc"));
        QCOMPARE(pane.selStart(), 5);

        // With the third argument true the selection also covers the leading CRLF: 2 characters
        // for the break plus 1 for "x" gives a length of 3.
        TextPane empty(new platform::CodeEditor(&edit));
        browser::AddTxoutLine(empty, QStringLiteral("x"), true);
        QCOMPARE(empty.text(), QStringLiteral("\r\nx"));
        QCOMPARE(empty.selLength(), 3);
    }

    // Each row inserts "T" at `start`. The selection is kept rather than replaced: in "before a
    // selection", "T" goes in at 1 and the caret lands just after it, at 2. With `pad`, blanks
    // surround the insert, so " T " at 0 leaves the caret at 3. CRLF counts as two positions, so 4
    // is the start of "cd".
    void insertsAtTheCaret_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("pad");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");
        QTest::newRow("padded at the start") << "xyz" << 0 << 0 << true << " T xyz" << 3;
        QTest::newRow("in a word, no blanks") << "abcd" << 2 << 0 << false << "abTcd" << 3;
        QTest::newRow("before a selection") << "abcd" << 1 << 2 << false << "aTbcd" << 2;
        QTest::newRow("after a line break") << "ab\r\ncd" << 4 << 0 << false << "ab\r\nTcd" << 5;
    }
    void insertsAtTheCaret() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(bool, pad);
        QFETCH(QString, result);
        QFETCH(int, caret);
        platform::CodeEditor edit;
        TextPane pane(&edit);
        pane.setText(text);
        pane.select(start, length);
        browser::insertInTextbox(pane, QStringLiteral("T"), pad);
        QCOMPARE(pane.text(), result);
        QCOMPARE(pane.selStart(), caret);
        QCOMPARE(pane.selLength(), 0);
    }

    // The signal is emitted directly with the current item, which `onCust` set to Cust. Caret 6
    // splits "select|from", and the name goes in with no blanks.
    void insertsTheDoubleClickedTableInAWord() {
        auto harness = onCust();
        TextPane pane(harness->ui().txOut);
        pane.setText(QStringLiteral("selectfrom"));
        pane.setSelStart(6);
        emit harness->ui().lsTable->itemDoubleClicked(harness->ui().lsTable->currentItem());
        QCOMPARE(pane.text(), QStringLiteral("selectCustfrom"));
    }

    // The table select names the columns in declaration order, joined by commas with no blanks.
    void writesTheTableSelect() {
        auto harness = onCust();
        TextPane pane(harness->ui().txOut);
        pane.setText(QStringLiteral("before"));
        harness->ui().cdBldSel_Table->click();
        QCOMPARE(pane.text(), QStringLiteral("before\r\nSelect ID,Name,City From Cust"));
        QCOMPARE(pane.selText(), QStringLiteral("Select ID,Name,City From Cust"));
    }

    // Ctrl+Z takes back the Select that F2 wrote, then the user's own typing before it, and
    // Ctrl+Y brings them back in that order.
    void undoesTheInsertedSelectFirst() {
        auto harness = onCust();
        platform::CodeEditor* txOut = harness->ui().txOut;
        TextPane pane(txOut);
        pane.setText(QStringLiteral("-- mine"));
        pane.setSelStart(2);
        QTest::keyClicks(txOut, QStringLiteral(" one"));
        QTest::keyClicks(txOut, QStringLiteral(" two"));
        // F2 writes the same table select as `cdBldSel_Table`, appended on a new line.
        QTest::keyClick(txOut, Qt::Key_F2);
        const QString written = QStringLiteral("\r\nSelect ID,Name,City From Cust");
        QCOMPARE(pane.text(), QStringLiteral("-- one two mine") + written);
        // One Ctrl+Z removes the whole written Select in a single step, leaving the typed text
        // intact.
        QTest::keyClick(txOut, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(pane.text(), QStringLiteral("-- one two mine"));
        // The next undo must then take back some of the user's typing.
        txOut->undo();
        QVERIFY(pane.text() != QStringLiteral("-- one two mine"));
        // Unwinds to the `setText` baseline; "-- mine" itself is not undone.
        while (txOut->isUndoAvailable()) {
            txOut->undo();
        }
        QCOMPARE(pane.text(), QStringLiteral("-- mine"));
        // Redoing until nothing remains has to restore the typing and then the Select.
        while (txOut->isRedoAvailable()) {
            QTest::keyClick(txOut, Qt::Key_Y, Qt::ControlModifier);
        }
        QCOMPARE(pane.text(), QStringLiteral("-- one two mine") + written);
    }

    // The quoted statement is executed to prove it parses; column 1 of the row is "Unit Price",
    // which holds 2.5.
    void writesARunnableSelectOfAQuotedTable() {
        auto harness = onCust();
        harness->clickTable(QStringLiteral("Order Details"));
        harness->ui().cdBldSel_Table->click();
        const QString statement = TextPane(harness->ui().txOut).selText();
        QCOMPARE(statement, QStringLiteral("Select Line,\"Unit Price\" From \"Order Details\""));
        const db::Result result = harness->state().cnMain->execute(statement);
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QCOMPARE(result.rows->value(0, 1), QVariant(2.5));
    }

    // No statement is sent without a table to select from: the status bar says why.
    void reportsATableSelectWithoutATable() {
        // No `clickTable` call here, so no table is current when the button is pressed.
        auto harness = test::WindowHarness::loadedOn(fixture_->connectionString());
        harness->ui().CdDisConnect->click();
        harness->ui().cdBldSel_Table->click();
        QVERIFY(harness->prompts.calls().isEmpty());
        QVERIFY(harness->window.statusMessage().startsWith(QStringLiteral("No table is chosen")));
        QVERIFY(TextPane(harness->ui().txOut).text().isEmpty());
    }

    // This builder separates columns with ", " and writes a lowercase "from", unlike the table
    // select. It then selects the whole pane, not just the new line.
    void buildsTheSelectOfTheChosenColumns() {
        auto harness = onCust();
        harness->selectFields({QStringLiteral("ID"), QStringLiteral("Name")});
        TextPane pane(harness->ui().txOut);
        pane.setText(QStringLiteral("x"));
        harness->ui().cdBldSel_Fields->click();
        QCOMPARE(pane.text(), QStringLiteral("x\r\nSelect ID, Name from Cust"));
        QCOMPARE(pane.selStart(), 0);
        QCOMPARE(pane.selLength(), pane.length());
    }

    // Without a current table there is no name to quote.
    void buildsTheSelectOfColumnsWithoutATable() {
        // The field list is filled directly, so the statement ends at "from" with no table name
        // after it.
        auto harness = test::WindowHarness::loadedOn(fixture_->connectionString());
        harness->ui().CdDisConnect->click();
        harness->ui().lsSelFlds->addItem(QStringLiteral("ID"));
        TextPane pane(harness->ui().txOut);
        harness->ui().cdBldSel_Fields->click();
        QCOMPARE(pane.text(), QStringLiteral("\r\nSelect ID from"));
    }

    // Entries that are columns of the table are quoted where they need it; an expression
    // the user typed into the list stays as typed.
    void quotesChosenColumnsThatNeedIt() {
        // Column 2 is the typed expression Line * 2; SQLite returns the integer 2 as `qint64`.
        auto harness = onCust();
        harness->clickTable(QStringLiteral("Order Details"));
        harness->selectFields({QStringLiteral("Line"), QStringLiteral("Unit Price")});
        harness->ui().lsSelFlds->addItem(QStringLiteral("Line * 2 as \"Twice\""));
        TextPane pane(harness->ui().txOut);
        harness->ui().cdBldSel_Fields->click();
        const QString statement = pane.text().trimmed();
        QCOMPARE(statement, QStringLiteral("Select Line, \"Unit Price\", Line * 2 as \"Twice\" "
                                           "from \"Order Details\""));
        const db::Result result = harness->state().cnMain->execute(statement);
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QCOMPARE(result.rows->value(0, 1), QVariant(2.5));
        QCOMPARE(result.rows->value(0, 2), QVariant(qint64(2)));
    }

    // With no table selected, `cdListTabName` writes nothing but still moves focus to `txOut`.
    // Field names go one per line after a leading CRLF, and that CRLF is left out of the
    // selection. With every table selected, only the last name ends up selected.
    void listsNames() {
        auto harness = onCust();
        TextPane pane(harness->ui().txOut);
        harness->ui().lsTable->clearSelection();
        harness->ui().cdListTabName->click();
        QVERIFY(pane.text().isEmpty());
        QCOMPARE(harness->window.focusWidget(), harness->ui().txOut);

        harness->selectFields({QStringLiteral("ID"), QStringLiteral("City")});
        harness->ui().cdListFldName->click();
        QCOMPARE(pane.text(), QStringLiteral("\r\nID\r\nCity"));
        QCOMPARE(pane.selText(), QStringLiteral("ID\r\nCity"));

        harness->ui().lsTable->selectAll();
        pane.setText(QString());
        harness->ui().cdListTabName->click();
        QCOMPARE(pane.text(), QStringLiteral("\r\nCust\r\nOrder Details"));
        QCOMPARE(pane.selText(), QStringLiteral("Order Details"));
    }

    // With no chosen columns, the button empties `txSource` and switches `SSTab1` to index 1. With
    // chosen columns, their names are joined by CRLF with no leading break.
    void copiesTheChosenColumnsToTheCodeManager() {
        auto harness = onCust();
        TextPane source(harness->ui().txSource);
        source.setText(QStringLiteral("old"));
        harness->ui().cd2Codemgr->click();
        QVERIFY(source.text().isEmpty());
        QCOMPARE(harness->ui().SSTab1->currentIndex(), 1);
        harness->selectFields({QStringLiteral("ID"), QStringLiteral("City")});
        harness->ui().cd2Codemgr->click();
        QCOMPARE(source.text(), QStringLiteral("ID\r\nCity"));
    }
};

TABRIX_TEST_CLASS(TestStatementBuilders)
#include "tst_statementbuilders.moc"
