#include <QTest>

#include "runner/panerun.h"
#include "support/testregistry.h"

using namespace tabrix;

// Splitting the output pane's run text at "**", and the status texts of a run.
class TestPaneRun : public QObject {
    Q_OBJECT

private slots:
    void splitsAtSeparators_data() {
        QTest::addColumn<QString>("runText");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QList<qsizetype>>("carets");
        QTest::addColumn<QList<bool>>("blanks");

        QTest::newRow("empty") << "" << QStringList{} << QList<qsizetype>{} << QList<bool>{};
        QTest::newRow("one statement")
            << "select 1" << QStringList{"select 1"} << QList<qsizetype>{9} << QList<bool>{false};
        QTest::newRow("each followed by a separator")
            << "select 1**select 2**" << QStringList{"select 1", "select 2"}
            << QList<qsizetype>{9, 19} << QList<bool>{false, false};
        QTest::newRow("one character, separator, statement")
            << "x**select 2" << QStringList{"x", "select 2"} << QList<qsizetype>{2, 12}
            << QList<bool>{false, false};
        QTest::newRow("line breaks kept, a line break after the last separator")
            << "\r\nselect 1\r\n**\r\n"
            << QStringList{"\r\nselect 1\r\n", "\r\n"} << QList<qsizetype>{13, 17}
            << QList<bool>{false, true};
        QTest::newRow("blanks and tabs before a statement")
            << " \t **select 1" << QStringList{" \t ", "select 1"} << QList<qsizetype>{4, 14}
            << QList<bool>{true, false};
        QTest::newRow("two separators in a row")
            << "a****b" << QStringList{"a", "", "b"} << QList<qsizetype>{2, 4, 7}
            << QList<bool>{false, true, false};
        QTest::newRow("three asterisks") << "a***b" << QStringList{"a", "*b"}
                                         << QList<qsizetype>{2, 6} << QList<bool>{false, false};
        QTest::newRow("only a separator")
            << "**" << QStringList{""} << QList<qsizetype>{1} << QList<bool>{true};
        QTest::newRow("inside a literal, its quotes doubled")
            << "values ('F**k ''**'' x')**b" << QStringList{"values ('F**k ''**'' x')", "b"}
            << QList<qsizetype>{25, 28} << QList<bool>{false, false};
        QTest::newRow("inside quoted names")
            << "select \"a**b\", [c**d], `e**f`**b"
            << QStringList{"select \"a**b\", [c**d], `e**f`", "b"} << QList<qsizetype>{30, 33}
            << QList<bool>{false, false};
        QTest::newRow("inside comments") << "select 1 -- a**b\r\n/* c**d */**b"
                                         << QStringList{"select 1 -- a**b\r\n/* c**d */", "b"}
                                         << QList<qsizetype>{29, 32} << QList<bool>{false, false};
        QTest::newRow("a line comment ends at its line")
            << "-- note\n**b" << QStringList{"-- note\n", "b"} << QList<qsizetype>{9, 12}
            << QList<bool>{false, false};
        QTest::newRow("inside a dollar-quoted body")
            << "do $x$ begin perform 2**3; end $x$**b"
            << QStringList{"do $x$ begin perform 2**3; end $x$", "b"} << QList<qsizetype>{35, 38}
            << QList<bool>{false, false};
        QTest::newRow("a literal left open takes the rest")
            << "select 'a**b" << QStringList{"select 'a**b"} << QList<qsizetype>{13}
            << QList<bool>{false};
        QTest::newRow("a dollar in a name opens nothing")
            << "select a$b**c" << QStringList{"select a$b", "c"} << QList<qsizetype>{11, 14}
            << QList<bool>{false, false};
    }
    void splitsAtSeparators() {
        QFETCH(QString, runText);
        QFETCH(QStringList, statements);
        QFETCH(QList<qsizetype>, carets);
        QFETCH(QList<bool>, blanks);
        QStringList gotStatements;
        QList<qsizetype> gotCarets;
        QList<bool> gotBlanks;
        for (const runner::RunPiece& piece : runner::splitRunText(runText)) {
            gotStatements << piece.statement;
            gotCarets << piece.caret;
            gotBlanks << piece.blank;
        }
        QCOMPARE(gotStatements, statements);
        QCOMPARE(gotCarets, carets);
        QCOMPARE(gotBlanks, blanks);
    }

    // "select 1" CR LF "**" CR LF "select 2" CR LF "**" CR LF: where each caret runs.
    void findsThePieceAtTheCaret_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("piece");
        QTest::addColumn<QString>("statement");
        const QString two = QStringLiteral("select 1\r\n**\r\nselect 2\r\n**\r\n");
        QTest::newRow("at the start") << two << 0 << 0 << "select 1\r\n";
        QTest::newRow("at the end of the statement") << two << 8 << 0 << "select 1\r\n";
        QTest::newRow("between the asterisks") << two << 11 << 0 << "select 1\r\n";
        QTest::newRow("just after the separator") << two << 12 << 0 << "select 1\r\n";
        QTest::newRow("on the next line") << two << 14 << 1 << "\r\nselect 2\r\n";
        QTest::newRow("in the blank piece after the last separator")
            << two << 28 << 1 << "\r\nselect 2\r\n";
        QTest::newRow("a statement without separators") << "select 1" << 3 << 0 << "select 1";
        QTest::newRow("an empty text") << "" << 0 << -1 << "";
        QTest::newRow("blanks only") << " \r\n" << 1 << -1 << "";
        QTest::newRow("a separator only") << "**" << 2 << -1 << "";
    }
    void findsThePieceAtTheCaret() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, piece);
        QFETCH(QString, statement);
        const QList<runner::RunPiece> pieces = runner::splitRunText(text);
        QCOMPARE(runner::pieceAtCaret(pieces, caret), piece);
        if (piece >= 0) {
            const runner::RunPiece& found = pieces.at(piece);
            QCOMPARE(found.statement, statement);
            QCOMPARE(text.mid(found.start, found.statement.size()), statement);
        }
    }

    void statusTexts() {
        QCOMPARE(runner::successStatus(0), QStringLiteral("0 Statements Successful"));
        QCOMPARE(runner::successStatus(3), QStringLiteral("3 Statements Successful"));
        QCOMPARE(runner::failureStatus(0, QStringLiteral("x")),
                 QStringLiteral("0 Statements Successful x"));
        QCOMPARE(runner::failureStatus(2, QStringLiteral("\r\ndrop table T\r\n")),
                 QStringLiteral("2 Statements Successful \r\ndrop table T\r\n"));
    }
};

TABRIX_TEST_CLASS(TestPaneRun)
#include "tst_panerun.moc"
