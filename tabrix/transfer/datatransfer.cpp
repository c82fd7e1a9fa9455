#include "transfer/datatransfer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableWidget>

#include <limits>

#include "browser/schemabrowser.h"
#include "db/connection.h"
#include "platform/prompts.h"
#include "platform/textpane.h"
#include "templates/listcopy.h"
#include "transfer/delimitedfile.h"
#include "transfer/importer.h"
#include "ui_frmmain.h"
#include "window/windowservices.h"
#include "window/windowstate.h"

namespace tabrix::transfer {

namespace {

// Often enough to look alive, seldom enough to cost nothing.
constexpr qint64 kShowProgressEveryMsecs = 200;
// The output pane takes the statements in pieces of about this many characters at most.
constexpr qsizetype kPanePieceChars = qsizetype{4} << 20;
// Rows of the refused-line list beyond the refused lines.
constexpr qsizetype kSpareRows = 10;
constexpr int kRecordColumn = 1;
constexpr int kLineNumberColumn = 2;
constexpr int kErrorColumn = 3;

const QString kCrLf = QStringLiteral("\r\n");

bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}

int progressValue(qint64 lines) {
    return static_cast<int>(qMin<qint64>(lines, std::numeric_limits<int>::max()));
}

}  // namespace

// What a run shows while it runs: the statements in the output pane, piece by piece, and
// its progress in pb1 and the status bar, with the window painted between the groups.
class DataTransfer::WindowSink : public ImportSink {
public:
    WindowSink(DataTransfer& transfer, qint64 fileLines, TextEncoding encoding)
        : transfer_(transfer),
          pane_(transfer.ui_.txOut),
          fileLines_(fileLines),
          encoding_(encodingName(encoding)) {
        sinceShown_.start();
    }

    void appendSql(const QString& text) override {
        pending_ += text;
        if (pending_.size() >= kPanePieceChars) {
            flush();
        }
    }

    bool keepGoing(qint64 linesDone) override {
        if (sinceShown_.elapsed() >= kShowProgressEveryMsecs) {
            flush();
            transfer_.ui_.pb1->setValue(progressValue(linesDone));
            transfer_.services_.ShowStatus(
                QString::number(linesDone) + QStringLiteral(" of ") + QString::number(fileLines_) +
                QStringLiteral(" Lines done; the file is read as ") + encoding_);
            sinceShown_.restart();
        }
        // Where the platform can, timers wait: they could start other commands in the middle.
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        return !transfer_.stopRequested_;
    }

    void flush() {
        if (!pending_.isEmpty()) {
            pane_.append(pending_);
            pending_.clear();
        }
    }

private:
    DataTransfer& transfer_;
    platform::TextPane pane_;
    qint64 fileLines_;
    QString encoding_;
    QString pending_;
    QElapsedTimer sinceShown_;
};

// The window while a run goes on: only "Stop" and Escape take input.
class DataTransfer::RunningState {
public:
    explicit RunningState(DataTransfer& transfer) : transfer_(transfer) {
        transfer_.running_ = true;
        transfer_.stopRequested_ = false;
        setButtons(true);
        qApp->installEventFilter(&transfer_);
    }
    ~RunningState() {
        qApp->removeEventFilter(&transfer_);
        setButtons(false);
        transfer_.running_ = false;
    }
    RunningState(const RunningState&) = delete;
    RunningState& operator=(const RunningState&) = delete;

private:
    void setButtons(bool running) {
        transfer_.ui_.cdDtStop->setEnabled(running);
        transfer_.ui_.cdDtProcess->setEnabled(!running);
        transfer_.ui_.cdDTLocate->setEnabled(!running);
    }

    DataTransfer& transfer_;
};

DataTransfer::DataTransfer(window::WindowState& state, Ui::frmMain& ui,
                           window::WindowServices& services, const browser::SchemaBrowser& browser,
                           QObject* parent)
    : QObject(parent), state_(state), ui_(ui), services_(services), browser_(browser) {}

void DataTransfer::showLineCount(qint64 lines) {
    // A bar whose maximum is 0 would only show that it is busy.
    ui_.pb1->setRange(0, progressValue(qMax<qint64>(lines, 1)));
    ui_.pb1->setValue(0);
    if (auto* panel = ui_.Sbmain->findChild<QLabel*>(QStringLiteral("Sbmain_Panel1"))) {
        panel->setText(QString::number(lines) + QStringLiteral(" Lines"));
    }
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
}

QString DataTransfer::tableSql(const QString& table) const {
    // The table listed last may be one of another schema, which its list entry names whole.
    if (table == browser_.currentTableName()) {
        return browser_.currentTableSql();
    }
    return browser::sqlName(table, browser_.identifierStyle());
}

void DataTransfer::cdDtProcess_Click() {
    if (running_) {
        return;
    }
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
    DelimitedFileReader reader(path, count.encoding);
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
    const bool needsDatabase =
        plan.runInsert || hasKeyColumn(importColumns(names, browser_.identifierStyle()));
    if (needsDatabase && !services_.openDBConnection()) {
        return;
    }
    // Names are quoted as the connection just opened wants them.
    plan.columns = importColumns(names, browser_.identifierStyle());
    plan.table = tableSql(table);
    // Painting between groups lets queued calls run, and any command may open a new
    // connection, closing this one: the run keeps its connection to itself.
    std::unique_ptr<db::Connection> connection = needsDatabase ? std::move(state_.cnMain) : nullptr;

    showLineCount(count.lines);
    ImportOutcome outcome;
    {
        const RunningState running(*this);
        WindowSink sink(*this, count.lines, count.encoding);
        Importer importer(std::move(plan), connection.get(), sink);
        outcome = importer.run(reader);
        sink.flush();
    }
    if (connection && !state_.cnMain) {
        state_.cnMain = std::move(connection);
    }
    ui_.pb1->setValue(progressValue(outcome.lines));
    services_.ShowStatus(QString::number(outcome.lines) + QStringLiteral(" Lines done, ") +
                         QString::number(outcome.refused.size()) +
                         QStringLiteral(" refused; the file was read as ") +
                         encodingName(count.encoding) +
                         (outcome.stopped ? QStringLiteral(". Stopped.") : QStringLiteral(".")));
    showOutcome(outcome, count.lines);
}

void DataTransfer::showOutcome(const ImportOutcome& outcome, qint64 fileLines) {
    // A stopped run says so, and how far into the file it got.
    const QString errors = QStringLiteral(" Error: ") + QString::number(outcome.refused.size());
    const QString lines = QStringLiteral(" Total Lines: ") + QString::number(outcome.lines);
    services_.prompts().message(
        outcome.stopped ? QStringLiteral("Process Stopped!") + lines + QStringLiteral(" of ") +
                              QString::number(fileLines) + errors
                        : QStringLiteral("Process Complete!") + lines + errors,
        {});

    QTableWidget* list = ui_.FlexMain;
    list->setUpdatesEnabled(false);
    list->clear();
    list->setRowCount(static_cast<int>(outcome.refused.size() + kSpareRows));
    list->setColumnCount(4);
    for (qsizetype k = 0; k < outcome.refused.size(); ++k) {
        const RefusedLine& refused = outcome.refused.at(k);
        const int row = static_cast<int>(k + 1);
        list->setItem(row, kRecordColumn, new QTableWidgetItem(refused.record));
        list->setItem(row, kLineNumberColumn,
                      new QTableWidgetItem(QString::number(refused.lineNumber)));
        list->setItem(row, kErrorColumn, new QTableWidgetItem(refused.error));
    }
    list->setUpdatesEnabled(true);
    ui_.opFlex->click();
}

void DataTransfer::cdDtStop_Click() {
    if (running_) {
        stopRequested_ = true;
    }
}

bool DataTransfer::eventFilter(QObject* watched, QEvent* event) {
    if (!running_ || !isUserInput(event->type())) {
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        stopRequested_ = true;
        return true;
    }
    // A window hands its input on to its widgets, which are sorted out here in turn.
    if (!watched->isWidgetType() || watched == ui_.cdDtStop) {
        return QObject::eventFilter(watched, event);
    }
    return true;
}

}  // namespace tabrix::transfer
