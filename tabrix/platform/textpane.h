#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace tabrix::platform {

// A text box seen as the program's code sees it: its text holds CR LF line breaks, and
// positions count CR and LF as one character each. Every read and write of a pane goes
// through this adapter. A lone CR or LF put into a multi-line pane becomes a line break.
class TextPane {
public:
    explicit TextPane(QPlainTextEdit* edit);
    explicit TextPane(QLineEdit* edit);

    QWidget* widget() const;

    QString text() const;
    void setText(const QString& text);
    qsizetype length() const;
    // Adds text at the end without rebuilding what is already there.
    void append(const QString& text);

    qsizetype selStart() const;
    // Puts the caret at the position; nothing stays selected.
    void setSelStart(qsizetype position);
    qsizetype selLength() const;
    // Selects that many characters from the selection start.
    void setSelLength(qsizetype length);
    void select(qsizetype start, qsizetype length);
    QString selText() const;
    // Replaces the selection (or inserts at the caret) and leaves the caret after the text.
    void setSelText(const QString& text);

private:
    qsizetype toPane(qsizetype widgetPosition) const;
    qsizetype toWidget(qsizetype panePosition) const;
    qsizetype widgetLength() const;
    void selectWidget(qsizetype anchor, qsizetype position);

    QPlainTextEdit* plain_ = nullptr;
    QLineEdit* line_ = nullptr;
};

}  // namespace tabrix::platform
