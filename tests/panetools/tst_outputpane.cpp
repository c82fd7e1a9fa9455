/*
 * Tests the output pane's enlarge and restore behaviour and its Save and Append buttons through a
 * main window. init builds a fresh WindowHarness for each slot and swaps the pane's file opener
 * for a lambda that records names in opened_, so Append can be checked without opening anything;
 * cleanup destroys the harness. Layout checks go through expectLayout, which reads the pane's
 * expand tag, the CdExpand1 caption and whether dealerTop is hidden. File tests answer the
 * scripted save dialog with paths in a temporary folder and read the bytes back with contentOf.
 */
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include "panetools/outputpane.h"
#include "platform/textpane.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using Kind = test::ScriptedPrompts::Kind;

namespace {

// How the focus leaves the enlarged pane in the restore rows.
enum class Move { IntoAnotherControl, OnTheExpandButton, ToAnotherWindow };

// Returns "<missing>" when the file cannot be opened, so a comparison fails with a readable value
// instead of matching an empty file.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

// The output pane enlarged over the controls above it and restored, and written to files.
class TestOutputPane : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowHarness> harness_;
    // Names passed to the pane's file opener, in call order. init clears it.
    QStringList opened_;
    // Shared by every slot, so each file test writes under its own name.
    QTemporaryDir folder_;

    Ui::frmMain& ui() { return harness_->ui(); }
    panetools::OutputPane& pane() { return harness_->window.outputPane(); }
    platform::TextPane txOut() { return platform::TextPane(ui().txOut); }
    QString file(const QString& name) { return folder_.filePath(name); }

    // Focus and mouse tests need the window shown and active, which the QVERIFY waits for.
    void showWindow() {
        harness_->window.resize(1000, 700);
        harness_->window.show();
        QVERIFY(QTest::qWaitForWindowActive(&harness_->window));
    }

    // Maps the widget's centre into the top-level window's coordinates, which the QWindow-based
    // mouse functions take.
    QPoint centreOf(QWidget* target) {
        return target->mapTo(&harness_->window, target->rect().center());
    }
    // A click as the user makes it: the pointer stays where it was pressed while the window
    // handles what it can between press and release.
    void clickWithTheMouse(QWidget* target) {
        QWindow* window = harness_->window.windowHandle();
        // Pending events are handled first, so a layout change from an earlier step is in place
        // before the position is taken.
        QCoreApplication::processEvents();
        const QPoint at = centreOf(target);
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    }
    void doubleClickWithTheMouse(QWidget* target) {
        QTest::mouseDClick(harness_->window.windowHandle(), Qt::LeftButton, {}, centreOf(target));
    }

    // The tag is empty before any toggle, "E" when enlarged and "N" after a restore. The hidden
    // check is retried because the layout change may land after the click returns.
    void expectLayout(const QString& tag, bool enlarged) {
        QCOMPARE(pane().expandTag(), tag);
        QCOMPARE(ui().CdExpand1->text(), enlarged ? QStringLiteral("-") : QStringLiteral("+"));
        QTRY_COMPARE(ui().dealerTop->isHidden(), enlarged);
    }

private slots:
    void init() {
        harness_ = std::make_unique<test::WindowHarness>();
        opened_.clear();
        pane().setFileOpener([this](const QString& name) { opened_ << name; });
    }
    void cleanup() { harness_.reset(); }

    void enlargesOverTheControlsAboveAndRestores() {
        showWindow();
        expectLayout(QString(), false);
        // The normal height and top, in SSTab1 coordinates, show that the enlarged pane both grows
        // and moves up.
        const int normalHeight = ui().txOut->height();
        const int normalTop = ui().txOut->mapTo(ui().SSTab1, QPoint()).y();

        ui().CdExpand1->click();
        expectLayout(QStringLiteral("E"), true);
        QTRY_VERIFY(ui().txOut->height() > normalHeight);
        QVERIFY(ui().txOut->mapTo(ui().SSTab1, QPoint()).y() < normalTop);

        // A double-click keeps an enlarged pane enlarged.
        doubleClickWithTheMouse(ui().txOut);
        expectLayout(QStringLiteral("E"), true);

        // After a restore the tag is "N", not the empty starting value, and the height returns to
        // exactly the recorded one.
        ui().CdExpand1->click();
        expectLayout(QStringLiteral("N"), false);
        QTRY_COMPARE(ui().txOut->height(), normalHeight);

        // A double-click on a restored pane enlarges it again.
        doubleClickWithTheMouse(ui().txOut);
        expectLayout(QStringLiteral("E"), true);
    }

    void restoresWhenTheFocusGoesToAnotherControl_data() {
        QTest::addColumn<Move>("move");
        QTest::addColumn<bool>("enlarged");
        QTest::newRow("click into another control") << Move::IntoAnotherControl << false;
        // The lost focus restores the pane, the click enlarges it again.
        QTest::newRow("click on the expand button") << Move::OnTheExpandButton << true;
        QTest::newRow("another window comes to the front") << Move::ToAnotherWindow << true;
    }
    void restoresWhenTheFocusGoesToAnotherControl() {
        QFETCH(Move, move);
        QFETCH(bool, enlarged);
        showWindow();
        // The pane holds the focus before it is enlarged, so each row varies only how that focus
        // is lost.
        ui().txOut->setFocus();
        ui().CdExpand1->click();
        expectLayout(QStringLiteral("E"), true);
        QVERIFY(ui().txOut->hasFocus());

        QWidget other;
        switch (move) {
            case Move::IntoAnotherControl:
                clickWithTheMouse(ui().txSelTable);
                QVERIFY(ui().txSelTable->hasFocus());
                break;
            case Move::OnTheExpandButton:
                clickWithTheMouse(ui().CdExpand1);
                break;
            // When another top-level window becomes active, the row expects the pane to stay
            // enlarged, unlike a click into another control of this window.
            case Move::ToAnotherWindow:
                other.show();
                QVERIFY(QTest::qWaitForWindowActive(&other));
                break;
        }
        expectLayout(enlarged ? QStringLiteral("E") : QStringLiteral("N"), enlarged);
    }

    // Its find bar lies within the pane: going there keeps the pane enlarged, going on from
    // there to another control restores it.
    void restoresWhenTheFocusLeavesItsFindBar() {
        showWindow();
        ui().txOut->setFocus();
        ui().CdExpand1->click();
        expectLayout(QStringLiteral("E"), true);
        // Ctrl+F in txOut is expected to put the focus in its txFind child.
        QTest::keyClick(ui().txOut, Qt::Key_F, Qt::ControlModifier);
        auto* find = ui().txOut->findChild<QLineEdit*>(QStringLiteral("txFind"));
        QVERIFY(find->hasFocus());
        expectLayout(QStringLiteral("E"), true);
        clickWithTheMouse(ui().txSelTable);
        QVERIFY(ui().txSelTable->hasFocus());
        expectLayout(QStringLiteral("N"), false);
    }

    // Save writes the text byte for byte with its CR LF breaks, keeps it in the pane and passes
    // nothing to the opener.
    void savesThePaneAsItIs() {
        const QString path = file(QStringLiteral("saved.txt"));
        txOut().setText(QStringLiteral("Select a\r\nfrom b"));
        harness_->prompts.answerSaveFile(path);
        ui().cdsave->click();
        QCOMPARE(contentOf(path), QByteArray("Select a\r\nfrom b"));
        QCOMPARE(txOut().text(), QStringLiteral("Select a\r\nfrom b"));
        QVERIFY(opened_.isEmpty());

        // The one dialog asks for the "*.Txt" default extension and the text and SQL filters, in
        // that order.
        const auto dialogs = harness_->prompts.callsOf(Kind::SaveFile);
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0].file.defaultExtension, QStringLiteral("*.Txt"));
        QCOMPARE(dialogs[0].file.filters, QStringList({"Text (*.txt)", "SQL (*.sql *.Sql *.SQL)"}));
    }

    // Even with an empty pane, Save creates the file, at size zero.
    void savesAnEmptyPaneAsAnEmptyFile() {
        const QString path = file(QStringLiteral("empty.txt"));
        harness_->prompts.answerSaveFile(path);
        ui().cdsave->click();
        QVERIFY(QFile::exists(path));
        QCOMPARE(QFile(path).size(), 0);
    }

    // Each Append writes a CR LF before the text, so a new file starts with a break: "A" then "B"
    // give "\r\nA\r\nB". Each Append also empties the pane and passes the path to the opener.
    void appendsOpensTheFileAndEmptiesThePane() {
        const QString path = file(QStringLiteral("log.txt"));
        for (const QString& text : {QStringLiteral("A"), QStringLiteral("B")}) {
            txOut().setText(text);
            harness_->prompts.answerSaveFile(path);
            ui().cdAppend->click();
            QCOMPARE(txOut().text(), QString());
        }
        QCOMPARE(contentOf(path), QByteArray("\r\nA\r\nB"));
        QCOMPARE(opened_, QStringList({path, path}));
        // The dialog starts on the file chosen last.
        QCOMPARE(harness_->prompts.callsOf(Kind::SaveFile).last().file.fileName, path);
    }

    // Save wrote "X" with no leading break, and Append then adds "\r\nY", giving "X\r\nY".
    void appendsAfterASave() {
        const QString path = file(QStringLiteral("both.txt"));
        txOut().setText(QStringLiteral("X"));
        harness_->prompts.answerSaveFile(path);
        ui().cdsave->click();
        txOut().setText(QStringLiteral("Y"));
        harness_->prompts.answerSaveFile(path);
        ui().cdAppend->click();
        QCOMPARE(contentOf(path), QByteArray("X\r\nY"));
        // Save asks before it replaces a file; Append, which replaces nothing, does not.
        const auto dialogs = harness_->prompts.callsOf(Kind::SaveFile);
        QCOMPARE(dialogs.size(), 2);
        QVERIFY(dialogs[0].file.confirmOverwrite);
        QVERIFY(!dialogs[1].file.confirmOverwrite);
    }

    // Each row: the button, the file the dialog gives ("" cancels, a name in a missing
    // folder cannot be written), and the message shown.
    void keepsThePaneWhenNothingIsWritten_data() {
        QTest::addColumn<bool>("append");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("message");
        QTest::newRow("save cancelled") << false << "" << false;
        QTest::newRow("append cancelled") << true << "" << false;
        QTest::newRow("save into a missing folder") << false << "no folder/a.txt" << true;
        QTest::newRow("append into a missing folder") << true << "no folder/a.txt" << true;
    }
    void keepsThePaneWhenNothingIsWritten() {
        QFETCH(bool, append);
        QFETCH(QString, name);
        QFETCH(bool, message);
        // An empty row name becomes a std::nullopt answer; any other name becomes a path under
        // folder_ inside a folder that does not exist.
        const QString path = name.isEmpty() ? QString() : file(name);
        txOut().setText(QStringLiteral("kept"));
        harness_->prompts.answerSaveFile(path.isEmpty() ? std::nullopt
                                                        : std::optional<QString>(path));
        (append ? ui().cdAppend : ui().cdsave)->click();
        // The pane keeps its text and nothing is opened, whether the dialog was cancelled or the
        // write failed.
        QCOMPARE(txOut().text(), QStringLiteral("kept"));
        QVERIFY(opened_.isEmpty());
        QVERIFY(!QFile::exists(path));
        const auto messages = harness_->prompts.callsOf(Kind::Message);
        QCOMPARE(messages.size(), message ? 1 : 0);
        if (message) {
            // The message quotes the full path and ends with the system text for ENOENT, as
            // strerror gives it in the local encoding, and it is shown with a Critical icon.
            QCOMPARE(messages[0].text, QStringLiteral("The file \"") + path +
                                           QStringLiteral("\" could not be written: ") +
                                           QString::fromLocal8Bit(std::strerror(ENOENT)));
            QCOMPARE(messages[0].icon, platform::MessageIcon::Critical);
        }
    }
};

TABRIX_TEST_CLASS(TestOutputPane)
#include "tst_outputpane.moc"
