/*
 * Checks TextPane, which gives a CodeEditor and a QLineEdit one interface for text, caret and
 * selection. Each test builds an editor, wraps it in a pane, sets text through the pane and reads
 * back text, positions or the selection. Positions count QString's 16-bit units, with CR and LF
 * one each. Lone breaks read back as CR LF, and a selection starting inside a CR LF starts at its
 * CR. Program edits through the pane become undo steps in the editor's own history, and setText
 * clears that history.
 */
#include <QLineEdit>
#include <QTest>

#include "platform/codeeditor.h"
#include "platform/textpane.h"
#include "support/testregistry.h"

using tabrix::platform::CodeEditor;
using tabrix::platform::TextPane;

class TestTextPane : public QObject {
    Q_OBJECT

private slots:
    void keepsCrLfText() {
        CodeEditor edit;
        TextPane pane(&edit);
        pane.setText(QStringLiteral("\r\nab\r\n\r\ncd"));
        QCOMPARE(pane.text(), QStringLiteral("\r\nab\r\n\r\ncd"));
        // Five pieces of two units each make a length of 10.
        QCOMPARE(pane.length(), 10);
        // The editor holds one line a line break.
        QCOMPARE(edit.lines(), 4);
        QCOMPARE(edit.text(2), QStringLiteral("\r\n"));
    }

    void turnsLoneBreaksIntoCrLf() {
        CodeEditor edit;
        TextPane pane(&edit);
        // Each lone CR or LF becomes CR LF, so five units read back as seven.
        pane.setText(QStringLiteral("a\rb\nc"));
        QCOMPARE(pane.text(), QStringLiteral("a\r\nb\r\nc"));
    }

    void keepsNonBreakingSpaces() {
        CodeEditor edit;
        TextPane pane(&edit);
        pane.setText(QStringLiteral("a\u00A0b\tc"));
        QCOMPARE(pane.text(), QStringLiteral("a\u00A0b\tc"));
    }

    // Positions count CR and LF one each: "ab" CR LF "cd" CR LF "ef".
    void selectsByPanePositions_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("readStart");
        QTest::addColumn<int>("readLength");
        // Columns: the start and length asked for, the text selected, and the start and length
        // read back.
        QTest::newRow("first line") << 0 << 2 << "ab" << 0 << 2;
        QTest::newRow("second line") << 4 << 2 << "cd" << 4 << 2;
        QTest::newRow("third line") << 8 << 2 << "ef" << 8 << 2;
        QTest::newRow("over a break") << 1 << 4 << "b\r\nc" << 1 << 4;
        QTest::newRow("spanning lines") << 0 << 10 << "ab\r\ncd\r\nef" << 0 << 10;
        // Position 3 falls between the CR at 2 and the LF at 3, so the selection moves back to 2
        // and grows to 4, keeping the pair whole.
        QTest::newRow("from between CR and LF") << 3 << 3 << "\r\ncd" << 2 << 4;
        // A length past the end is cut to the 2 units that remain.
        QTest::newRow("past the end") << 8 << 50 << "ef" << 8 << 2;
    }
    void selectsByPanePositions() {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, selected);
        QFETCH(int, readStart);
        QFETCH(int, readLength);
        CodeEditor edit;
        TextPane pane(&edit);
        pane.setText(QStringLiteral("ab\r\ncd\r\nef"));
        pane.select(start, length);
        QCOMPARE(pane.selText(), selected);
        QCOMPARE(pane.selStart(), readStart);
        QCOMPARE(pane.selLength(), readLength);
    }

    void setsTheCaretAndReplacesTheSelection() {
        CodeEditor edit;
        TextPane pane(&edit);
        pane.setText(QStringLiteral("ab\r\ncd"));
        // Position 4 is where "cd" begins. Setting the start leaves an empty selection there.
        pane.setSelStart(4);
        QCOMPARE(pane.selStart(), 4);
        QCOMPARE(pane.selLength(), 0);
        pane.setSelLength(2);
        QCOMPARE(pane.selText(), QStringLiteral("cd"));
        pane.setSelText(QStringLiteral("x\r\ny"));
        QCOMPARE(pane.text(), QStringLiteral("ab\r\nx\r\ny"));
        // The 4-unit replacement goes in at 4, leaving the caret after it at 8.
        QCOMPARE(pane.selStart(), 8);
    }

    void appendsAtTheEnd() {
        CodeEditor edit;
        TextPane pane(&edit);
        pane.setText(QStringLiteral("one"));
        pane.setSelStart(1);
        // Appending adds at the end without moving the caret from 1.
        pane.append(QStringLiteral("\r\ntwo"));
        QCOMPARE(pane.text(), QStringLiteral("one\r\ntwo"));
        QCOMPARE(pane.selStart(), 1);
    }

    // Positions count 16-bit characters as a QString does: a character beyond them counts
    // two, a NUL one; a lone surrogate, which the editor cannot hold, becomes one "?".
    void countsSixteenBitCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("readBack");
        const QString emoji = QStringLiteral("a\U0001F600b\r\nc");
        // The emoji takes units 1 and 2, so "b" is at 3 and 4 units reach to "c" at 6.
        QTest::newRow("a character of two") << emoji << 3 << 4 << "b\r\nc" << emoji;
        QTest::newRow("the pair itself") << emoji << 1 << 2 << "\U0001F600" << emoji;
        // é and 中 count one unit each despite their UTF-8 lengths, so "中" is at 1.
        const QString accents = QStringLiteral("\u00e9\u4e2d\r\nx");
        QTest::newRow("two- and three-byte characters")
            << accents << 1 << 4 << "\u4e2d\r\nx" << accents;
        const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b\r\nc");
        QTest::newRow("a NUL") << nul << 1 << 2 << QString(QChar(0)) + QStringLiteral("b") << nul;
        // The surrogate at 1 reads back as "?", which keeps every position and the total length
        // the same.
        const QString lone = QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y\r\nz");
        QTest::newRow("a lone surrogate") << lone << 2 << 4 << "y\r\nz"
                                          << "x?y\r\nz";
    }
    void countsSixteenBitCharacters() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, selected);
        QFETCH(QString, readBack);
        CodeEditor edit;
        TextPane pane(&edit);
        pane.setText(text);
        QCOMPARE(pane.length(), text.size());
        pane.select(start, length);
        QCOMPARE(pane.selText(), selected);
        QCOMPARE(pane.selStart(), start);
        QCOMPARE(pane.selLength(), length);
        // The caret sits at the end of the selection.
        QCOMPARE(pane.caretPosition(), start + length);
        QCOMPARE(pane.text(), readBack);
        pane.append(QStringLiteral("\U0001F600"));
        // An appended emoji adds two units.
        QCOMPARE(pane.length(), text.size() + 2);
    }

    // What the program adds is one undo step after what was typed before it, so Ctrl+Z takes
    // things back in the order they happened; a new text starts with nothing to undo, and a
    // bulk text added then is not kept for undoing.
    void undoesInTheOrderThingsHappened() {
        CodeEditor edit;
        TextPane pane(&edit);
        pane.setText(QStringLiteral("start"));
        QVERIFY(!edit.isUndoAvailable());
        pane.setSelStart(5);
        // The typed "abc" is one step, followed by a bulk append, a short append and a replacement
        // of "art" with "AR".
        QTest::keyClicks(&edit, QStringLiteral("abc"));
        const QString bulk = QStringLiteral("\r\n") + QString(100000, QLatin1Char('x'));
        pane.append(bulk);
        pane.append(QStringLiteral("\r\nline"));
        pane.select(2, 3);
        pane.setSelText(QStringLiteral("AR"));
        const QStringList undone{QStringLiteral("startabc") + bulk + QStringLiteral("\r\nline"),
                                 QStringLiteral("startabc") + bulk, QStringLiteral("startabc"),
                                 QStringLiteral("start")};
        // Each undo takes back one of those four steps, newest first, down to the text set at the
        // start.
        for (const QString& text : undone) {
            edit.undo();
            QCOMPARE(pane.text(), text);
        }
        QVERIFY(!edit.isUndoAvailable());
        // Redo brings back the typing.
        edit.redo();
        QCOMPARE(pane.text(), QStringLiteral("startabc"));

        pane.setText(QStringLiteral("new"));
        QVERIFY(!edit.isUndoAvailable());
        // After setText, even a bulk append leaves neither undo nor redo.
        pane.append(bulk);
        QVERIFY(!edit.isUndoAvailable());
        QVERIFY(!edit.isRedoAvailable());
    }

    void findsThePaneOfAWidget() {
        CodeEditor edit;
        QLineEdit line;
        QWidget other;
        // of finds the pane from the editor or its viewport, or from a QLineEdit. It returns null
        // for any other widget and for nullptr.
        QCOMPARE(TextPane::of(&edit)->widget(), &edit);
        QCOMPARE(TextPane::of(edit.viewport())->widget(), &edit);
        QCOMPARE(TextPane::of(&line)->widget(), &line);
        QVERIFY(!TextPane::of(&other));
        QVERIFY(!TextPane::of(nullptr));
    }

    void servesALineEditAlike() {
        QLineEdit edit;
        TextPane pane(&edit);
        pane.setText(QStringLiteral("hello"));
        pane.select(1, 3);
        QCOMPARE(pane.selText(), QStringLiteral("ell"));
        QCOMPARE(pane.selStart(), 1);
        // On a QLineEdit, setting the start also empties the selection, and the replacement goes
        // in at 2.
        pane.setSelStart(2);
        QCOMPARE(pane.selLength(), 0);
        QCOMPARE(pane.selStart(), 2);
        pane.setSelText(QStringLiteral("XY"));
        QCOMPARE(pane.text(), QStringLiteral("heXYllo"));
    }
};

TABRIX_TEST_CLASS(TestTextPane)
#include "tst_textpane.moc"
