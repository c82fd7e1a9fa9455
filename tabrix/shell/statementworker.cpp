#include "shell/statementworker.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <thread>

#include "db/canceller.h"
#include "db/connection.h"

namespace tabrix::shell {

namespace {

QString firstLineOf(const QString& sql) {
    const QString simplified = sql.simplified();
    constexpr int kShown = 80;
    return simplified.size() > kShown ? simplified.left(kShown) + QChar(0x2026) : simplified;
}

}  // namespace

StatementWorker::StatementWorker(QAbstractButton* stopButton, StatusSink showStatus,
                                 QObject* parent)
    : QObject(parent), stopButton_(stopButton), showStatus_(std::move(showStatus)) {
    stopButton_->hide();
}

db::Result StatementWorker::run(const db::Connection& connection, const QString& sql,
                                db::FetchOptions options) {
    if (running_) {
        db::Result refused;
        refused.error = db::DbError::fromTabrix(
            QStringLiteral("Another statement is running: stop it or wait for it first."));
        return refused;
    }
    running_ = true;
    canceller_ = std::make_shared<db::Canceller>();
    options.canceller = canceller_;
    // The rows read so far are counted on the worker and shown from here.
    auto rowsRead = std::make_shared<std::atomic<qsizetype>>(0);
    options.progress = [rowsRead](qsizetype rows) { rowsRead->store(rows); };
    options.progressInterval = 1000;

    QEventLoop loop;
    db::Result result;
    std::thread worker([&connection, &sql, &options, &result, &loop] {
        result = connection.execute(sql, options);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });

    // Quick work shows nothing: no flicker of a button or a status that is gone at once.
    bool shown = false;
    QTimer showStop;
    showStop.setSingleShot(true);
    connect(&showStop, &QTimer::timeout, this, [&] {
        shown = true;
        stopButton_->show();
        showStatus_(QStringLiteral(" Running: ") + firstLineOf(sql));
    });
    showStop.start(kStopButtonDelayMsecs);
    QTimer progress;
    connect(&progress, &QTimer::timeout, this, [&] {
        const qsizetype rows = rowsRead->load();
        if (shown && rows > 0) {
            showStatus_(QStringLiteral(" Reading rows: ") + QString::number(rows));
        }
    });
    progress.start(kProgressMsecs);

    loop.exec();
    worker.join();
    progress.stop();
    showStop.stop();
    stopButton_->hide();
    if (shown) {
        showStatus_(result.hasRows()
                        ? QStringLiteral(" Rows read: ") + QString::number(result.rows->rowCount())
                        : QString());
    }
    canceller_.reset();
    running_ = false;
    emit finished();
    return result;
}

void StatementWorker::stop() {
    if (canceller_) {
        canceller_->cancel();
    }
}

}  // namespace tabrix::shell
