#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "db/result.h"

class QAbstractButton;

namespace tabrix::db {
class Canceller;
class Connection;
}  // namespace tabrix::db

namespace tabrix::shell {

// Runs one statement on a thread of its own while the caller waits in a local event loop:
// the window keeps painting, the status bar tells what runs and how many rows are read, and
// a Stop button shows once the statement has taken half a second.
class StatementWorker : public QObject {
    Q_OBJECT

public:
    using StatusSink = std::function<void(const QString&)>;

    StatementWorker(QAbstractButton* stopButton, StatusSink showStatus, QObject* parent = nullptr);

    // The statement's result, or "Statement stopped" when it was stopped. A second statement
    // asked for while one runs is refused.
    db::Result run(const db::Connection& connection, const QString& sql,
                   db::FetchOptions options = {});
    bool isRunning() const { return running_; }
    // Stops the running statement; nothing when none runs.
    void stop();

    static constexpr int kStopButtonDelayMsecs = 500;
    static constexpr int kProgressMsecs = 200;

signals:
    void finished();

private:
    QAbstractButton* stopButton_;
    StatusSink showStatus_;
    bool running_ = false;
    std::shared_ptr<db::Canceller> canceller_;
};

}  // namespace tabrix::shell
