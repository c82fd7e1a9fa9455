/*
 * Checks a run's statements before any reaches the database, using one persisted setting and the
 * window state. allows applies the read-only refusal first, whatever the setting says; only on a
 * writable database does the setting decide whether writes without WHERE are asked about. Each
 * refusal shows a message or status and returns false.
 */
#include "runner/runguard.h"

#include "platform/appsettings.h"
#include "platform/prompts.h"
#include "runner/writeguard.h"
#include "window/windowservices.h"
#include "window/windowstate.h"

namespace tabrix::runner {

namespace {

const QString kAskKey = QStringLiteral("Run/AskUnfiltered");

}  // namespace

bool asksBeforeUnfilteredWrites() {
    // A missing setting reads as true, so asking is on until setAsksBeforeUnfilteredWrites(false)
    // is called.
    return platform::appSettings().value(kAskKey, true).toBool();
}

void setAsksBeforeUnfilteredWrites(bool ask) {
    platform::appSettings().setValue(kAskKey, ask);
}

RunGuard::RunGuard(const window::WindowState& state, window::WindowServices& services)
    : state_(state), services_(services) {}

bool RunGuard::allows(const QStringList& statements, const SqlReading& reading) {
    if (state_.readOnly) {
        // Only the first writing statement is named in the refusal.
        const auto writing = firstWritingStatement(statements, reading);
        if (!writing) {
            return true;
        }
        services_.prompts().message(readOnlyRefusal(*writing, state_.databaseName),
                                    QStringLiteral("Read-only"),
                                    platform::MessageIcon::Exclamation);
        services_.ShowStatus(QStringLiteral("Nothing was run: the database is read-only"));
        return false;
    }
    if (!asksBeforeUnfilteredWrites()) {
        return true;
    }
    // All unfiltered writes of the run are gathered so the user is asked a single question for
    // them.
    const QList<UnfilteredWrite> writes = unfilteredWrites(statements, reading);
    if (writes.isEmpty()) {
        return true;
    }
    const platform::MessageAnswer answer = services_.prompts().message(
        unfilteredWriteQuestion(writes, state_.databaseName), QStringLiteral("No WHERE clause"),
        platform::MessageIcon::Question, platform::MessageButtons::YesNo);
    // Any answer but Yes, including closing the box, refuses the run.
    if (answer == platform::MessageAnswer::Yes) {
        return true;
    }
    services_.ShowStatus(QStringLiteral("Nothing was run"));
    return false;
}

}  // namespace tabrix::runner
