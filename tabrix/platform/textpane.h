#pragma once

#include <QString>

#include <optional>
#include <utility>

class QLineEdit;
class QsciScintilla;
class QWidget;

namespace tabrix::platform {

// A text box seen as the program's code sees it: its text holds CR LF line breaks, and
// positions count 16-bit characters, CR and LF one each. Every read and write of a pane goes
// through this adapter. A lone CR or LF put into a multi-line pane becomes a line break.
class TextPane {
public:
    explicit TextPane(QsciScintilla* edit);
    explicit TextPane(QLineEdit* edit);
    // The pane of a text box or editor (or of an editor's inner view); none for other widgets.
    static std::optional<TextPane> of(QWidget* widget);

    QWidget* widget() const;

    QString text() const;
    // The last characters of the text, at most that many, read without the rest of it.
    QString endText(qsizetype characters) const;
    // Replaces the whole text; not undoable, as a new document is not.
    void setText(const QString& text);
    qsizetype length() const;
    // Adds text at the end without touching what is already there, as one undo step after
    // the edits before it; but a bulk text (of 64K characters or more) added when there is
    // nothing to undo is not kept for undoing.
    void append(const QString& text);
    // Makes room for about that many more characters, so that a long run of appends does not
    // move the whole text each time the editor's store of it fills up.
    void reserve(qsizetype characters);

    qsizetype selStart() const;
    // Puts the caret at the position; nothing stays selected.
    void setSelStart(qsizetype position);
    qsizetype selLength() const;
    // Selects that many characters from the selection start.
    void setSelLength(qsizetype length);
    void select(qsizetype start, qsizetype length);
    QString selText() const;
    // Replaces the selection (or inserts at the caret), as one undo step, and leaves the caret
    // after the text.
    void setSelText(const QString& text);
    // Where the caret blinks: the end of a selection that the user or select() made.
    qsizetype caretPosition() const;

    // Marks the characters as where something went wrong (a statement that failed), in place
    // of any earlier mark; a text box shows no mark.
    void markError(qsizetype start, qsizetype length);
    void clearErrorMark();
    // The marked stretch (start and length), if one is marked.
    std::optional<std::pair<qsizetype, qsizetype>> errorMark() const;

private:
    qsizetype toPane(qsizetype editorPosition) const;
    qsizetype toEditor(qsizetype panePosition) const;
    // The editor keeps a table of where each line starts in 16-bit characters only while
    // positions are asked for: a bulk write drops it, the next question builds it again.
    void useCharacterIndex() const;
    void dropCharacterIndex() const;
    void writeInPieces(QStringView text);
    // A write that leaves no undo step is told to the editor, which cannot see it otherwise.
    void noteProgramWrite() const;
    void prepareToGrow(qsizetype characters);

    QsciScintilla* editor_ = nullptr;
    QLineEdit* line_ = nullptr;
};

}  // namespace tabrix::platform
