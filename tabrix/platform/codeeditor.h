#pragma once

#include <Qsci/qsciscintilla.h>

#include <QFont>

#include <memory>

#include "platform/codelexers.h"
#include "platform/completionlist.h"
#include "platform/editorcolors.h"

namespace tabrix::platform {

class FindBar;

// A pane of code: line numbers, matching brackets, the code font with tab stops every four
// columns, highlighting of its language in colours that suit the palette, Ctrl+F and F3 to
// find, Ctrl+H to replace where allowed. Text goes in and out through TextPane.
//
// Texts of millions of lines stay quick: insertions are not announced one by one (QScintilla
// would count the characters up to each of them), and a text larger than kHighlightLimit
// bytes is shown without highlighting, since that would mean reading it all at once when the
// view jumps to its end. The program's large texts go into a document that keeps no styles
// at all: half the memory, and half as much to move when it grows.
class CodeEditor : public QsciScintilla {
    Q_OBJECT

public:
    static constexpr long kHighlightLimit = 4'000'000;
    // The indicator that marks where something went wrong (TextPane::markError).
    static constexpr int kErrorIndicator = 9;

    explicit CodeEditor(QWidget* parent = nullptr);
    ~CodeEditor() override;

    void setLanguage(CodeLanguage language);
    CodeLanguage language() const { return language_; }
    void setReplaceAllowed(bool allowed) { replaceAllowed_ = allowed; }
    bool replaceAllowed() const { return replaceAllowed_; }
    bool isHighlighting() const { return lexer() != nullptr; }
    // Whether the text lies in a document without styles, kept for large texts.
    bool isLargeDocument() const;
    // Before the program writes a text of about that many characters: a large one moves to a
    // document without styles, a small one back to an ordinary document. The text there is
    // carried over when asked, but then only if nothing can be undone, which the move would
    // lose.
    void prepareForLength(qsizetype characters, bool keepText);
    FindBar& findBar() { return *findBar_; }
    const EditorColors& colors() const { return colors_; }
    // Whether the line is marked as a "**" separator line.
    bool isMarkedSeparator(int line) const;

    // The text as it is now counts as kept (written somewhere): textChanged() tells of the
    // next change.
    void markTextKept();
    // TextPane tells of what the program writes without an undo step.
    void noteProgramWrite();

    // Completion: Ctrl+Space offers what the source gives at the caret, and so does typing a
    // second character of a word or a "." while completing as one types is on (the user's
    // setting, on unless turned off in the pane's context menu). The list shows the first 500
    // and narrows as the word grows or shrinks; the chosen name replaces the word typed.
    static constexpr int kCompletionThreshold = 2;
    void setCompletionSource(CompletionSource source);
    bool completesWhileTyping() const { return completesWhileTyping_; }
    void setCompletesWhileTyping(bool on);
    // Offers the completions at the caret; false when there are none.
    bool showCompletions();
    bool isCompletionShown() const;

signals:
    // The text changed since it was last marked as kept, by typing, undo or the program.
    void textChangedSinceKept();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyLook();
    void highlight(bool on);
    void fitToText();
    void markSeparatorLines();
    void muteTextNotifications();
    void replaceDocument(bool large, bool keepText);
    void configureDocument();
    void openFindBar(bool withReplace);
    void characterAdded(int character);
    void completionChosen(const char* selection, int position);

    CodeLanguage language_ = CodeLanguage::Plain;
    std::unique_ptr<QsciLexer> lexer_;
    bool replaceAllowed_ = false;
    FindBar* findBar_;
    QFont font_;
    EditorColors colors_;
    int lineNumberDigits_ = 0;
    CompletionSource completionSource_;
    CompletionList shownCompletions_;
    bool completesWhileTyping_ = true;
};

}  // namespace tabrix::platform
