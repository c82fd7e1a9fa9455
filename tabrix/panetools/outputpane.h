#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "panetools/panelayout.h"
#include "panetools/textfile.h"
#include "window/windowparts.h"

class QFocusEvent;

namespace tabrix::panetools {

class PaneJournal;
class RecoveryBar;

// The output pane's own tools on the first tab: CdExpand1 enlarges the pane over the
// controls above it and restores it (a double-click enlarges, a lost focus restores), cdsave
// writes the pane to a file, cdAppend adds it to the end of a file, opens that file and
// empties the pane. The pane's text is kept in a journal: after an abnormal end, the next
// start offers it in a bar above the pane.
class OutputPane : public QObject {
    Q_OBJECT

public:
    OutputPane(Ui::frmMain& ui, window::WindowServices& services, QObject* parent = nullptr);
    ~OutputPane() override;

    // How an appended file is shown: in the desktop's program for its type unless replaced
    // (tests do).
    using FileOpener = std::function<void(const QString& fileName)>;
    void setFileOpener(FileOpener opener) { openFile_ = std::move(opener); }

    const QString& expandTag() const { return layout_.tag; }
    bool isEnlarged() const { return layout_.enlarged; }

    void CdExpand1_Click();
    void txOut_DblClick();
    void txOut_LostFocus();
    void cdsave_Click();
    void cdAppend_Click();
    // Puts the recovered text into the pane (after what it holds), or forgets it.
    void cdRestore_Click();
    void cdDiscard_Click();

    PaneJournal& journal() { return *journal_; }
    RecoveryBar* recoveryBar() const { return recoveryBar_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the focus goes from the pane (or a control within it) to a control outside it.
    bool leavesPane(QObject* watched, const QFocusEvent* event) const;
    void toggle();
    void placePane();
    std::optional<QString> chooseFile(TextFileMode mode);
    bool writeFile(const QString& fileName, const QString& text, TextFileMode mode);
    void offerRecoveredText();
    void closeRecoveryBar();

    Ui::frmMain& ui_;
    window::WindowServices& services_;
    PaneLayout layout_{QString(), false, QStringLiteral("+")};
    QList<int> normalSizes_;  // of the first tab's splitter while the pane is enlarged
    bool waitingForRelease_ = false;
    QString lastFile_;
    FileOpener openFile_;
    std::unique_ptr<PaneJournal> journal_;
    RecoveryBar* recoveryBar_ = nullptr;
};

}  // namespace tabrix::panetools
