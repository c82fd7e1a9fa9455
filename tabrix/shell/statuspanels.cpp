/*
 * Builds the five status-bar labels and a separate run-summary label, then writes messages,
 * progress and summaries into them. panels_ is indexed 0 to 4, while panelText and the object
 * names count 1 to 5. The message label shows a one-line copy of the text, and message_ keeps it
 * as given. Each Show method calls repaint so the new text paints at once rather than at the next
 * pass of the event loop.
 */
#include "shell/statuspanels.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>

namespace tabrix::shell {

namespace {

const QString kContactLine = QStringLiteral("Tabrix: a workbench for database developers");
const QString kHintLine = QStringLiteral("F5 runs the output pane, F2 selects the current table");

QString oneLine(const QString& text) {
    QString line = text;
    // "\r\n" goes first so that a CR LF pair becomes one blank, not two: "a\r\nb" gives "a b".
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

}  // namespace

// message_ starts as the hint line, so panelText(3) matches the label before any message.
StatusPanels::StatusPanels(QStatusBar* bar) : bar_(bar), message_(kHintLine) {
    const QString texts[] = {kContactLine, QString(), kHintLine, QStringLiteral("NUM"),
                             QStringLiteral("CAPS")};
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(texts[i], bar);
        // Named Sbmain_Panel1 to Sbmain_Panel5, i + 1 matching panelText's numbering.
        label->setObjectName(QStringLiteral("Sbmain_Panel%1").arg(i + 1));
        label->setToolTip(texts[i]);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        panels_[i] = label;
        // The message panel takes the room that is left, and a long message never asks
        // the window for more.
        if (i == 2) {
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        // Only the message panel has stretch 1; the others keep their size hint.
        bar->addPermanentWidget(label, i == 2 ? 1 : 0);
    }
    // NUM and CAPS are built like the others but never shown here.
    panels_[3]->hide();
    panels_[4]->hide();
    summary_ = new QLabel(bar);
    summary_->setObjectName(QStringLiteral("Sbmain_RunSummary"));
    summary_->setToolTip(QStringLiteral("Rows and time of the last run"));
    summary_->setFrameShape(QFrame::Panel);
    summary_->setFrameShadow(QFrame::Sunken);
    // Added after the five panels, so the summary sits to their right.
    bar->addPermanentWidget(summary_);
    summary_->hide();
}

void StatusPanels::ShowStatus(const QString& sMsg, bool bSkipMessage) {
    if (!bSkipMessage) {
        message_ = sMsg;
        panels_[2]->setText(oneLine(sMsg));
        // With the message cleared, the tool tip falls back to the hint line.
        panels_[2]->setToolTip(sMsg.isEmpty() ? kHintLine : sMsg);
    }
    const QWidget* active = QApplication::activeWindow();
    // The caption panel updates even when bSkipMessage is true, following sMsg. It is empty when
    // sMsg is empty or no window of the application is active.
    panels_[1]->setText(sMsg.isEmpty() || active == nullptr ? QString() : active->windowTitle());
    bar_->repaint();
}

void StatusPanels::ShowProgress(const QString& sMsg) {
    panels_[0]->setText(sMsg.isEmpty() ? kContactLine : sMsg);
    bar_->repaint();
}

void StatusPanels::ShowRunSummary(const QString& summary) {
    summary_->setText(summary);
    summary_->setVisible(!summary.isEmpty());
    bar_->repaint();
}

QString StatusPanels::panelText(int panel) const {
    // Panel 3 returns the raw message. Any other number reads panels_[panel - 1], and
    // std::array::at throws std::out_of_range for 0 or 6.
    return panel == 3 ? message_ : panels_.at(panel - 1)->text();
}

QString StatusPanels::runSummary() const {
    return summary_->text();
}

}  // namespace tabrix::shell
