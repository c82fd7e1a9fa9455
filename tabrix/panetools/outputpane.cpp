#include "panetools/outputpane.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QUrl>

#include "panetools/panejournal.h"
#include "panetools/recoverybar.h"
#include "platform/prompts.h"
#include "platform/textpane.h"
#include "ui_frmmain.h"
#include "window/windowservices.h"

namespace tabrix::panetools {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Leaving the window or opening a menu is no move to another control of the window.
bool movesToAnotherControl(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

void openWithDesktop(const QString& fileName) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

}  // namespace

OutputPane::OutputPane(Ui::frmMain& ui, window::WindowServices& services, QObject* parent)
    : QObject(parent), ui_(ui), services_(services), openFile_(&openWithDesktop) {
    ui_.txOut->installEventFilter(this);
    // The viewport, and the pane's own find bar, which lies within it.
    for (QWidget* inner : ui_.txOut->findChildren<QWidget*>()) {
        inner->installEventFilter(this);
    }
    journal_ = std::make_unique<PaneJournal>(*ui_.txOut);
    if (!journal_->recovered().isEmpty()) {
        offerRecoveredText();
    }
}

void OutputPane::offerRecoveredText() {
    recoveryBar_ = new RecoveryBar(ui_.txOut->parentWidget());
    ui_.outputColumn->insertWidget(ui_.outputColumn->indexOf(ui_.txOut), recoveryBar_);
    connect(recoveryBar_, &RecoveryBar::restoreRequested, this, &OutputPane::cdRestore_Click);
    connect(recoveryBar_, &RecoveryBar::discardRequested, this, &OutputPane::cdDiscard_Click);
}

void OutputPane::cdRestore_Click() {
    const QString text = journal_->recovered();
    platform::TextPane pane(ui_.txOut);
    if (pane.length() == 0) {
        pane.setText(text);
    } else {
        pane.append(kCrLf + text);
    }
    closeRecoveryBar();
    ui_.txOut->setFocus();
}

void OutputPane::cdDiscard_Click() {
    closeRecoveryBar();
}

void OutputPane::closeRecoveryBar() {
    journal_->forgetRecovered();
    if (recoveryBar_ != nullptr) {
        recoveryBar_->hide();
        recoveryBar_->deleteLater();
        recoveryBar_ = nullptr;
    }
}

bool OutputPane::leavesPane(QObject* watched, const QFocusEvent* event) const {
    const QWidget* focus = QApplication::focusWidget();
    const bool inPane =
        watched == ui_.txOut || ui_.txOut->isAncestorOf(qobject_cast<QWidget*>(watched));
    return inPane && movesToAnotherControl(event->reason()) && focus != ui_.txOut &&
           !ui_.txOut->isAncestorOf(focus);
}

OutputPane::~OutputPane() {
    if (waitingForRelease_) {
        qApp->removeEventFilter(this);
    }
}

void OutputPane::CdExpand1_Click() {
    toggle();
}

void OutputPane::txOut_DblClick() {
    layout_.tag = QStringLiteral("N");
    toggle();
}

void OutputPane::txOut_LostFocus() {
    layout_.tag = QStringLiteral("Y");
    toggle();
}

void OutputPane::toggle() {
    layout_ = toggledPaneLayout(layout_.tag);
    ui_.CdExpand1->setText(layout_.caption);
    placePane();
}

void OutputPane::placePane() {
    // A click that moves the focus out of the enlarged pane restores it; were the controls to
    // move before the button is released, the click would miss the button it was meant for.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        if (!waitingForRelease_) {
            waitingForRelease_ = true;
            qApp->installEventFilter(this);
        }
        return;
    }
    QWidget* above = ui_.dealerTop;
    if (layout_.enlarged == above->isHidden()) {
        return;
    }
    if (layout_.enlarged) {
        normalSizes_ = ui_.dealerSplitter->sizes();
        above->hide();
    } else {
        above->show();
        ui_.dealerSplitter->setSizes(normalSizes_);
    }
}

bool OutputPane::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusOut:
            if (leavesPane(watched, static_cast<QFocusEvent*>(event))) {
                txOut_LostFocus();
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (watched == ui_.txOut->viewport()) {
                txOut_DblClick();
            }
            break;
        case QEvent::MouseButtonRelease:
            if (waitingForRelease_) {
                waitingForRelease_ = false;
                qApp->removeEventFilter(this);
                // After the release has reached its control.
                QMetaObject::invokeMethod(this, &OutputPane::placePane, Qt::QueuedConnection);
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

std::optional<QString> OutputPane::chooseFile(TextFileMode mode) {
    platform::FileDialogOptions options;
    // Appending replaces nothing: no question whether to replace the file.
    options.confirmOverwrite = mode == ForWriting;
    options.title = QStringLiteral("Save As");
    options.defaultExtension = QStringLiteral("*.Txt");
    options.filters = {QStringLiteral("Text (*.txt)"), QStringLiteral("SQL (*.sql *.Sql *.SQL)")};
    options.fileName = lastFile_;
    auto chosen = services_.prompts().saveFile(options);
    if (chosen && !chosen->isEmpty()) {
        lastFile_ = *chosen;
        return chosen;
    }
    return std::nullopt;
}

bool OutputPane::writeFile(const QString& fileName, const QString& text, TextFileMode mode) {
    const auto failure = WriteTextFile(fileName, text, mode);
    if (failure) {
        services_.prompts().message(fileNotWrittenMessage(fileName, *failure), QString(),
                                    platform::MessageIcon::Critical);
    }
    return !failure;
}

void OutputPane::cdsave_Click() {
    if (const auto fileName = chooseFile(ForWriting)) {
        writeFile(*fileName, platform::TextPane(ui_.txOut).text(), ForWriting);
    }
}

void OutputPane::cdAppend_Click() {
    const auto fileName = chooseFile(ForAppending);
    if (!fileName) {
        return;
    }
    platform::TextPane pane(ui_.txOut);
    if (!writeFile(*fileName, kCrLf + pane.text(), ForAppending)) {
        return;
    }
    openFile_(*fileName);
    pane.setText(QString());
}

}  // namespace tabrix::panetools
