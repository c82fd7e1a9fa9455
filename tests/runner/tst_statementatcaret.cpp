/*
 * Checks Ctrl+Enter in the main window's output pane against a fresh SQLite table Log. Each test
 * puts text and a caret into the pane through TextPane, presses the keys while the pane has focus,
 * then reads back what reached Log and the summary in the status bar. Statements are split by "**"
 * lines and by ";", only the one at the caret runs, and a failure moves the caret into its cause.
 */
#include <QTest>

#include "platform/textpane.h"
#include "shell/statuspanels.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using Kind = test::ScriptedPrompts::Kind;

namespace {

// The caret offsets in the tests are counted from this length, so they hold only for single-digit
// rows.
QString insertLog(int n) {
    return QStringLiteral("insert into Log values (%1)").arg(n);  // 26 characters
}

}  // namespace

// Ctrl+Enter in the output pane runs the statement around the caret.
class TestStatementAtCaret : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SqliteFixture> fixture_;
    std::unique_ptr<test::WindowHarness> harness_;

    // Every n in Log joined by commas; the tests expect an empty string when no row went in.
    QString logged() const {
        return fixture_->run(QStringLiteral("select group_concat(n) from Log;")).trimmed();
    }
    QString status() { return harness_->window.statusPanels().panelText(3); }
    void pressControlEnter(Qt::Key key = Qt::Key_Return) {
        harness_->ui().txOut->setFocus();
        // The key click is sent only once the pane really has focus.
        QTRY_VERIFY(harness_->ui().txOut->hasFocus());
        QTest::keyClick(harness_->ui().txOut, key, Qt::ControlModifier);
    }

private slots:
    // Before each test: a new database with an empty Log, and a window on it, shown and active so
    // that focus and keys reach it.
    void init() {
        fixture_ =
            std::make_unique<test::SqliteFixture>(QStringLiteral("create table Log (n integer);"));
        harness_ = test::WindowHarness::loadedOn(fixture_->connectionString());
        harness_->window.show();
        QVERIFY(QTest::qWaitForWindowActive(&harness_->window));
    }
    void cleanup() {
        // The window goes before the database it is connected to.
        harness_.reset();
        fixture_.reset();
    }

    // Three statements, each on its lines and closed by a separator line; and statements ended
    // by ";" between the separators, of which the one at the caret runs.
    void runsOnlyTheStatementAtTheCaret_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("logged");
        const QString sep = QStringLiteral("\r\n**\r\n");
        // The statements fill 0–25, 32–57 and 64–89, the separators fill 26–31, 58–63 and 90–95,
        // and the text ends at 96.
        const QString pieces = insertLog(1) + sep + insertLog(2) + sep + insertLog(3) + sep;
        QTest::newRow("in the first") << pieces << 3 << "1";
        QTest::newRow("at the end of the second") << pieces << 58 << "2";
        // 62 follows the second separator's "**" and still belongs to the statement above it.
        QTest::newRow("right after the second separator") << pieces << 62 << "2";
        QTest::newRow("on the last line") << pieces << 70 << "3";
        QTest::newRow("after the last separator") << pieces << 96 << "3";
        // The statements fill 0–25, 29–54, 57–82 and 89–114; ";" sits at 26 and 55, so 56 lies
        // just past the second one.
        const QString statements = insertLog(1) + QStringLiteral(";\r\n") + insertLog(2) +
                                   QStringLiteral("; ") + insertLog(3) + sep + insertLog(4);
        QTest::newRow("in the first of three ended by semicolons") << statements << 3 << "1";
        QTest::newRow("right after the second's semicolon") << statements << 56 << "2";
        QTest::newRow("in the third, on the same line") << statements << 60 << "3";
        QTest::newRow("after their separator") << statements << 91 << "4";
    }
    void runsOnlyTheStatementAtTheCaret() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, logged);
        platform::TextPane pane(harness_->ui().txOut);
        pane.setText(text);
        pane.setSelStart(caret);
        pressControlEnter();
        QCOMPARE(this->logged(), logged);
        QCOMPARE(status(), QStringLiteral("1 Statements Successful"));
        QCOMPARE(pane.text(), text);
        QCOMPARE(pane.selStart(), caret);
    }

    // Build select appends its statement and selects the whole pane: Ctrl+Enter then runs
    // the statement at the end of the selection, not everything before it.
    void runsTheStatementJustBuilt() {
        platform::TextPane pane(harness_->ui().txOut);
        pane.setText(insertLog(1) + QStringLiteral("\r\n**"));
        pane.append(QStringLiteral("\r\n") + insertLog(2));
        // The pane now holds 58 characters; the selection ends in the second statement, so only
        // that statement runs.
        pane.select(0, pane.length());
        pressControlEnter(Qt::Key_Enter);
        QCOMPARE(logged(), QStringLiteral("2"));
    }

    void stopsAtAFailureWithTheCaretAtItsCause() {
        platform::TextPane pane(harness_->ui().txOut);
        pane.setText(insertLog(1) + QStringLiteral("**select * from Missing**") + insertLog(2));
        pane.setSelStart(30);
        pressControlEnter();
        QCOMPARE(status(), QStringLiteral("0 Statements Successful select * from Missing"));
        // 42 is the start of "Missing": 28 plus the 14 characters of "select * from ". The error
        // mark spans the whole failing statement, 21 characters from 28.
        QCOMPARE(pane.selStart(), 42);
        QCOMPARE(pane.errorMark(), std::make_pair(qsizetype{28}, qsizetype{21}));
        QCOMPARE(harness_->prompts.callsOf(Kind::Message).size(), 1);
        QCOMPARE(logged(), QString());
    }

    void runsNothingInAPaneOfBlanks() {
        platform::TextPane(harness_->ui().txOut).setText(QStringLiteral(" \r\n**\r\n"));
        pressControlEnter();
        QCOMPARE(status(), QStringLiteral("0 Statements Successful"));
        QVERIFY(harness_->prompts.callsOf(Kind::Message).isEmpty());
    }

    // Elsewhere in the window the keys do what they did.
    void leavesOtherControlsAlone() {
        platform::TextPane(harness_->ui().txOut).setText(insertLog(1));
        harness_->ui().TxPrefix->setFocus();
        QTest::keyClick(harness_->ui().TxPrefix, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(logged(), QString());
    }
};

TABRIX_TEST_CLASS(TestStatementAtCaret)
#include "tst_statementatcaret.moc"
