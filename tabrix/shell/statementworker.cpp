/*
 * Runs database work on a std::thread while the calling thread spins a local QEventLoop. run and
 * runJob therefore return only once the work has ended, but the window keeps handling events
 * meanwhile. runJob owns the shared state: running_ refuses a second job, canceller_ is the handle
 * stop() uses, and clock_ times the work. One single-shot timer and one repeating timer drive the
 * delayed Stop button and the periodic ticks. run wraps connection.execute in such a job and
 * reports rows read through an atomic counter that the fetch writes from the worker.
 */
#include "shell/statementworker.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <atomic>
#include <thread>

#include "db/canceller.h"
#include "db/connection.h"
#include "runner/panerun.h"

namespace tabrix::shell {

// 599 ms gives 5 / 10.0 = "0.5 s", and 59,999 ms gives "59.9 s". From 60,000 ms on, the minute
// form applies: 61,500 ms gives "1 min 01 s".
QString elapsedText(qint64 msecs) {
    constexpr qint64 kMsecsPerMinute = 60000;
    if (msecs < kMsecsPerMinute) {
        // Tenths, rounded down: "Stopped after 0.5 s" is no longer than the half second.
        return QString::number(msecs / 100 / 10.0, 'f', 1) + QStringLiteral(" s");
    }
    // Whole seconds, rounded down. Minutes are not folded into hours: 3,723,000 ms gives "62 min
    // 03 s".
    const qint64 seconds = msecs / 1000;
    return QString::number(seconds / 60) + QStringLiteral(" min ") +
           QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0')) + QStringLiteral(" s");
}

QString stoppedStatus(qint64 msecs) {
    return QStringLiteral("Stopped after ") + elapsedText(msecs);
}

StatementWorker::StatementWorker(QAbstractButton* stopButton, QLabel* elapsedLabel,
                                 StatusSink showStatus, QObject* parent)
    : QObject(parent),
      stopButton_(stopButton),
      elapsedLabel_(elapsedLabel),
      showStatus_(std::move(showStatus)) {
    stopButton_->hide();
    elapsedLabel_->hide();
}

qint64 StatementWorker::elapsedMsecs() const {
    // Before any job has run, this is 0.
    return running_ ? clock_.elapsed() : lastElapsed_;
}

void StatementWorker::showElapsed() {
    elapsedLabel_->setText(elapsedText(clock_.elapsed()));
}

db::Result StatementWorker::run(const db::Connection& connection, const QString& sql,
                                db::FetchOptions options) {
    // The rows read so far are counted on the worker and shown from here.
    auto rowsRead = std::make_shared<std::atomic<qsizetype>>(0);
    // The worker thread stores into the counter and the tick on this thread loads it, hence the
    // atomic. The shared_ptr keeps the counter alive for both lambdas.
    options.progress = [rowsRead](qsizetype rows) { rowsRead->store(rows); };
    options.progressInterval = 1000;
    db::Result result;
    // The job captures result, options and connection by reference. This holds because runJob
    // joins the thread before it returns.
    const bool ran = runJob(
        runner::runningCaption(sql),
        [&](const std::shared_ptr<db::Canceller>& canceller) {
            options.canceller = canceller;
            result = connection.execute(sql, options);
        },
        [&] {
            const qsizetype rows = rowsRead->load();
            // Row counts show only once the Stop button has shown, so a quick statement changes no
            // status.
            if (stopShown_ && rows > 0) {
                showStatus_(runner::readingStatus(rows));
            }
        });
    // A refusal leaves the job unrun; the result then carries only busyError.
    if (!ran) {
        result.error = db::busyError();
        return result;
    }
    // The status is set, or cleared when there are no rows, only if this run put a caption there.
    if (stopShown_) {
        showStatus_(result.hasRows()
                        ? QStringLiteral(" Rows read: ") + QString::number(result.rows->rowCount())
                        : QString());
    }
    return result;
}

bool StatementWorker::runJob(const QString& caption, const Job& job, const Tick& tick) {
    // The local event loop can deliver a second click while a job waits, so re-entry reaches here
    // and is refused.
    if (running_) {
        return false;
    }
    running_ = true;
    stopShown_ = false;
    // Each job gets a fresh canceller, so a stop aimed at an earlier job cannot reach this one.
    canceller_ = std::make_shared<db::Canceller>();
    clock_.start();
    emit started();

    QEventLoop loop;
    // The canceller is copied into the thread, so the worker keeps it after canceller_ is reset.
    // The quit is queued to this thread, so it runs inside loop.exec() even when the job ends
    // before exec starts.
    std::thread worker([&job, canceller = canceller_, &loop] {
        job(canceller);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });

    // Quick work shows nothing: no flicker of a button or a status that is gone at once.
    QTimer showStop;
    showStop.setSingleShot(true);
    connect(&showStop, &QTimer::timeout, this, [&] {
        stopShown_ = true;
        showElapsed();
        elapsedLabel_->show();
        stopButton_->show();
        showStatus_(caption);
        emit slow();
    });
    showStop.start(kStopButtonDelayMsecs);
    QTimer progress;
    connect(&progress, &QTimer::timeout, this, [&] {
        if (stopShown_) {
            showElapsed();
        }
        tick();
    });
    // Ticks start at once, every 200 ms. The elapsed label updates only after the Stop delay, but
    // tick() runs on every timeout.
    progress.start(kProgressMsecs);

    loop.exec();
    worker.join();
    // This is saved before running_ is cleared, so elapsedMsecs moves from the live clock to the
    // saved value with no gap.
    lastElapsed_ = clock_.elapsed();
    progress.stop();
    showStop.stop();
    stopButton_->hide();
    elapsedLabel_->hide();
    canceller_.reset();
    running_ = false;
    emit finished();
    return true;
}

void StatementWorker::stop() {
    if (canceller_) {
        // This only signals the canceller; the job must notice it and return before the loop ends.
        canceller_->cancel();
    }
}

}  // namespace tabrix::shell
