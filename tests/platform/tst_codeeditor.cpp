/*
 * Tests CodeEditor, a QScintilla editor, through its find bar opened with Ctrl+F or Ctrl+H,
 * findNext and replaceAll with match-case and whole-word options over non-ASCII text, syntax
 * styles for SQL and Visual Basic, plain display above kHighlightLimit, marks on separator lines,
 * colours drawn from the palette and readable on any paper, and completion near a screen's edge.
 * Styles and colours are read back from Scintilla through SendScintilla, so the checks see what
 * the editor itself holds. shown() builds a new visible editor for tests that need focus and keys,
 * and cleanup() drops it after each test; the other tests build a local editor that is never
 * shown.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "platform/codeeditor.h"
#include "platform/editorcolors.h"
#include "platform/editorsearch.h"
#include "platform/findbar.h"
#include "platform/textpane.h"
#include "shell/formcolor.h"
#include "support/testregistry.h"

using namespace tabrix;
using platform::CodeEditor;
using platform::CodeLanguage;
using platform::TextPane;

namespace {

// Scintilla's colours are 0xBBGGRR.
QColor foregroundOf(const CodeEditor& editor, int style) {
    // For example 0x3366CC gives red 0xCC, green 0x66 and blue 0x33.
    const long bgr = editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE,
                                          static_cast<unsigned long>(style));
    return QColor(static_cast<int>(bgr & 0xff), static_cast<int>((bgr >> 8) & 0xff),
                  static_cast<int>((bgr >> 16) & 0xff));
}

// The style Scintilla gave the character at a byte position; in the all-ASCII rows byte and
// character positions are the same.
int styleAt(const CodeEditor& editor, int position) {
    return static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT,
                                                 static_cast<unsigned long>(position)));
}

// The text colour comes from contrastingTextColor, so the palette is consistent for whatever paper
// a row uses.
QPalette paletteOn(const QColor& paper) {
    QPalette palette;
    palette.setColor(QPalette::Base, paper);
    palette.setColor(QPalette::Text, shell::contrastingTextColor(paper));
    return palette;
}

enum class Colour { Keyword, String, Number, Comment, QuotedName };

}  // namespace

// The code pane: finding and replacing, highlighting, and colours for any background.
class TestCodeEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<CodeEditor> editor_;

    // Replaces any earlier editor, so each test gets a new document and find bar; a window that
    // does not become active only warns, and the key checks that follow show whether that matters.
    CodeEditor& shown(const QString& text) {
        editor_ = std::make_unique<CodeEditor>();
        editor_->resize(700, 300);
        editor_->show();
        if (!QTest::qWaitForWindowActive(editor_.get())) {
            qWarning("the editor's window did not become active");
        }
        TextPane(editor_.get()).setText(text);
        editor_->setFocus();
        return *editor_;
    }
    QLineEdit* field(const char* name) {
        return editor_->findBar().findChild<QLineEdit*>(QLatin1String(name));
    }
    template <typename Widget>
    Widget* barChild(const char* name) {
        return editor_->findBar().findChild<Widget*>(QLatin1String(name));
    }

private slots:
    void cleanup() { editor_.reset(); }

    // "Select a from b", "select A FROM c", "selected": where F3 goes, one press after another.
    void findsWithTheKeys_data() {
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QList<int>>("starts");
        // In the text, "Select" starts at 0, "select" at 17 and "selected" at 34, each line being
        // 15 characters plus CR LF. Ignoring case and words, F3 goes 0, 17, 34 and wraps to 0;
        // matching case drops 0 and alternates 17 and 34; whole words drop 34 and alternate 0 and
        // 17; both leave only 17.
        QTest::newRow("any case, any word") << false << false << QList<int>{0, 17, 34, 0};
        QTest::newRow("match case") << true << false << QList<int>{17, 34, 17, 34};
        QTest::newRow("whole word") << false << true << QList<int>{0, 17, 0, 17};
        QTest::newRow("both") << true << true << QList<int>{17, 17, 17, 17};
    }
    void findsWithTheKeys() {
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(QList<int>, starts);
        CodeEditor& editor =
            shown(QStringLiteral("Select a from b\r\nselect A FROM c\r\nselected"));
        TextPane pane(&editor);
        QTest::keyClick(&editor, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(editor.findBar().isVisible());
        QVERIFY(!barChild<QWidget>("txReplace")->isVisibleTo(&editor.findBar()));
        barChild<QCheckBox>("chMatchCase")->setChecked(matchCase);
        barChild<QCheckBox>("chWholeWord")->setChecked(wholeWord);
        QTest::keyClicks(field("txFind"), QStringLiteral("select"));
        // Return in the find box finds the first match; F3 in the editor then carries on from it.
        QTest::keyClick(field("txFind"), Qt::Key_Return);
        QCOMPARE(pane.selStart(), starts[0]);
        QCOMPARE(pane.selLength(), 6);
        editor.setFocus();
        for (qsizetype press = 1; press < starts.size(); ++press) {
            QTest::keyClick(&editor, Qt::Key_F3);
            QCOMPARE(pane.selStart(), starts[press]);
        }
        // Shift+F3 goes back one match to the second-last start: in the first row from 0 back to
        // 34.
        QTest::keyClick(&editor, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(pane.selStart(), starts[starts.size() - 2]);
    }

    // "é cafe caféine café": plain words are compared byte by byte, others by the editor; a
    // letter of more than one byte is part of a word either way.
    void findsAmongLongerCharacters_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<int>("start");  // -1: not found
        // In "é cafe caféine café" the words start at 0, 2, 7 and 15; "ine" lies inside "caféine",
        // and since é counts as a letter it is no whole word.
        QTest::newRow("a plain word") << "CAFE" << true << 2;
        QTest::newRow("a plain part of a word") << "caf" << false << 2;
        QTest::newRow("no plain word inside a longer one") << "ine" << true << -1;
        QTest::newRow("an accented part of a word, any case") << "CAF\u00c9" << false << 7;
        QTest::newRow("an accented word") << "caf\u00e9" << true << 15;
    }
    void findsAmongLongerCharacters() {
        QFETCH(QString, what);
        QFETCH(bool, wholeWord);
        QFETCH(int, start);
        CodeEditor editor;
        TextPane pane(&editor);
        pane.setText(QStringLiteral("\u00e9 cafe caf\u00e9ine caf\u00e9"));
        // The search starts from the first character, so the first match in the text is found.
        pane.setSelStart(0);
        const bool found = platform::findNext(editor, what, {false, wholeWord}, true);
        QCOMPARE(found, start >= 0);
        if (found) {
            QCOMPARE(pane.selStart(), start);
            QCOMPARE(pane.selLength(), what.size());
        }
    }

    void replacesAccentedWords() {
        CodeEditor editor;
        TextPane pane(&editor);
        const QString text =
            QStringLiteral("caf\u00e9 Caf\u00e9\r\ncaf\u00e9s \U0001F600 caf\u00e9");
        pane.setText(text);
        // Ignoring case, "CAFÉ" as a whole word matches "café", "Café" and the last "café", but
        // not "cafés", so three replacements; the emoji before the last one is a surrogate pair in
        // UTF-16 and must not shift where it is found.
        QCOMPARE(platform::replaceAll(editor, QStringLiteral("CAF\u00c9"), QStringLiteral("tea"),
                                      {false, true}),
                 3);
        QCOMPARE(pane.text(), QStringLiteral("tea tea\r\ncaf\u00e9s \U0001F600 tea"));
        editor.undo();
        // A single undo restores the whole text, so the three replacements form one undo step.
        QCOMPARE(pane.text(), text);
    }

    void tellsWhenNothingIsFoundAndKeepsTheSelection() {
        CodeEditor& editor = shown(QStringLiteral("abc\r\ndef"));
        TextPane pane(&editor);
        pane.select(5, 2);
        // The text's top before the bar appears, to check it comes back once the bar closes.
        const int textTop = editor.viewport()->geometry().top();
        QTest::keyClick(&editor, Qt::Key_F, Qt::ControlModifier);
        // Position 5 follows "abc\r\n", so the selection is "de" and Ctrl+F puts it into the find
        // box.
        QCOMPARE(field("txFind")->text(), QStringLiteral("de"));
        // The text makes room for the bar: nothing found hides under it.
        QVERIFY(editor.viewport()->geometry().top() > editor.findBar().geometry().bottom());
        field("txFind")->setText(QStringLiteral("xyz"));
        QTest::keyClick(field("txFind"), Qt::Key_Return);
        QCOMPARE(barChild<QLabel>("lblFindStatus")->text(), QStringLiteral("Not found"));
        // A failed search leaves the selection as it was.
        QCOMPARE(pane.selStart(), 5);
        QCOMPARE(pane.selLength(), 2);

        QTest::keyClick(field("txFind"), Qt::Key_Escape);
        QVERIFY(!editor.findBar().isVisible());
        QVERIFY(editor.hasFocus());
        QCOMPARE(editor.viewport()->geometry().top(), textTop);
    }

    void replacesWhereAllowed() {
        CodeEditor& editor = shown(QStringLiteral("a = a + 1\r\nb = A"));
        // Allowing replacement is what lets Ctrl+H show the replace box; the end of the test shows
        // Ctrl+H then opens only the find part.
        editor.setReplaceAllowed(true);
        TextPane pane(&editor);
        QTest::keyClick(&editor, Qt::Key_H, Qt::ControlModifier);
        QVERIFY(barChild<QWidget>("txReplace")->isVisibleTo(&editor.findBar()));
        // Keys in the bar never reach the text: Tab moves between its two boxes.
        QTest::keyClick(field("txFind"), Qt::Key_Tab);
        QVERIFY(field("txReplace")->hasFocus());
        QTest::keyClick(field("txReplace"), Qt::Key_Tab);
        QVERIFY(field("txFind")->hasFocus());
        // Ctrl+L in the find box must not reach the editor, whose text stays the same.
        QTest::keyClick(field("txFind"), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(pane.text(), QStringLiteral("a = a + 1\r\nb = A"));
        field("txFind")->setText(QStringLiteral("a"));
        field("txReplace")->setText(QStringLiteral("total"));
        // With match case only the two lowercase "a" are replaced; the "A" on the second line
        // stays.
        barChild<QCheckBox>("chMatchCase")->setChecked(true);
        barChild<QPushButton>("cdReplaceAll")->click();
        QCOMPARE(pane.text(), QStringLiteral("total = total + 1\r\nb = A"));
        QCOMPARE(barChild<QLabel>("lblFindStatus")->text(), QStringLiteral("2 replaced"));
        editor.undo();
        QCOMPARE(pane.text(), QStringLiteral("a = a + 1\r\nb = A"));

        // One at a time: the first press finds, each next one replaces and finds on.
        pane.setSelStart(0);
        // With only a caret at 0, the first press selects the "a" there; the second replaces it
        // with "total" and selects the next "a" at 8, just after "total = ".
        barChild<QPushButton>("cdReplace")->click();
        QCOMPARE(pane.selText(), QStringLiteral("a"));
        barChild<QPushButton>("cdReplace")->click();
        QCOMPARE(pane.text(), QStringLiteral("total = a + 1\r\nb = A"));
        QCOMPARE(pane.selStart(), 8);

        // Escape closes the bar from any of its controls.
        barChild<QPushButton>("cdReplaceAll")->setFocus();
        QTest::keyClick(barChild<QPushButton>("cdReplaceAll"), Qt::Key_Escape);
        QVERIFY(!editor.findBar().isVisible());

        editor.setReplaceAllowed(false);
        QTest::keyClick(&editor, Qt::Key_H, Qt::ControlModifier);
        QVERIFY(editor.findBar().isVisible());
        QVERIFY(!barChild<QWidget>("txReplace")->isVisibleTo(&editor.findBar()));
    }

    // In the SQL text, 8 is inside 'abc', 15 inside "Name", 25 inside the comment, 48 is the 2 of
    // 42 and 35 is the plain T. In the VB text, 16 is the quote starting the comment, 28 the
    // opening double quote, 34 the 1 of 12 and 4 the plain x.
    void highlightsItsLanguage_data() {
        QTest::addColumn<CodeLanguage>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<Colour>("colour");
        QTest::addColumn<int>("plainWord");
        const QString sql = QStringLiteral("select 'abc', \"Name\" -- note\r\nfrom T where n = 42");
        QTest::newRow("SQL keyword") << CodeLanguage::Sql << sql << 0 << Colour::Keyword << 35;
        QTest::newRow("SQL string") << CodeLanguage::Sql << sql << 8 << Colour::String << 35;
        QTest::newRow("SQL quoted name")
            << CodeLanguage::Sql << sql << 15 << Colour::QuotedName << 35;
        QTest::newRow("SQL comment") << CodeLanguage::Sql << sql << 25 << Colour::Comment << 35;
        QTest::newRow("SQL number") << CodeLanguage::Sql << sql << 48 << Colour::Number << 35;
        const QString vb = QStringLiteral("Dim x As String ' note\r\nx = \"a\" & 12");
        QTest::newRow("VB keyword") << CodeLanguage::VisualBasic << vb << 0 << Colour::Keyword << 4;
        QTest::newRow("VB comment")
            << CodeLanguage::VisualBasic << vb << 16 << Colour::Comment << 4;
        QTest::newRow("VB string") << CodeLanguage::VisualBasic << vb << 28 << Colour::String << 4;
        QTest::newRow("VB number") << CodeLanguage::VisualBasic << vb << 34 << Colour::Number << 4;
    }
    void highlightsItsLanguage() {
        QFETCH(CodeLanguage, language);
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(Colour, colour);
        QFETCH(int, plainWord);
        CodeEditor editor;
        editor.setLanguage(language);
        TextPane(&editor).setText(text);
        // Styles the whole document at once, from 0 to the end, since this editor is never shown
        // or painted.
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        const platform::EditorColors& colors = editor.colors();
        const QColor expected = colour == Colour::Keyword   ? colors.keyword
                                : colour == Colour::String  ? colors.string
                                : colour == Colour::Number  ? colors.number
                                : colour == Colour::Comment ? colors.comment
                                                            : colors.quotedName;
        QCOMPARE(foregroundOf(editor, styleAt(editor, position)), expected.toRgb());
        QCOMPARE(foregroundOf(editor, styleAt(editor, plainWord)), colors.text.toRgb());
    }

    // Highlighting a text means reading it from its start: a huge one is shown plain, and
    // when the program writes it, it goes into a document without styles.
    void showsAHugeTextPlain() {
        CodeEditor& editor = shown(QString());
        editor.setLanguage(CodeLanguage::Sql);
        QVERIFY(editor.isHighlighting());
        TextPane pane(&editor);
        const QString line = QStringLiteral("insert into T values (1, 'some text');\r\n");
        // Ten copies of the line more than fit within kHighlightLimit, so the text is past the
        // limit.
        const QString huge = line.repeated(CodeEditor::kHighlightLimit / line.size() + 10);
        pane.setText(huge);
        editor.viewport()->repaint();
        QVERIFY(!editor.isHighlighting());
        QVERIFY(editor.isLargeDocument());

        pane.setText(line.repeated(100));
        editor.viewport()->repaint();
        QVERIFY(editor.isHighlighting());
        QVERIFY(!editor.isLargeDocument());

        // Grown by the program, the text moves, and stays the same.
        pane.select(3, 2);
        // The program's append moves the text into a large document; the selection at 3 of length
        // 2 ("er" of "insert") must come along.
        pane.append(huge);
        QVERIFY(editor.isLargeDocument());
        QCOMPARE(pane.text(), line.repeated(100) + huge);
        QCOMPARE(pane.selText(), QStringLiteral("er"));
        editor.viewport()->repaint();
        QVERIFY(!editor.isHighlighting());

        // A person's typing keeps its document, where Ctrl+Z can still undo the text added and
        // then the typing.
        pane.setText(line);
        pane.setSelStart(0);
        // After typing, the append stays in the typing's document, so two undos remove first the
        // added text and then the typed "-- ".
        QTest::keyClicks(&editor, QStringLiteral("-- "));
        pane.append(huge);
        QVERIFY(!editor.isLargeDocument());
        editor.undo();
        QCOMPARE(pane.text(), QStringLiteral("-- ") + line);
        editor.undo();
        QCOMPARE(pane.text(), line);
    }

    void marksSeparatorLines() {
        // The lines are "select 1", "**", "select 2", "  ** ", "***" and "select '**'": only the
        // two lines holding "**" alone, blanks around it allowed, are marked.
        CodeEditor& editor =
            shown(QStringLiteral("select 1\r\n**\r\nselect 2\r\n  ** \r\n***\r\nselect '**'"));
        editor.setLanguage(CodeLanguage::Sql);
        TextPane pane(&editor);
        editor.viewport()->repaint();
        QTRY_VERIFY(editor.isMarkedSeparator(1));
        QList<bool> marked;
        for (int line = 0; line < editor.lines(); ++line) {
            marked << editor.isMarkedSeparator(line);
        }
        QCOMPARE(marked, (QList<bool>{false, true, false, true, false, false}));

        pane.select(10, 2);
        pane.setSelText(QStringLiteral("go"));
        QTRY_VERIFY(!editor.isMarkedSeparator(1));
    }

    // Every syntax colour reads on any background: light, dark, grey, saturated.
    void keepsSyntaxColoursReadable_data() {
        QTest::addColumn<QColor>("paper");
        for (const QRgb rgb : {0xffffffU, 0x000000U, 0x777777U, 0xffffccU, 0x1e1e1eU, 0x003366U,
                               0xff0000U, 0x2e7d32U}) {
            QTest::newRow(qPrintable(QColor::fromRgb(rgb).name())) << QColor::fromRgb(rgb);
        }
    }
    void keepsSyntaxColoursReadable() {
        QFETCH(QColor, paper);
        // paletteOn gives each paper a text colour from contrastingTextColor, and editorColors
        // must derive everything else from that palette.
        const platform::EditorColors colors = platform::editorColors(paletteOn(paper));
        QCOMPARE(colors.paper, paper);
        for (const QColor& color : {colors.text, colors.keyword, colors.string, colors.number,
                                    colors.comment, colors.quotedName, colors.badBrace}) {
            QVERIFY2(platform::contrastRatio(color, paper) >= platform::kMinimumContrast,
                     qPrintable(color.name() + QStringLiteral(" on ") + paper.name()));
        }
        // Line numbers are checked against the margin colour, not against the paper.
        QVERIFY(platform::contrastRatio(colors.lineNumber, colors.margin) >=
                platform::kMinimumContrast);
        QVERIFY(colors.keyword != colors.text);
        QVERIFY(colors.separatorBand != paper);
    }

    void followsThePalette() {
        CodeEditor editor;
        editor.setLanguage(CodeLanguage::Sql);
        editor.setPalette(paletteOn(QColor(0x1e, 0x1e, 0x1e)));
        const long bgr = editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, 0UL);
        // Style 0's background; 0x1e1e1e reads the same whether the order is BGR or RGB, since all
        // three bytes are equal.
        QCOMPARE(bgr, 0x1e1e1eL);
        // The test expects style 5 to carry the keyword colour worked out for this dark palette.
        QCOMPARE(foregroundOf(editor, 5), editor.colors().keyword.toRgb());
        // The keyword colour on white paper differs, so the colours follow the palette rather than
        // staying fixed.
        QVERIFY(editor.colors().keyword != platform::editorColors(paletteOn(Qt::white)).keyword);
    }

    // Completion where the caret lies past the screen's edge (a window moved partly off the
    // screen) offers nothing rather than crashing in QScintilla; on the screen it offers.
    void completesOnlyWhereAScreenIs() {
        CodeEditor editor;
        // The source ignores what it is given and always offers "orders", shown and inserted
        // alike.
        editor.setCompletionSource([](QStringView, QStringView) {
            platform::CompletionList list;
            list.shown = {QStringLiteral("orders")};
            list.inserted = list.shown;
            return list;
        });
        editor.resize(400, 120);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        TextPane pane(&editor);
        pane.setText(QStringLiteral("select * from o"));
        for (const bool onScreen : {true, false}) {
            // In the off-screen pass the 400-pixel window starts 40 pixels left of the screen's
            // right edge, so most of it lies beyond the edge.
            editor.move(onScreen ? screen.topLeft() : screen.topRight() - QPoint(40, 0));
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            // The caret goes to the end, after the "o" that completion starts from.
            pane.setSelStart(pane.length());
            QCOMPARE(editor.showCompletions(), onScreen);
            QCOMPARE(editor.isCompletionShown(), onScreen);
            // Closes any list still shown, so the next pass starts without one.
            editor.SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
        }
    }
};

TABRIX_TEST_CLASS(TestCodeEditor)
#include "tst_codeeditor.moc"
