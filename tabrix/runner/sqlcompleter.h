#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <thread>

#include "platform/completionlist.h"
#include "window/windowparts.h"

namespace tabrix::db {
class Canceller;
}
namespace tabrix::platform {
class CodeEditor;
}

namespace tabrix::runner {

class CompletionCatalog;

// Completion in the output pane from the live schema: the catalogue of the connected
// database is read once per connection on a second connection of its own, on a thread of
// its own, and kept; a schema change made from the pane reads it again. Typing never waits
// for it: until it is read, the keywords are offered.
class SqlCompleter : public QObject {
    Q_OBJECT

public:
    SqlCompleter(window::WindowState& state, platform::CodeEditor& pane, QObject* parent = nullptr);
    // Stops a reading under way and waits for it.
    ~SqlCompleter() override;

    platform::CompletionList complete(QStringView before, QStringView after);
    // Reads the catalogue again, as the schema changed.
    void refresh();
    // Starts reading the catalogue of the connected database unless it is read or being read.
    void readIfNeeded();
    const CompletionCatalog* catalog() const { return catalog_.get(); }
    bool isReading() const { return reader_.joinable(); }

signals:
    // A reading of the catalogue ended, read or not.
    void catalogRead();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString connectionKey() const;
    void startReading(const QString& key);
    void readEnded(std::shared_ptr<const CompletionCatalog> catalog, const QString& key);
    void stopReading();

    window::WindowState& state_;
    platform::CodeEditor& pane_;
    std::shared_ptr<const CompletionCatalog> catalog_;
    QString catalogKey_;  // whose catalogue is kept, or being read
    bool stale_ = false;  // read again once the reading under way ends
    std::shared_ptr<db::Canceller> canceller_;
    std::thread reader_;
};

}  // namespace tabrix::runner
