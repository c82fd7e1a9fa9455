/*
 * Drives the main window's edit toolbar through a window harness. It checks that Cut, Copy, Paste,
 * Clear and SelAll act on whichever control holds the focus, and that the focus stays there
 * afterwards. Each test starts from init, which shows a fresh window, waits until it is active and
 * fills the table list with two entries, the second one current; cleanup drops the window so
 * nothing carries over. Text controls are set and read through platform::TextPane, list contents
 * are compared as entries joined by '|', and the clipboard is set before each command so any
 * change to it shows. Further tests cover the list's pop-up menu, the text boxes' own Ctrl
 * shortcuts and Exit remembering the connection.
 */
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include "platform/textpane.h"
#include "shell/recentconnection.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;

namespace {

// Turns CRLF into LF everywhere except on Windows, where the text is returned as given. This
// builds the expected clipboard text for copying a multi-line box: off Windows "Select a\r\nfrom
// b" is expected back as "Select a\nfrom b".
QString platformLines(QString text) {
#ifndef Q_OS_WIN
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    return text;
}

// Reads the clipboard as plain text, the form in which every expected clipboard value is compared.
QString clipboard() {
    return QGuiApplication::clipboard()->text();
}

}  // namespace

// The edit toolbar acting on the control that has the focus, the table list's pop-up menu,
// and the text boxes' own shortcuts.
class TestEditToolbar : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowHarness> harness_;

    // Valid only between init and cleanup, since harness_ is empty outside them.
    Ui::frmMain& ui() { return harness_->ui(); }

    // Presses a toolbar button with the mouse, as the user does.
    void press(const QString& key) {
        // Looks on the toolbar first and then anywhere in the window, so a key may name a toolbar
        // action or another action of the window.
        QAction* button = ui().tbEdit->findChild<QAction*>(key);
        if (button == nullptr) {
            button = harness_->window.findChild<QAction*>(key);
        }
        // A failed QVERIFY2 returns from press only. The test is marked as failed, but the caller
        // still goes on to its own checks.
        QVERIFY2(button != nullptr, qPrintable(key));
        // A real mouse click on the button the toolbar made for the action, rather than trigger().
        // This is why the tests can check where the focus ends up after a click.
        QTest::mouseClick(ui().tbEdit->widgetForAction(button), Qt::LeftButton);
    }

    // Finds a widget by object name anywhere in the window and returns null if there is none;
    // actsOnTheActiveControl verifies the result.
    QWidget* control(const QString& name) { return harness_->window.findChild<QWidget*>(name); }

private slots:
    // Runs before every test function and every data row, so each row gets a new window. Waiting
    // for activation lets the focus checks rely on setFocus taking effect.
    void init() {
        harness_ = std::make_unique<test::WindowHarness>();
        harness_->window.show();
        QVERIFY(QTest::qWaitForWindowActive(&harness_->window));
        ui().lsTable->addItems({QStringLiteral("Cust"), QStringLiteral("Orders")});
        // Makes row 1, "Orders", current; this is the entry the list rows expect Copy to take.
        ui().lsTable->setCurrentRow(1);
    }
    void cleanup() { harness_.reset(); }

    // Each row: the command, the control with the focus, its text and selection (start and
    // length; -1 leaves the caret at the end), the clipboard before; then the clipboard and
    // the control's text afterwards (a list's entries joined by "|").
    void actsOnTheActiveControl_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("textAfter");

        const QString select = QStringLiteral("Select a from b");
        // Start 9 and length 4 in "Select a from b" cover characters 9 to 12, which are "from".
        // The text itself is left unchanged.
        QTest::newRow("copy a selected word") << "Copy"
                                              << "txOut" << select << 9 << 4 << "x"
                                              << "from" << select;
        // A zero-length selection at 3 counts as no selection, so the whole two-line text is
        // expected on the clipboard, with its line ends as platformLines gives them.
        QTest::newRow("copy the whole text when nothing is selected")
            << "Copy"
            << "txOut"
            << "Select a\r\nfrom b" << 3 << 0 << "x" << platformLines("Select a\r\nfrom b")
            << "Select a\r\nfrom b";
        // Selection 0,4 of "Customers" is "Cust"; copying leaves the one-line box's text as it
        // was.
        QTest::newRow("copy from a one-line box") << "Copy"
                                                  << "txSelTable"
                                                  << "Customers" << 0 << 4 << "x"
                                                  << "Cust"
                                                  << "Customers";
        // A list gets no TextPane, so the text and selection columns are ignored; Copy takes the
        // current row's entry.
        QTest::newRow("copy the current table") << "Copy"
                                                << "lsTable"
                                                << "" << 0 << 0 << "x"
                                                << "Orders"
                                                << "Cust|Orders";
        // With the focus on a button, Copy is expected to leave an empty clipboard, not the "x"
        // that was there before.
        QTest::newRow("copy on a button empties the clipboard") << "Copy"
                                                                << "cdExecQry"
                                                                << "" << 0 << 0 << "x"
                                                                << ""
                                                                << "";
        // Length 5 from 9 takes "from ", leaving "Select a " followed by "b", which is "Select a
        // b".
        QTest::newRow("cut the selection") << "Cut"
                                           << "txOut" << select << 9 << 5 << "x"
                                           << "from "
                                           << "Select a b";
        // With nothing selected, Cut moves the whole text to the clipboard and leaves the box
        // empty.
        QTest::newRow("cut everything when nothing is selected")
            << "Cut"
            << "txOut" << select << 0 << 0 << "x" << select << "";
        QTest::newRow("cut in a list only empties the clipboard") << "Cut"
                                                                  << "lsTable"
                                                                  << "" << 0 << 0 << "x"
                                                                  << ""
                                                                  << "Cust|Orders";
        // The caret is at 0 with nothing selected, yet the pasted "abc" is expected after "xyz",
        // not before it.
        QTest::newRow("paste goes to the end, not to the caret") << "Paste"
                                                                 << "txOut"
                                                                 << "xyz" << 0 << 0 << "abc"
                                                                 << "abc"
                                                                 << "xyzabc";
        // The first three characters are selected, but Paste appends instead of replacing them.
        // Ctrl+V in keepsTheShortcutsOfTextBoxes replaces instead.
        QTest::newRow("paste leaves the selection in place") << "Paste"
                                                             << "txSelTable"
                                                             << "xyz" << 0 << 3 << "abc"
                                                             << "abc"
                                                             << "xyzabc";
        // The clipboard's LF line ends arrive in txOut as CRLF, while the clipboard keeps its LF
        // form.
        QTest::newRow("pasted lines become the pane's lines") << "Paste"
                                                              << "txOut"
                                                              << "x" << 0 << 0 << "\na\nb"
                                                              << "\na\nb"
                                                              << "x\r\na\r\nb";
        QTest::newRow("paste into a list does nothing") << "Paste"
                                                        << "lsTable"
                                                        << "" << 0 << 0 << "abc"
                                                        << "abc"
                                                        << "Cust|Orders";
        // Clear empties the whole text whatever is selected, here 1,1, and leaves the clipboard's
        // "keep" alone.
        QTest::newRow("clear a text box, not the clipboard") << "Clear"
                                                             << "txOut"
                                                             << "abc" << 1 << 1 << "keep"
                                                             << "keep"
                                                             << "";
        QTest::newRow("clear in a list changes nothing") << "Clear"
                                                         << "lsTable"
                                                         << "" << 0 << 0 << "keep"
                                                         << "keep"
                                                         << "Cust|Orders";
    }
    void actsOnTheActiveControl() {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, textAfter);
        QWidget* target = control(name);
        QVERIFY(target != nullptr);
        // Expected to hold a pane for the text-box rows and to be empty for the list and button
        // rows. Only the text-box rows have their text and selection applied.
        std::optional<platform::TextPane> box = platform::TextPane::of(target);
        if (box) {
            box->setText(text);
            box->select(selStart, selLength);
        }
        // The focus is set after the box is filled, so the command finds this control active.
        target->setFocus();
        // The clipboard is set last, so the expected clipboard value depends only on the command.
        QGuiApplication::clipboard()->setText(before);

        press(key);
        // A toolbar click must not take the focus from the control; otherwise later commands would
        // act on another one.
        QCOMPARE(harness_->window.focusWidget(), target);
        QCOMPARE(clipboard(), after);
        if (box) {
            QCOMPARE(box->text(), textAfter);
        } else if (auto* list = qobject_cast<QListWidget*>(target)) {
            QStringList entries;
            for (int row = 0; row < list->count(); ++row) {
                entries << list->item(row)->text();
            }
            QCOMPARE(entries.join(QLatin1Char('|')), textAfter);
        }
    }

    // The caret starts at 2 inside "ab\r\ncd". SelAll must select from 0 with length 6, which
    // counts the CR and the LF as two characters.
    void selectsAllTheText() {
        platform::TextPane pane(ui().txOut);
        pane.setText(QStringLiteral("ab\r\ncd"));
        pane.setSelStart(2);
        ui().txOut->setFocus();
        press(QStringLiteral("SelAll"));
        QCOMPARE(pane.selStart(), 0);
        QCOMPARE(pane.selLength(), 6);
        QCOMPARE(pane.selText(), QStringLiteral("ab\r\ncd"));
    }

    void popsUpTheEditMenuWithOnlyCopy() {
        QListWidget* list = ui().lsTable;
        list->setFocus();
        const QPoint at = list->visualItemRect(list->item(1)).center();
        // A mouse-reason context-menu event at the centre of row 1, sent to the viewport as a
        // right-click would arrive.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list->viewport(), &event);
        // QTRY polls, with events processed, until the menu is visible.
        QTRY_VERIFY(ui().mnuEdit->isVisible());
        // Over a list only Copy is enabled; Cut, Paste and SelAll are disabled.
        QVERIFY(ui().mnucopy->isEnabled());
        QVERIFY(!ui().mnuCut->isEnabled());
        QVERIFY(!ui().mnuPaste->isEnabled());
        QVERIFY(!ui().mnuSelAll->isEnabled());
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        ui().mnucopy->trigger();
        QCOMPARE(clipboard(), QStringLiteral("Orders"));
        // Cut is expected to stay disabled after the menu closes.
        ui().mnuEdit->close();
        QVERIFY(!ui().mnuCut->isEnabled());
    }

    // The menu's Copy only knows list boxes.
    void copiesNothingFromTheMenuOutsideAList() {
        // The temporary pane is used only to put text into txOut.
        platform::TextPane(ui().txOut).setText(QStringLiteral("text"));
        ui().txOut->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        // Triggered while a text box has the focus, the menu's Copy leaves the clipboard's "x" in
        // place.
        ui().mnucopy->trigger();
        QCOMPARE(clipboard(), QStringLiteral("x"));
    }

    void keepsTheShortcutsOfTextBoxes_data() {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("textAfter");
        // The box holds "wxyz" with "xy" selected (1,2). Ctrl+C copies it, Ctrl+X removes it and
        // leaves "wz", and Ctrl+V puts the clipboard's "abc" in its place.
        QTest::newRow("Ctrl+C copies the selection") << int(Qt::Key_C) << "xy"
                                                     << "wxyz";
        QTest::newRow("Ctrl+X cuts it") << int(Qt::Key_X) << "xy"
                                        << "wz";
        QTest::newRow("Ctrl+V replaces it") << int(Qt::Key_V) << "abc"
                                            << "wabcz";
    }
    void keepsTheShortcutsOfTextBoxes() {
        QFETCH(int, keyCode);
        QFETCH(QString, after);
        QFETCH(QString, textAfter);
        platform::TextPane pane(ui().txOut);
        pane.setText(QStringLiteral("wxyz"));
        pane.select(1, 2);
        ui().txOut->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
        // The key goes straight to txOut, so these are the box's own shortcuts and not the
        // toolbar's Paste, which appends.
        QTest::keyClick(ui().txOut, Qt::Key(keyCode), Qt::ControlModifier);
        QCOMPARE(clipboard(), after);
        QCOMPARE(pane.text(), textAfter);
    }

    void exitClosesTheWindowAndRemembersTheConnection() {
        test::SqliteFixture fixture(QStringLiteral("create table Cust (ID integer);"));
        // Clears the remembered connection first, so the final check can only pass if Exit stores
        // this fixture's string.
        shell::rememberConnection(QString());
        // Replaces init's harness with one loaded on a one-table SQLite database; the assignment
        // destroys the old window.
        harness_ = test::WindowHarness::loadedOn(fixture.connectionString());
        harness_->window.show();
        QVERIFY(QTest::qWaitForWindowActive(&harness_->window));
        // Waits until the table list shows Cust before pressing Exit.
        QTRY_COMPARE(harness_->tableNames(), QStringList{"Cust"});
        press(QStringLiteral("Exit"));
        QVERIFY(!harness_->window.isVisible());
        QCOMPARE(shell::readRecentConnection(), fixture.connectionString());
    }
};

TABRIX_TEST_CLASS(TestEditToolbar)
#include "tst_edittoolbar.moc"
