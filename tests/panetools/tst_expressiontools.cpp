/*
 * Tests the four pure line tools in panetools through one table-driven slot that dispatches on a
 * Tool value. The rows fix the shared rules. Lines split only at CR LF. Output starts with a CR
 * LF. Prefix, suffix and stuff drop empty lines, while swap keeps them as empty ones. An empty
 * source gives an empty string for the three rewriting tools but leaves the destination unchanged
 * for swap. numberedLines builds long inputs to show nothing is cut after the hundredth line.
 */
#include <QTest>

#include "panetools/expressiontools.h"
#include "support/testregistry.h"

using namespace tabrix;

namespace {

// Chooses which function a row feeds in rewritesTheLines.
enum class Tool { Prefix, Suffix, Stuff, Swap };

// Two lines joined by CR LF, the only break the tools split at, shared by several rows.
const QString kNameAddr = QStringLiteral("Name\r\nAddr");

// Joins count lines, numbered from 1 into pattern's %1, with CR LF and no break at the end; 2 and
// "L%1" give "L1\r\nL2".
QString numberedLines(int count, const QString& pattern) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) {
        lines.append(pattern.arg(i));
    }
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

// Each row: the source pane, the two boxes, the destination before and after the tool.
class TestExpressionTools : public QObject {
    Q_OBJECT

private slots:
    // first is the prefix, the suffix or the left part for Stuff; second is used only by Stuff.
    // destination matters only for Swap, which appends to it. The rows with "old" show the other
    // tools ignore it.
    void rewritesTheLines_data() {
        QTest::addColumn<Tool>("tool");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("expected");

        QTest::newRow("prefix trims blanks") << Tool::Prefix << kNameAddr << "  rs!"
                                             << ""
                                             << "old"
                                             << "\r\nrs!Name\r\nrs!Addr";
        // Spaces are trimmed from both ends of the box, but a tab or a no-break space stays, so
        // "\trs! " becomes "\trs!".
        QTest::newRow("prefix keeps a tab") << Tool::Prefix << kNameAddr << "\trs! "
                                            << ""
                                            << ""
                                            << "\r\n\trs!Name\r\n\trs!Addr";
        QTest::newRow("prefix keeps a no-break space") << Tool::Prefix << "a"
                                                       << "\u00A0x "
                                                       << ""
                                                       << ""
                                                       << "\r\n\u00A0xa";
        QTest::newRow("suffix trims blanks") << Tool::Suffix << kNameAddr << "  ,  "
                                             << ""
                                             << "old"
                                             << "\r\nName,\r\nAddr,";
        // Stuff wraps each line in first and second exactly as typed, blanks included.
        QTest::newRow("stuff") << Tool::Stuff << kNameAddr << "Trim("
                               << ")"
                               << "old"
                               << "\r\nTrim(Name)\r\nTrim(Addr)";
        QTest::newRow("stuff keeps blanks") << Tool::Stuff << kNameAddr << " ["
                                            << "] "
                                            << ""
                                            << "\r\n [Name] \r\n [Addr] ";
        // An empty middle line or a break at the end produces no output line. A lone CR or LF does
        // not split, so "a\rb\nc" is one line and gets a single ";".
        QTest::newRow("prefix skips an empty middle line") << Tool::Prefix << "Name\r\n\r\nAddr"
                                                           << "x"
                                                           << ""
                                                           << ""
                                                           << "\r\nxName\r\nxAddr";
        QTest::newRow("prefix of a last one-character line") << Tool::Prefix << "a\r\nb"
                                                             << "x"
                                                             << ""
                                                             << ""
                                                             << "\r\nxa\r\nxb";
        QTest::newRow("prefix, source ends with a break") << Tool::Prefix << "a\r\n"
                                                          << "x"
                                                          << ""
                                                          << ""
                                                          << "\r\nxa";
        QTest::newRow("suffix, lone CR and LF stay in the line") << Tool::Suffix << "a\rb\nc"
                                                                 << ";"
                                                                 << ""
                                                                 << ""
                                                                 << "\r\na\rb\nc;";
        // An empty source replaces the destination with an empty string, and no leading CR LF is
        // added.
        QTest::newRow("prefix, empty source empties") << Tool::Prefix << ""
                                                      << "x"
                                                      << ""
                                                      << "old"
                                                      << "";
        QTest::newRow("stuff, empty source empties") << Tool::Stuff << ""
                                                     << "("
                                                     << ")"
                                                     << "old"
                                                     << "";
        // A prefix of only spaces trims to nothing. The lines stay as they were but are still
        // rebuilt with a leading CR LF.
        QTest::newRow("prefix, empty prefix") << Tool::Prefix << kNameAddr << "   "
                                              << ""
                                              << ""
                                              << "\r\nName\r\nAddr";

        // Swap splits at the first equals sign and joins the sides with " = " without trimming
        // them. "a = b" has sides "a " and " b", hence " b = a ", while "x=y" gives "y = x".
        QTest::newRow("swap") << Tool::Swap << "x=y\r\na = b"
                              << ""
                              << ""
                              << ""
                              << "\r\ny = x\r\n b = a ";
        // Only the first '=' splits, so "a=b=c" has sides "a" and "b=c", giving "b=c = a".
        QTest::newRow("swap at the first equals sign") << Tool::Swap << "a=b=c"
                                                       << ""
                                                       << ""
                                                       << ""
                                                       << "\r\nb=c = a";
        QTest::newRow("swap appends") << Tool::Swap << "x=y"
                                      << ""
                                      << ""
                                      << "\r\nq = p"
                                      << "\r\nq = p\r\ny = x";
        // Empty lines and lines without '=' become empty output lines, unlike the rewriting tools,
        // which drop empty lines. A break at the end still adds no line.
        QTest::newRow("swap keeps empty and equals-less lines as empty")
            << Tool::Swap << "a=b\r\n\r\nno sign\r\nc=d"
            << ""
            << ""
            << ""
            << "\r\nb = a\r\n\r\n\r\nd = c";
        QTest::newRow("swap, source ends with a break") << Tool::Swap << "a=b\r\n"
                                                        << ""
                                                        << ""
                                                        << ""
                                                        << "\r\nb = a";
        // Empty sides stay empty around " = ": "=" gives " = ", "x=" gives " = x", and "=y" gives
        // "y = ".
        QTest::newRow("swap, empty sides") << Tool::Swap << "=\r\nx=\r\n=y"
                                           << ""
                                           << ""
                                           << ""
                                           << "\r\n = \r\n = x\r\ny = ";
        QTest::newRow("swap, empty source leaves the destination") << Tool::Swap << ""
                                                                   << ""
                                                                   << ""
                                                                   << "old"
                                                                   << "old";

        // 150 lines show that no limit applies at the hundredth line for either tool.
        QTest::newRow("prefix past the hundredth line")
            << Tool::Prefix << numberedLines(150, QStringLiteral("L%1")) << "x"
            << ""
            << "" << QStringLiteral("\r\n") + numberedLines(150, QStringLiteral("xL%1"));
        QTest::newRow("swap past the hundredth line")
            << Tool::Swap << numberedLines(150, QStringLiteral("a%1=b")) << ""
            << ""
            << "" << QStringLiteral("\r\n") + numberedLines(150, QStringLiteral("b = a%1"));
    }
    void rewritesTheLines() {
        QFETCH(Tool, tool);
        QFETCH(QString, source);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, destination);
        QFETCH(QString, expected);
        // destination is fetched for every row, but only Swap reads it, and each result is
        // compared with expected as it stands.
        switch (tool) {
            case Tool::Prefix:
                QCOMPARE(panetools::prefixLines(source, first), expected);
                break;
            case Tool::Suffix:
                QCOMPARE(panetools::suffixLines(source, first), expected);
                break;
            case Tool::Stuff:
                QCOMPARE(panetools::stuffLines(source, first, second), expected);
                break;
            case Tool::Swap:
                QCOMPARE(panetools::swapAssignments(source, destination), expected);
                break;
        }
    }

    // Feeding the first result back in as the destination appends the same lines again instead of
    // swapping them back, because swap reads only the source.
    void swapTwiceAddsTheLinesAgain() {
        const QString source = QStringLiteral("a=b\r\nc = d");
        const QString once = panetools::swapAssignments(source, QString());
        QCOMPARE(panetools::swapAssignments(source, once),
                 QStringLiteral("\r\nb = a\r\n d = c \r\nb = a\r\n d = c "));
    }
};

TABRIX_TEST_CLASS(TestExpressionTools)
#include "tst_expressiontools.moc"
