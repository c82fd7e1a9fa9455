/*
 * Moves the main window between the desktop and its notification-area icon, keeping gbInTray, the
 * tray menu's first caption and the connection in step. NoSysIcon is the one switch. True shows
 * the window maximised and drops the icon. False hides the window, shows the icon and disconnects,
 * or only minimises when the desktop has no notification area. Minimise and restore events come in
 * through windowMinimised and windowRestored, and a minimise during busy work waits for workEnded.
 * The tray check, the program ender and the busy test are replaceable function members.
 */
#include "shell/traycontrol.h"

#include <QApplication>
#include <QMenu>

#include "shell/connectioncontroller.h"
#include "ui_frmmain.h"
#include "window/windowservices.h"
#include "window/windowstate.h"

namespace tabrix::shell {

namespace {

const QString kExpandCaption = QStringLiteral("E&xpand Application");
const QString kMinimizeCaption = QStringLiteral("Minimize App to System Tray");

}  // namespace

QString noTrayStatus() {
    return QStringLiteral(
        "The desktop has no notification area: Tabrix is minimised to the task bar instead.");
}

TrayControl::TrayControl(QWidget& window, window::WindowState& state, Ui::frmMain& ui,
                         QSystemTrayIcon& TrayIcon, ConnectionController& connection,
                         window::WindowServices& services, QObject* parent)
    : QObject(parent),
      window_(window),
      state_(state),
      ui_(ui),
      icon_(TrayIcon),
      connection_(connection),
      services_(services),
      available_(&QSystemTrayIcon::isSystemTrayAvailable),
      endProgram_(&QCoreApplication::quit) {
    ui_.mnuTrayControl->setDefaultAction(ui_.mnuShow);
    icon_.setContextMenu(ui_.mnuTrayControl);
}

void TrayControl::ShowProgramInTray() {
    // gbInTray is set together with the icon; windowRestored and TrayIcon_Activated decide by it.
    state_.gbInTray = true;
    icon_.show();
}

void TrayControl::RemoveTrayIcon() {
    state_.gbInTray = false;
    icon_.hide();
}

void TrayControl::NoSysIcon(bool maxIcon) {
    if (maxIcon) {
        // The maximised state is set before show, so the window appears maximised directly.
        window_.setWindowState(Qt::WindowMaximized);
        window_.show();
        RemoveTrayIcon();
        ui_.mnuShow->setText(kMinimizeCaption);
        window_.raise();
        window_.activateWindow();
        emit restored();
        return;
    }
    // The tray is checked only when going there; coming back needs no tray.
    if (!available_()) {
        minimiseInstead();
        return;
    }
    window_.hide();
    ShowProgramInTray();
    ui_.mnuShow->setText(kExpandCaption);
    // The notice that there was no notification area is no longer true.
    if (toldNoTray_) {
        toldNoTray_ = false;
        if (services_.statusMessage() == noTrayStatus()) {
            services_.ShowStatus(QString());
        }
    }
    // The connection closes whichever way the program went to the tray.
    if (state_.bConnected) {
        connection_.CdDisConnect_Click();
    }
}

void TrayControl::minimiseInstead() {
    // The notice is given once, until a later move to the tray succeeds and resets toldNoTray_.
    if (!toldNoTray_) {
        toldNoTray_ = true;
        services_.ShowStatus(noTrayStatus());
    }
    if (state_.bConnected) {
        connection_.CdDisConnect_Click();
    }
    if (!window_.isMinimized()) {
        // The OR keeps flags such as maximised, so restoring returns to the earlier state.
        window_.setWindowState(window_.windowState() | Qt::WindowMinimized);
    }
}

void TrayControl::windowMinimised() {
    // Hidden once the minimise is over: a window minimised by the program is shown after its
    // state changes, which would undo a hide made now.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // busy_ is asked when the queued call runs, not when the minimise happened.
            if (busy_()) {
                minimisedWhileBusy_ = true;
            } else if (window_.isMinimized() && !state_.gbInTray) {
                NoSysIcon(false);
            }
        },
        Qt::QueuedConnection);
}

void TrayControl::workEnded() {
    if (minimisedWhileBusy_) {
        minimisedWhileBusy_ = false;
        // This goes through the same queued check, so a window the user restored during the work
        // stays on the desktop.
        windowMinimised();
    }
}

void TrayControl::windowRestored() {
    // Shown again some other way than through the icon: the icon goes with the hiding.
    if (state_.gbInTray && window_.isVisible()) {
        RemoveTrayIcon();
        ui_.mnuShow->setText(kMinimizeCaption);
    }
}

void TrayControl::TrayIcon_Activated(QSystemTrayIcon::ActivationReason reason) {
    // The second click of a double-click finds the window already back.
    if ((reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) &&
        state_.gbInTray) {
        NoSysIcon(true);
    }
}

void TrayControl::mnuShow_Click() {
    // From the tray this restores; otherwise it sends the program there.
    NoSysIcon(state_.gbInTray);
}

void TrayControl::mnuExit_Click() {
    // The icon is removed before the program ends, so none is left behind.
    RemoveTrayIcon();
    endProgram_();
}

}  // namespace tabrix::shell
