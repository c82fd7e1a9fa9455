#pragma once

#include <QString>

namespace tabrix::platform {
class Prompts;
}

namespace tabrix::window {

// What the main window offers every subsystem's handlers.
class WindowServices {
public:
    virtual ~WindowServices() = default;

    virtual bool openDBConnection() = 0;
    virtual void ChangeFormColor() = 0;
    virtual void ShowStatus(const QString& sMsg, bool bSkipMessage = false) = 0;
    // The step a command over many tables is at, in the first panel of the status bar,
    // repainted at once.
    virtual void ShowProgress(const QString& sMsg) = 0;
    virtual platform::Prompts& prompts() = 0;
};

}  // namespace tabrix::window
