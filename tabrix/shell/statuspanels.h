#pragma once

#include <QString>

#include <array>

class QLabel;
class QStatusBar;

namespace tabrix::shell {

// The five panels of the status bar: two contact lines (the second later the message panel),
// the active window's caption while a message shows, and the NUM and CAPS indicators, which
// are not shown: the platform does not tell the state of the lock keys, and a panel that
// does not follow them would only mislead.
class StatusPanels {
public:
    explicit StatusPanels(QStatusBar* bar);

    // Shows sMsg in the message panel (unless bSkipMessage) and the active window's caption
    // beside it ("" when sMsg is ""), and repaints at once. The panel shows the message on
    // one line, its line breaks as blanks, so that the status bar never grows; its tool tip
    // holds it whole.
    void ShowStatus(const QString& sMsg, bool bSkipMessage = false);
    // What the last run gave, in a panel of its own beside the message ("" hides it).
    void ShowRunSummary(const QString& summary);
    // Shows sMsg in the first panel, in place of the contact line ("" brings the contact line
    // back), and repaints at once.
    void ShowProgress(const QString& sMsg);
    // Panel 1 to 5; the message panel's text as it was given, line breaks and all.
    QString panelText(int panel) const;
    QString runSummary() const;

private:
    QStatusBar* bar_;
    std::array<QLabel*, 5> panels_{};
    QLabel* summary_ = nullptr;
    QString message_;
};

}  // namespace tabrix::shell
