/*
 * Gives the editor pane completions from a catalogue of the connected database that is read on a
 * background thread. The constructor hands the pane a callback into complete() and watches the
 * pane's focus. Both focus and each completion request call readIfNeeded, which starts a reading
 * only when the connection key differs from the kept one. The thread opens a connection of its
 * own, reads, and posts readEnded back to this object's thread. readEnded joins the thread, keeps
 * the catalogue only if its key is still current, and reads again when a newer request came in
 * meanwhile.
 */
#include "runner/sqlcompleter.h"

#include <QEvent>

#include "browser/identifiers.h"
#include "db/canceller.h"
#include "db/connection.h"
#include "platform/codeeditor.h"
#include "runner/completion.h"
#include "window/windowstate.h"

namespace tabrix::runner {

SqlCompleter::SqlCompleter(window::WindowState& state, platform::CodeEditor& pane, QObject* parent)
    : QObject(parent), state_(state), pane_(pane) {
    pane_.setCompletionSource(
        [this](QStringView before, QStringView after) { return complete(before, after); });
    pane_.installEventFilter(this);
}

SqlCompleter::~SqlCompleter() {
    stopReading();
}

void SqlCompleter::stopReading() {
    if (canceller_) {
        canceller_->cancel();
    }
    if (reader_.joinable()) {
        reader_.join();
    }
}

QString SqlCompleter::connectionKey() const {
    if (!state_.bConnected || state_.gsConnstring.isEmpty()) {
        return {};
    }
    // The kind is part of the key, so the same connection string under another kind counts as
    // another database. An empty key (not connected) starts no reading.
    return QString::number(state_.giDbKind) + QLatin1Char('\n') + state_.gsConnstring;
}

bool SqlCompleter::eventFilter(QObject* watched, QEvent* event) {
    // Read before the user gets to a table name.
    if (watched == &pane_ && event->type() == QEvent::FocusIn) {
        readIfNeeded();
    }
    return QObject::eventFilter(watched, event);
}

void SqlCompleter::readIfNeeded() {
    const QString key = connectionKey();
    if (key.isEmpty() || key == catalogKey_) {
        return;
    }
    // Drops the previous connection's catalogue, so completions get a null catalogue rather than
    // the wrong one until the new one arrives.
    catalog_.reset();
    startReading(key);
}

void SqlCompleter::refresh() {
    const QString key = connectionKey();
    if (!key.isEmpty()) {
        startReading(key);
    }
}

void SqlCompleter::startReading(const QString& key) {
    catalogKey_ = key;
    // catalogKey_ is already updated here, so when the running reading ends, readEnded sees the
    // newer key and starts again with it.
    if (reader_.joinable()) {
        // One reading at a time: this one is followed by another.
        stale_ = true;
        return;
    }
    stale_ = false;
    canceller_ = std::make_shared<db::Canceller>();
    // The connection string, kind and canceller are copied into the thread, which never touches
    // state_ afterwards.
    reader_ = std::thread([this, key, connectionString = state_.gsConnstring,
                           kind = state_.giDbKind, canceller = canceller_] {
        std::shared_ptr<const CompletionCatalog> catalog;
        if (const auto connection = db::Connection::open(connectionString, nullptr)) {
            catalog = readCompletionCatalog(*connection, kind, canceller);
        }
        QMetaObject::invokeMethod(
            this, [this, catalog, key] { readEnded(catalog, key); }, Qt::QueuedConnection);
    });
}

void SqlCompleter::readEnded(std::shared_ptr<const CompletionCatalog> catalog, const QString& key) {
    // The thread must be joined before startReading assigns reader_ again, because assigning to a
    // joinable std::thread terminates the program.
    reader_.join();
    // A null catalogue (failed open or cancelled read) keeps whatever was kept before.
    if (key == catalogKey_ && catalog) {
        catalog_ = std::move(catalog);
    }
    if (stale_ || key != catalogKey_) {
        startReading(catalogKey_);
    }
    // Emitted even when nothing was kept.
    emit catalogRead();
}

platform::CompletionList SqlCompleter::complete(QStringView before, QStringView after) {
    readIfNeeded();
    const browser::IdentifierStyle style = browser::identifierStyle(
        state_.giDbKind, state_.dialect.dbmsName, state_.dialect.identifierQuote);
    return completionsAt(catalog_.get(), before, after, sqlReading(state_.giDbKind, state_.dialect),
                         style);
}

}  // namespace tabrix::runner
