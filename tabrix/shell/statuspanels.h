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
    // beside it ("" when sMsg is ""), and repaints at once.
    void ShowStatus(const QString& sMsg, bool bSkipMessage = false);
    // Shows sMsg in the first panel, in place of the contact line ("" brings the contact line
    // back), and repaints at once.
    void ShowProgress(const QString& sMsg);
    QString panelText(int panel) const;  // panel 1 to 5

private:
    QStatusBar* bar_;
    std::array<QLabel*, 5> panels_{};
};

}  // namespace tabrix::shell
