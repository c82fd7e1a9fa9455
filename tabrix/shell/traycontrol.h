#pragma once

#include <QObject>
#include <QSystemTrayIcon>

#include <functional>

#include "window/windowparts.h"

namespace tabrix::shell {

class ConnectionController;

// The program's life in the desktop's notification area: going there hides the window,
// shows the icon TrayIcon and closes the connection; a left click or double-click on the
// icon, or the tray menu's first item, brings the window back maximised; the tray menu
// mnuTrayControl also connects or disconnects and ends the program at once. A desktop
// without a notification area gets a minimised window instead, never a hidden one.
class TrayControl : public QObject {
    Q_OBJECT

public:
    TrayControl(QWidget& window, window::WindowState& state, Ui::frmMain& ui,
                QSystemTrayIcon& TrayIcon, ConnectionController& connection,
                window::WindowServices& services, QObject* parent = nullptr);

    // Whether the desktop has a notification area; asks the platform unless replaced (tests
    // do).
    void setTrayAvailable(std::function<bool()> available) { available_ = std::move(available); }
    // How the tray menu's "Close Tabrix" ends the program; leaves the event loop unless
    // replaced (tests do).
    void setProgramEnder(std::function<void()> end) { endProgram_ = std::move(end); }
    // Whether a statement holds the connection, which going to the tray would close: a
    // minimise then goes there once workEnded() says the statement is done.
    void setBusy(std::function<bool()> busy) { busy_ = std::move(busy); }
    void workEnded();

    void ShowProgramInTray();
    void RemoveTrayIcon();
    // True brings the window back from the tray, False sends the program there.
    void NoSysIcon(bool maxIcon);

    // The window has just been minimised.
    void windowMinimised();
    // The window shows again after a minimise, by whatever way it was restored.
    void windowRestored();

    void TrayIcon_Activated(QSystemTrayIcon::ActivationReason reason);
    void mnuShow_Click();
    void mnuExit_Click();

signals:
    // The window is back from the tray: the window's resize rule is to run on it.
    void restored();

private:
    void minimiseInstead();

    QWidget& window_;
    window::WindowState& state_;
    Ui::frmMain& ui_;
    QSystemTrayIcon& icon_;
    ConnectionController& connection_;
    window::WindowServices& services_;
    std::function<bool()> available_;
    std::function<void()> endProgram_;
    std::function<bool()> busy_ = [] { return false; };
    bool toldNoTray_ = false;
    bool minimisedWhileBusy_ = false;
};

// What the status bar says, once, when the program cannot go to the notification area.
QString noTrayStatus();

}  // namespace tabrix::shell
