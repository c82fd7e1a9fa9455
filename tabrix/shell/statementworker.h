#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "db/result.h"

class QAbstractButton;
class QLabel;

namespace tabrix::db {
class Canceller;
class Connection;
}  // namespace tabrix::db

namespace tabrix::shell {

// Runs one statement, or one longer work on the database, on a thread of its own while the
// caller waits in a local event loop: the window keeps painting, the status bar tells what
// runs, and a Stop button and the time taken so far show once the work has taken half a
// second.
class StatementWorker : public QObject {
    Q_OBJECT

public:
    using StatusSink = std::function<void(const QString&)>;
    // Runs on the worker's thread; a stop reaches it through the canceller.
    using Job = std::function<void(const std::shared_ptr<db::Canceller>&)>;
    // Runs on the window's thread a few times a second while the job runs.
    using Tick = std::function<void()>;

    StatementWorker(QAbstractButton* stopButton, QLabel* elapsedLabel, StatusSink showStatus,
                    QObject* parent = nullptr);

    // The statement's result, or "Statement stopped" when it was stopped. A second statement
    // asked for while one runs is refused.
    db::Result run(const db::Connection& connection, const QString& sql,
                   db::FetchOptions options = {});
    // Runs `job`, `caption` telling in the status bar what runs once the Stop button shows;
    // false, with nothing run, while another work runs.
    bool runJob(const QString& caption, const Job& job, const Tick& tick);
    bool isRunning() const { return running_; }
    // Stops the running work; nothing when none runs.
    void stop();
    // How long the work that runs, or else the last one, has taken.
    qint64 elapsedMsecs() const;

    static constexpr int kStopButtonDelayMsecs = 500;
    static constexpr int kProgressMsecs = 200;

signals:
    void started();
    // The work has run long enough for the Stop button to show.
    void slow();
    void finished();

private:
    void showElapsed();

    QAbstractButton* stopButton_;
    QLabel* elapsedLabel_;
    StatusSink showStatus_;
    bool running_ = false;
    bool stopShown_ = false;
    std::shared_ptr<db::Canceller> canceller_;
    QElapsedTimer clock_;
    qint64 lastElapsed_ = 0;
};

// A time taken, as the status bar shows it: "3.2 s", or "2 min 05 s" from a minute on.
QString elapsedText(qint64 msecs);
// What the status bar says of work the user stopped: "Stopped after 3.2 s".
QString stoppedStatus(qint64 msecs);

}  // namespace tabrix::shell
