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
        QCOMPARE(pane.length(), 10);
        // The editor holds one line a line break.
        QCOMPARE(edit.lines(), 4);
        QCOMPARE(edit.text(2), QStringLiteral("\r\n"));
    }

    void turnsLoneBreaksIntoCrLf() {
        CodeEditor edit;
        TextPane pane(&edit);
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
        QTest::newRow("first line") << 0 << 2 << "ab" << 0 << 2;
        QTest::newRow("second line") << 4 << 2 << "cd" << 4 << 2;
        QTest::newRow("third line") << 8 << 2 << "ef" << 8 << 2;
        QTest::newRow("over a break") << 1 << 4 << "b\r\nc" << 1 << 4;
        QTest::newRow("spanning lines") << 0 << 10 << "ab\r\ncd\r\nef" << 0 << 10;
        QTest::newRow("from between CR and LF") << 3 << 3 << "\r\ncd" << 2 << 4;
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
        pane.setSelStart(4);
        QCOMPARE(pane.selStart(), 4);
        QCOMPARE(pane.selLength(), 0);
        pane.setSelLength(2);
        QCOMPARE(pane.selText(), QStringLiteral("cd"));
        pane.setSelText(QStringLiteral("x\r\ny"));
        QCOMPARE(pane.text(), QStringLiteral("ab\r\nx\r\ny"));
        QCOMPARE(pane.selStart(), 8);
    }

    void appendsAtTheEnd() {
        CodeEditor edit;
        TextPane pane(&edit);
        pane.setText(QStringLiteral("one"));
        pane.setSelStart(1);
        pane.append(QStringLiteral("\r\ntwo"));
        QCOMPARE(pane.text(), QStringLiteral("one\r\ntwo"));
        QCOMPARE(pane.selStart(), 1);
    }

    void servesALineEditAlike() {
        QLineEdit edit;
        TextPane pane(&edit);
        pane.setText(QStringLiteral("hello"));
        pane.select(1, 3);
        QCOMPARE(pane.selText(), QStringLiteral("ell"));
        QCOMPARE(pane.selStart(), 1);
        pane.setSelStart(2);
        QCOMPARE(pane.selLength(), 0);
        QCOMPARE(pane.selStart(), 2);
        pane.setSelText(QStringLiteral("XY"));
        QCOMPARE(pane.text(), QStringLiteral("heXYllo"));
    }
};

TABRIX_TEST_CLASS(TestTextPane)
#include "tst_textpane.moc"
