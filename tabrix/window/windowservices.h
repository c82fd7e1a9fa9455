#pragma once

#include <QString>

#include "db/result.h"

namespace tabrix::db {
class Connection;
}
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
    // Runs one statement off the window's thread and waits for it; meanwhile the window
    // paints and refuses every other command, and Escape or Stop stops the statement, which
    // then fails with "Statement stopped".
    virtual db::Result runStatement(const db::Connection& connection, const QString& sql,
                                    db::FetchOptions options = {}) = 0;
};

}  // namespace tabrix::window
