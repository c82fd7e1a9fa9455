#include "transfer/datatransfer.h"

#include <QHeaderView>
#include <QListWidget>
#include <QProgressBar>
#include <QTableWidget>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <utility>

#include "browser/schemabrowser.h"
#include "db/canceller.h"
#include "db/connection.h"
#include "platform/appsettings.h"
#include "platform/prompts.h"
#include "platform/textpane.h"
#include "runner/writeguard.h"
#include "templates/listcopy.h"
#include "transfer/delimitedfile.h"
#include "transfer/importer.h"
#include "transfer/importrecords.h"
#include "ui_frmmain.h"
#include "window/windowservices.h"
#include "window/windowstate.h"

namespace tabrix::transfer {

namespace {

// Rows of the refused-line list beyond the refused lines.
constexpr qsizetype kSpareRows = 10;
constexpr int kRecordColumn = 1;
constexpr int kLineNumberColumn = 2;
constexpr int kErrorColumn = 3;
// The reason column takes the rest of the width; a long record gives it no less.
constexpr int kWidestRecordColumn = 280;

const QString kCsvKey = QStringLiteral("Import/Csv");
const QString kSeparatorLine = QStringLiteral("\r\n**");
// How much of the pane's end tells whether it ends with a separator.
constexpr qsizetype kSeparatorLookBack = 4096;
const QString kPlainSample = QStringLiteral(
    "A1,O'Brien,x,Leeds   (one record per line, fields separated by \",\", \"~\" for a line "
    "break)");
const QString kCsvSample = QStringLiteral(
    "A1,\"O'Brien, Pat\",x,Leeds   (a field in double quotes may hold \",\", \"\" and line "
    "breaks; an empty field is NULL)");

int progressValue(qint64 lines) {
    return static_cast<int>(qMin<qint64>(lines, std::numeric_limits<int>::max()));
}

}  // namespace

// What a run hands the window from the worker's thread: the statements for the output pane
// and how many lines are done. It ends after the group in hand once stopped. The pane takes
// text far more slowly than the lines are read, so the run waits while the window has a
// piece in hand: memory stays bounded, and a stop ends the run near what the pane shows.
class DataTransfer::Handover : public ImportSink {
public:
    // Given on the worker's thread before the run starts.
    void setCanceller(std::shared_ptr<db::Canceller> canceller) {
        canceller_ = std::move(canceller);
    }

    // Called on the worker's thread when a piece is ready, so that the window takes it at
    // once rather than at its next tick.
    void setPieceReady(std::function<void()> pieceReady) { pieceReady_ = std::move(pieceReady); }

    void appendSql(const QString& text) override {
        std::unique_lock lock(mutex_);
        if (pending_.size() >= kPanePieceChars) {
            pieceReady_();
        }
        while (pending_.size() >= kPanePieceChars && !canceller_->isCancelled()) {
            taken_.wait_for(lock, std::chrono::milliseconds(kStopPollMsecs));
        }
        pending_ += text;
    }
    bool keepGoing(qint64 linesDone) override {
        linesDone_.store(linesDone);
        return !canceller_->isCancelled();
    }

    QString takeSql() {
        QString taken;
        {
            const std::lock_guard lock(mutex_);
            taken = std::exchange(pending_, QString());
        }
        taken_.notify_all();
        return taken;
    }
    qint64 linesDone() const { return linesDone_.load(); }

private:
    static constexpr qsizetype kPanePieceChars = qsizetype{2} << 20;
    static constexpr int kStopPollMsecs = 50;

    std::shared_ptr<db::Canceller> canceller_;
    std::function<void()> pieceReady_;
    std::mutex mutex_;
    std::condition_variable taken_;
    QString pending_;
    std::atomic<qint64> linesDone_{0};
};

// The buttons of the tab while a run goes on: only "Stop" takes a click. A button disabled
// while it has the focus would hand it down the focus chain, to the Table box, where the next
// key would replace the table name: the focus moves between Process and Stop instead.
class DataTransfer::RunningState {
public:
    explicit RunningState(Ui::frmMain& ui) : ui_(ui) {
        ui_.cdDtStop->setEnabled(true);
        moveFocus(ui_.cdDtProcess, ui_.cdDtStop);
        moveFocus(ui_.cdDTLocate, ui_.cdDtStop);
        ui_.cdDtProcess->setEnabled(false);
        ui_.cdDTLocate->setEnabled(false);
    }
    ~RunningState() {
        ui_.cdDtProcess->setEnabled(true);
        ui_.cdDTLocate->setEnabled(true);
        moveFocus(ui_.cdDtStop, ui_.cdDtProcess);
        ui_.cdDtStop->setEnabled(false);
    }
    RunningState(const RunningState&) = delete;
    RunningState& operator=(const RunningState&) = delete;

private:
    static void moveFocus(QWidget* from, QWidget* to) {
        if (from->hasFocus()) {
            to->setFocus();
        }
    }

    Ui::frmMain& ui_;
};

DataTransfer::DataTransfer(window::WindowState& state, Ui::frmMain& ui,
                           window::WindowServices& services, const browser::SchemaBrowser& browser,
                           QObject* parent)
    : QObject(parent), state_(state), ui_(ui), services_(services), browser_(browser) {
    ui_.chCsv->setChecked(platform::appSettings().value(kCsvKey, false).toBool());
    ui_.lblSampleText->setText(ui_.chCsv->isChecked() ? kCsvSample : kPlainSample);
}

void DataTransfer::chCsv_Click() {
    const bool csv = ui_.chCsv->isChecked();
    platform::appSettings().setValue(kCsvKey, csv);
    ui_.lblSampleText->setText(csv ? kCsvSample : kPlainSample);
}

void DataTransfer::showLineCount(qint64 lines) {
    // A bar whose maximum is 0 would only show that it is busy.
    ui_.pb1->setRange(0, progressValue(qMax<qint64>(lines, 1)));
    ui_.pb1->setValue(0);
    services_.ShowProgress(QString::number(lines) + QStringLiteral(" Lines"));
}

void DataTransfer::cdDTLocate_Click() {
    platform::FileDialogOptions options;
    options.title = QStringLiteral("Locate the file to import");
    options.defaultExtension = QStringLiteral("*.csv");
    options.filters = {QStringLiteral("Text,CSV (*.csv *.txt)")};
    options.fileName = ui_.TxDtSource->text();
    const auto chosen = services_.prompts().openFile(options);
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    ui_.TxDtSource->setText(*chosen);
    const LineCount count = CountLines(*chosen);
    if (!count.ok()) {
        services_.prompts().message(unreadableFileMessage(*chosen, count.error), {},
                                    platform::MessageIcon::Exclamation);
        return;
    }
    showLineCount(count.lines);
    const bool quoted = looksQuoted(*chosen);
    if (quoted) {
        ui_.chCsv->setChecked(true);
    }
    services_.ShowStatus(
        quoted ? QStringLiteral("Read as CSV (quoted fields): the file's first lines hold a "
                                "field in double quotes.")
        : ui_.chCsv->isChecked()
            ? QStringLiteral("Read as CSV (quoted fields), as chosen last.")
            : QStringLiteral("Read as plain fields, split at every comma: no field of the "
                             "file's first lines is in double quotes."));
}

void DataTransfer::cdDtProcess_Click() {
    platform::Prompts& prompts = services_.prompts();
    const QString table = ui_.txSelTable->text();
    const QString path = ui_.TxDtSource->text();
    if (table.isEmpty()) {
        prompts.message(QStringLiteral("A table name is needed.  Process Aborted."), {});
        return;
    }
    if (path.isEmpty()) {
        prompts.message(QStringLiteral("You need to locate a file to import."), {});
        return;
    }
    if (ui_.lsSelFlds->count() == 0) {
        prompts.message(QStringLiteral("You haven't added any column names.  Process Aborted."),
                        {});
        return;
    }
    // Counted again: the file may have changed since it was located, or been typed in.
    const LineCount count = CountLines(path);
    DelimitedFileReader reader(path);
    if (!count.ok() || !reader.open()) {
        prompts.message(unreadableFileMessage(path, count.ok() ? reader.error() : count.error) +
                            QStringLiteral("  Process Aborted."),
                        {}, platform::MessageIcon::Exclamation);
        return;
    }
    QStringList names;
    templates::CopyListToArray(ui_.lsSelFlds, names, prompts);

    ImportPlan plan;
    plan.buildSql = ui_.chBuildSql->isChecked();
    plan.runInsert = ui_.chRunInsert->isChecked();
    plan.format = ui_.chCsv->isChecked() ? FieldFormat::Csv : FieldFormat::Plain;
    plan.firstLineNames = ui_.chFirstLineNames->isChecked();
    plan.refuseOtherFieldCounts = ui_.chRefuseFieldCount->isChecked();
    plan.columnNames = names;
    const bool needsDatabase =
        plan.runInsert || hasKeyColumn(importColumns(names, browser_.identifierStyle()));
    if (needsDatabase && !services_.openDBConnection()) {
        return;
    }
    if (plan.runInsert && state_.readOnly) {
        prompts.message(
            runner::readOnlyCommandMessage(state_.databaseName, QStringLiteral("Run Insert")), {},
            platform::MessageIcon::Exclamation);
        return;
    }
    // Names are quoted as the connection just opened wants them, and values as the session
    // now reads them.
    state_.followSqlMode();
    plan.columns = importColumns(names, browser_.identifierStyle(), state_.dialect.backslash,
                                 plan.format, browser_.dbms());
    plan.table = browser_.tableSql(table);
    // Painting between groups lets queued calls run, and any command may open a new
    // connection, closing this one: the run keeps its connection to itself.
    std::unique_ptr<db::Connection> connection = needsDatabase ? std::move(state_.cnMain) : nullptr;

    showLineCount(count.lines);
    ImportOutcome outcome;
    {
        const RunningState running(ui_);
        platform::TextPane pane(ui_.txOut);
        // The statements follow what the pane holds as statements of their own.
        if (plan.buildSql && !endsWithSeparator(pane.endText(kSeparatorLookBack))) {
            pane.append(kSeparatorLine);
        }
        Handover handover;
        bool roomMade = false;
        const auto showProgress = [&] {
            const QString sql = handover.takeSql();
            const qint64 done = handover.linesDone();
            // The first piece tells how much text the whole file makes: the pane makes room
            // for it at once rather than moving all it holds every time it fills up.
            if (!roomMade && !sql.isEmpty() && done > 0) {
                roomMade = true;
                pane.reserve(sql.size() * qMax<qint64>(count.lines - done, 0) / done);
            }
            if (!sql.isEmpty()) {
                pane.append(sql);
            }
            ui_.pb1->setValue(progressValue(handover.linesDone()));
            services_.ShowStatus(QString::number(handover.linesDone()) + QStringLiteral(" of ") +
                                 QString::number(count.lines) + QStringLiteral(" Lines done"));
        };
        // Posted to an object of this scope, so that none arrives once the run is over.
        QObject pieceTaker;
        handover.setPieceReady(
            [&] { QMetaObject::invokeMethod(&pieceTaker, showProgress, Qt::QueuedConnection); });
        const bool ran = services_.runWork(
            QStringLiteral(" Importing ") + path,
            [&](const std::shared_ptr<db::Canceller>& canceller) {
                handover.setCanceller(canceller);
                Importer importer(std::move(plan), connection.get(), handover);
                outcome = importer.run(reader);
            },
            showProgress);
        if (!ran) {
            state_.cnMain = std::move(connection);
            prompts.message(db::busyError().message + QStringLiteral("  Process Aborted."), {});
            return;
        }
        pane.append(handover.takeSql());
    }
    if (connection && !state_.cnMain) {
        state_.cnMain = std::move(connection);
    }
    ui_.pb1->setValue(progressValue(outcome.lines));
    services_.ShowProgress(QString());
    const QString summary = QStringLiteral(" Lines done, ") +
                            QString::number(outcome.refused.size()) + QStringLiteral(" refused; ") +
                            importSummary(outcome) + QLatin1Char('.');
    const QString lines = QString::number(outcome.lines);
    // A stop the user asked for is told in the status bar, with how far into the file it got.
    services_.ShowStatus(outcome.stopped
                             ? services_.stoppedStatus() + QStringLiteral(": ") + lines +
                                   QStringLiteral(" of ") + QString::number(count.lines) + summary
                             : lines + summary);
    showOutcome(outcome);
}

void DataTransfer::showOutcome(const ImportOutcome& outcome) {
    if (!outcome.stopped) {
        services_.prompts().message(
            QStringLiteral("Process Complete!") + QStringLiteral(" Total Lines: ") +
                QString::number(outcome.lines) + QStringLiteral(" Error: ") +
                QString::number(outcome.refused.size()),
            {});
    }

    QTableWidget* list = ui_.FlexMain;
    list->setUpdatesEnabled(false);
    list->clear();
    list->setRowCount(static_cast<int>(outcome.refused.size() + kSpareRows));
    list->setColumnCount(4);
    // Row 0 and column 0 are a flex grid's fixed header row and column: the headers say what
    // the columns hold instead, and the list reads like a report.
    list->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("Record"), QStringLiteral("Line"), QStringLiteral("Reason")});
    list->setColumnHidden(0, true);
    list->setRowHidden(0, true);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    const auto cell = [](const QString& text, bool tip) {
        auto* item = new QTableWidgetItem(text);
        if (tip) {
            item->setToolTip(text);
        }
        return item;
    };
    for (qsizetype k = 0; k < outcome.refused.size(); ++k) {
        const RefusedLine& refused = outcome.refused.at(k);
        const int row = static_cast<int>(k + 1);
        list->setItem(row, kRecordColumn, cell(refused.record, true));
        list->setItem(row, kLineNumberColumn, cell(QString::number(refused.lineNumber), false));
        list->setItem(row, kErrorColumn, cell(refused.error, true));
    }
    list->resizeColumnToContents(kLineNumberColumn);
    list->resizeColumnToContents(kRecordColumn);
    list->setColumnWidth(kRecordColumn,
                         qMin(list->columnWidth(kRecordColumn), kWidestRecordColumn));
    list->setUpdatesEnabled(true);
    ui_.opFlex->click();
}

}  // namespace tabrix::transfer
