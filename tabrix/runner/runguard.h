#pragma once

#include <QStringList>

#include "runner/sqltext.h"
#include "window/windowparts.h"

namespace tabrix::runner {

// Whether the output pane asks before a DELETE or UPDATE without WHERE runs (settings
// "Tabrix", section "Run", key "AskUnfiltered"); on unless the user turned it off.
bool asksBeforeUnfilteredWrites();
void setAsksBeforeUnfilteredWrites(bool ask);

// Reads a run's statements before any is handed to the database: on a read-only database a
// run that holds a statement that may write is refused, and a run that writes to every row
// of a table is asked about once.
class RunGuard {
public:
    RunGuard(const window::WindowState& state, window::WindowServices& services);

    // Whether the statements, read as the session reads them, may run; when not, the user has
    // been told why, or said no.
    bool allows(const QStringList& statements, const SqlReading& reading);

private:
    const window::WindowState& state_;
    window::WindowServices& services_;
};

}  // namespace tabrix::runner
