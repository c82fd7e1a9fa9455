/*
 * Drives the chosen-column list of the main window through its buttons, a double-click and keys,
 * with scripted answers for the input prompts, and checks the entries and selection left behind.
 * act performs one step; editsTheList replays a row's steps on a list of A, B and C and compares
 * the result with chosenColumns(). Answers must be queued before the step that asks for them, and
 * allAnswered checks that each one was used. asksWithTheRightWords checks the prompt texts
 * themselves.
 */
#include <QKeyEvent>
#include <QListWidget>
#include <QTest>

#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using Kind = test::ScriptedPrompts::Kind;

// Editing the chosen-column list by hand.
class TestColumnList : public QObject {
    Q_OBJECT

    enum Action {
        Add,
        AddEmpty,
        Remove,
        Up,
        Down,
        Rename,
        RenameCancelled,
        TypeLetter,
        Erase,
        Enter,
        Escape,
        Tab
    };

    // Steps that open an input prompt queue their answer first, so the answer is there when the
    // click or the signal handler asks.
    static void act(test::WindowHarness& harness, Action action) {
        Ui::frmMain& ui = harness.ui();
        switch (action) {
            case Add:
                harness.prompts.answerInput(QStringLiteral("A"));
                ui.cdAddtoList->click();
                break;
            case AddEmpty:
                // An empty answer is still an answer: it is used up and adds nothing.
                harness.prompts.answerInput(QString());
                ui.cdAddtoList->click();
                break;
            case Remove:
                ui.cdListRemovwe->click();
                break;
            case Up:
                ui.cdlistUp->click();
                break;
            case Down:
                ui.cdListDown->click();
                break;
            case Rename:
                harness.prompts.answerInput(QStringLiteral("Renamed"));
                // Emitting itemDoubleClicked reaches the rename handler for the current item
                // without a mouse.
                emit ui.lsSelFlds->itemDoubleClicked(ui.lsSelFlds->currentItem());
                break;
            case RenameCancelled:
                // std::nullopt answers the prompt as if it had been cancelled.
                harness.prompts.answerInput(std::nullopt);
                emit ui.lsSelFlds->itemDoubleClicked(ui.lsSelFlds->currentItem());
                break;
            case TypeLetter:
                QTest::keyClick(ui.lsSelFlds, Qt::Key_X);
                break;
            case Erase:
                QTest::keyClick(ui.lsSelFlds, Qt::Key_Backspace);
                break;
            case Enter:
                QTest::keyClick(ui.lsSelFlds, Qt::Key_Return);
                break;
            case Escape:
                QTest::keyClick(ui.lsSelFlds, Qt::Key_Escape);
                break;
            case Tab:
                QTest::keyClick(ui.lsSelFlds, Qt::Key_Tab);
                // Tab, Shift+Backtab and Ctrl+C go to the list in turn, and the row expects none
                // of them to change the entry.
                QTest::keyClick(ui.lsSelFlds, Qt::Key_Backtab, Qt::ShiftModifier);
                {
                    // Sent as an event with a control character as its text, so the list sees both
                    // the key and the text that a real Ctrl+C carries.
                    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier,
                                   QStringLiteral("\x03"));
                    QApplication::sendEvent(ui.lsSelFlds, &copy);
                }
                break;
        }
    }

private slots:
    void editsTheList_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<int>>("actions");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("selectedAfter");
        // Each added entry goes to the end, whatever is selected, and the same name may be added
        // twice; the selection stays on row 0.
        QTest::newRow("add at the end, twice the same")
            << 0 << QList<int>{Add, Add} << QStringList{"A", "B", "C", "A", "A"} << 0;
        QTest::newRow("empty answer adds nothing")
            << -1 << QList<int>{AddEmpty} << QStringList{"A", "B", "C"} << -1;
        // Removing an entry also clears the selection.
        QTest::newRow("remove") << 1 << QList<int>{Remove} << QStringList{"A", "C"} << -1;
        QTest::newRow("remove without a selection")
            << -1 << QList<int>{Remove} << QStringList{"A", "B", "C"} << -1;
        // Moving past either end changes nothing and keeps the selection.
        QTest::newRow("up on the first") << 0 << QList<int>{Up} << QStringList{"A", "B", "C"} << 0;
        QTest::newRow("down on the last")
            << 2 << QList<int>{Down} << QStringList{"A", "B", "C"} << 2;
        QTest::newRow("down without a selection")
            << -1 << QList<int>{Down} << QStringList{"A", "B", "C"} << -1;
        QTest::newRow("up then down")
            << 1 << QList<int>{Up, Down} << QStringList{"A", "B", "C"} << 1;
        // Down swaps the entry with the next one, and the selection follows it.
        QTest::newRow("down") << 0 << QList<int>{Down} << QStringList{"B", "A", "C"} << 1;
        QTest::newRow("rename") << 1 << QList<int>{Rename} << QStringList{"A", "Renamed", "C"} << 1;
        // Cancelling a rename empties the entry rather than keeping its old name.
        QTest::newRow("cancelled rename empties")
            << 1 << QList<int>{RenameCancelled} << QStringList{"A", "", "C"} << 1;
        // Backspace after typing leaves C empty, not just C again.
        QTest::newRow("type then erase")
            << 2 << QList<int>{TypeLetter, Erase} << QStringList{"A", "B", ""} << 2;
        QTest::newRow("type a letter")
            << 0 << QList<int>{TypeLetter} << QStringList{"Ax", "B", "C"} << 0;
        // Enter and Escape are typed into the entry as characters instead of acting as keys.
        QTest::newRow("Enter appends character 13")
            << 1 << QList<int>{Enter} << QStringList{"A", "B\r", "C"} << 1;
        QTest::newRow("Escape appends character 27")
            << 1 << QList<int>{Escape} << QStringList{"A", "B\x1b", "C"} << 1;
        QTest::newRow("Tab and control keys type nothing")
            << 1 << QList<int>{Tab} << QStringList{"A", "B", "C"} << 1;
        // With no selection, typing changes no entry.
        QTest::newRow("typing without a selection")
            << -1 << QList<int>{TypeLetter} << QStringList{"A", "B", "C"} << -1;
    }
    // Fills the list with A, B and C, selects the given row (-1 leaves none), replays the actions,
    // then checks the entries and the selected row. For example, selecting 0 and pressing Down
    // gives B, A, C with row 1 selected.
    void editsTheList() {
        QFETCH(int, selected);
        // Actions travel as ints in the data table and are cast back to Action.
        QFETCH(QList<int>, actions);
        QFETCH(QStringList, entries);
        QFETCH(int, selectedAfter);
        test::WindowHarness harness;
        QListWidget* list = harness.ui().lsSelFlds;
        list->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        if (selected >= 0) {
            list->setCurrentRow(selected, QItemSelectionModel::ClearAndSelect);
        }
        for (const int action : actions) {
            act(harness, static_cast<Action>(action));
        }
        QCOMPARE(harness.chosenColumns(), entries);
        const auto chosen = list->selectedItems();
        // No selected item compares as -1, as in the data rows.
        QCOMPARE(chosen.isEmpty() ? -1 : list->row(chosen.first()), selectedAfter);
        // Each queued answer must have been used, so an Add that never prompted would fail here.
        QVERIFY(harness.prompts.allAnswered());
    }

    // Rename puts the current name both in the title, appended without a space, and in the default
    // text; Add asks for a name under a title of its own.
    void asksWithTheRightWords() {
        test::WindowHarness harness;
        harness.ui().lsSelFlds->addItem(QStringLiteral("Cust_Name"));
        harness.ui().lsSelFlds->setCurrentRow(0);
        act(harness, Rename);
        act(harness, Add);
        const auto asked = harness.prompts.callsOf(Kind::Input);
        QCOMPARE(asked.at(0).text, QStringLiteral("Enter new name"));
        QCOMPARE(asked.at(0).title, QStringLiteral("Re nameCust_Name"));
        QCOMPARE(asked.at(0).defaultText, QStringLiteral("Cust_Name"));
        QCOMPARE(asked.at(1).text, QStringLiteral("Enter the Name"));
        QCOMPARE(asked.at(1).title, QStringLiteral("New Column"));
    }
};

TABRIX_TEST_CLASS(TestColumnList)
#include "tst_columnlist.moc"
