#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "db/canceller.h"
#include "db/result.h"

namespace tabrix::db {
class Canceller;
class Connection;
}  // namespace tabrix::db
namespace tabrix::platform {
class Prompts;
}

namespace tabrix::window {

// What the main window offers every subsystem's handlers.
class WindowServices {
public:
    virtual ~WindowServices() = default;

    virtual bool openDBConnection() = 0;
    // A new random window colour, drawn that many times over (once a statement of a run),
    // painted once.
    virtual void ChangeFormColor(int times = 1) = 0;
    virtual void ShowStatus(const QString& sMsg, bool bSkipMessage = false) = 0;
    // What the last run gave ("1,000,000 rows in 2.1 s"), in a status panel of its own; ""
    // hides it.
    virtual void ShowRunSummary(const QString& summary) = 0;
    // The step a command over many tables is at, in the first panel of the status bar,
    // repainted at once; "" when the command is done.
    virtual void ShowProgress(const QString& sMsg) = 0;
    // The message the status bar shows.
    virtual QString statusMessage() const = 0;
    virtual platform::Prompts& prompts() = 0;
    // Runs one statement off the window's thread and waits for it; meanwhile the window
    // paints and refuses every other command, and Escape or Stop stops the statement, which
    // then fails with "Statement stopped".
    virtual db::Result runStatement(const db::Connection& connection, const QString& sql,
                                    db::FetchOptions options = {}) = 0;
    // Runs a longer work on the database the same way: `job` on a thread of its own, told of
    // a stop through the canceller, and `tick` on the window's thread a few times a second.
    // False, with nothing run, while a statement or another work runs.
    using BackgroundJob = std::function<void(const std::shared_ptr<db::Canceller>&)>;
    virtual bool runWork(const QString& caption, const BackgroundJob& job,
                         const std::function<void()>& tick) = 0;
    // What the status bar says of the last work the user stopped: "Stopped after 3.2 s".
    virtual QString stoppedStatus() const = 0;
    // How long the last statement or work took, as the status bar tells times: "2.1 s".
    virtual QString lastWorkTime() const = 0;
};

// A statement the user stopped is told in the status bar, with no box: true then, and false,
// with nothing shown, for any other failure.
inline bool toldAsStop(WindowServices& services, const db::DbError& error) {
    if (!db::isStopped(error)) {
        return false;
    }
    services.ShowStatus(services.stoppedStatus());
    return true;
}

}  // namespace tabrix::window
