/*
 * Checks SplitLines and GetLine from panetools. The rows show that SplitLines breaks only at CR
 * LF, drops empty pieces and keeps lines made of blanks. GetLine returns the text from a position
 * up to the end of that line, or an empty line when the position is on a break or past the end.
 */
#include <QTest>

#include "panetools/lines.h"
#include "support/testregistry.h"

using namespace tabrix;

class TestLines : public QObject {
    Q_OBJECT

    static QString numberedLines(int count) {
        QStringList lines;
        for (int i = 1; i <= count; ++i) {
            lines.append(QStringLiteral("line %1").arg(i));
        }
        return lines.join(QStringLiteral("\r\n"));
    }

private slots:
    void splitsAtCrLfOnly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("one line") << "abc" << QStringList{"abc"};
        // A final line of one character and a break at the end cover the end of the text.
        // "a\r\r\nb" shows that a CR just before a CR LF stays in the line.
        QTest::newRow("last line of one character") << "a\r\nb" << QStringList{"a", "b"};
        QTest::newRow("ends with a break") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("empty lines skipped") << "\r\n\r\na\r\n\r\n\r\nb" << QStringList{"a", "b"};
        QTest::newRow("only breaks") << "\r\n\r\n" << QStringList();
        QTest::newRow("lone CR and LF stay") << "a\rb\nc\r\nd" << QStringList{"a\rb\nc", "d"};
        QTest::newRow("CR before the break") << "a\r\r\nb" << QStringList{"a\r", "b"};
        // Lines made of blanks are kept; only empty pieces are dropped.
        QTest::newRow("blank lines kept") << " \r\n\t" << QStringList{" ", "\t"};
    }
    void splitsAtCrLfOnly() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(panetools::SplitLines(text), lines);
    }

    void keepsEveryLinePastTheHundredth() {
        const QStringList lines = panetools::SplitLines(numberedLines(150));
        QCOMPARE(lines.size(), 150);
        QCOMPARE(lines.at(100), QStringLiteral("line 101"));
        QCOMPARE(lines.last(), QStringLiteral("line 150"));
    }

    void getsTheLineAtAPosition_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("line");
        QTest::newRow("first") << 0 << "ab";
        QTest::newRow("inside the first") << 1 << "b";
        QTest::newRow("at the break") << 2 << "";
        QTest::newRow("second") << 4 << "cd";
        QTest::newRow("empty line") << 8 << "";
        QTest::newRow("last") << 10 << "e";
        QTest::newRow("past the end") << 11 << "";
    }
    void getsTheLineAtAPosition() {
        QFETCH(int, position);
        QFETCH(QString, line);
        // The offsets run a0 b1 CR2 LF3 c4 d5 CR6 LF7 CR8 LF9 e10. So position 8 sits on the empty
        // line's break, and 11 is the text's length.
        const QString text = QStringLiteral("ab\r\ncd\r\n\r\ne");
        QCOMPARE(panetools::GetLine(text, position).toString(), line);
    }
};

TABRIX_TEST_CLASS(TestLines)
#include "tst_lines.moc"
