#pragma once

#include <QFrame>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QsciScintilla;

namespace tabrix::platform {

// The find bar of a code pane, across its top, above the text: Enter or F3 finds the next
// occurrence, Shift with either the one before, Escape closes the bar. When the pane allows
// it, a second row replaces.
class FindBar : public QFrame {
    Q_OBJECT

public:
    explicit FindBar(QsciScintilla& editor);

    // Shows the bar with the text to find chosen, the replace row only when asked for.
    void open(const QString& what, bool withReplace);
    void dismiss();
    // Finds again what the bar holds; opens the bar when it holds nothing yet.
    void findAgain(bool forward);
    // Keeps the bar across the top of its pane.
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void search(bool forward);
    void replaceOne();
    void replaceEvery();
    void report(const QString& text);

    QsciScintilla& editor_;
    QLineEdit* findText_;
    QCheckBox* matchCase_;
    QCheckBox* wholeWord_;
    QWidget* replaceRow_;
    QLineEdit* replaceText_;
    QLabel* status_;
};

}  // namespace tabrix::platform
