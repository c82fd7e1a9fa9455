/*
 * Drives the main window's result grid. It shows a row set in dg_Main through model_, sizes and
 * sorts its columns, opens a cell's whole value, and saves all or the selected rows as CSV. It
 * also switches between that grid and FlexMain, the list of lines an import refused; both share
 * the caption above them. Most actions first check state_.rsGrid and do nothing, or only show a
 * status, when it is empty. Shift+F4 reaches the cell viewer through the event filter on dg_Main.
 */
#include "runner/resultview.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <vector>

#include "db/rowset.h"
#include "panetools/textfile.h"
#include "platform/prompts.h"
#include "runner/celltext.h"
#include "runner/gridcsv.h"
#include "ui_frmmain.h"
#include "window/windowservices.h"
#include "window/windowstate.h"

namespace tabrix::runner {

namespace {

constexpr int kDataViewTab = 2;
// A long text column would otherwise push the others out of sight.
constexpr int kWidestColumn = 320;
// Rows that columns are sized from: those in sight, within these bounds.
constexpr int kFewestSizedRows = 40;
constexpr int kMostSizedRows = 200;

}  // namespace

namespace {

// "1 selected row", "3 selected rows".
QString selectedRowsText(qsizetype selected) {
    return QLocale(QLocale::English).toString(static_cast<qlonglong>(selected)) +
           (selected == 1 ? QStringLiteral(" selected row") : QStringLiteral(" selected rows"));
}

}  // namespace

QString flexCaption(const QTableWidget& list) {
    // An empty list gets its own caption, not a count of zero.
    if (list.rowCount() == 0) {
        return QStringLiteral("No import has refused a line yet");
    }
    // An empty line leaves its record empty, but never its line number.
    int refused = 0;
    // Counts rows whose third column holds a line number.
    for (int row = 0; row < list.rowCount(); ++row) {
        const QTableWidgetItem* lineNumber = list.item(row, 2);
        if (lineNumber != nullptr && !lineNumber->text().isEmpty()) {
            ++refused;
        }
    }
    return QStringLiteral("Lines the last import refused: ") + QString::number(refused);
}

QString rowCountText(qsizetype rows) {
    // Grouped with commas in English: 1200 becomes "1,200 rows", and 1 becomes "1 row".
    return QLocale(QLocale::English).toString(static_cast<qlonglong>(rows)) +
           (rows == 1 ? QStringLiteral(" row") : QStringLiteral(" rows"));
}

QString allRowsChoice(qsizetype rows) {
    return QStringLiteral("All ") + rowCountText(rows);
}

QString selectedRowsChoice(qsizetype selected) {
    // One row gives "The selected row"; three give "The 3 selected rows".
    return selected == 1 ? QStringLiteral("The selected row")
                         : QStringLiteral("The ") + selectedRowsText(selected);
}

QString saveGridQuestion(qsizetype rows, qsizetype selected) {
    // For example: "All 1,200 rows or the 3 selected rows?".
    return allRowsChoice(rows) + QStringLiteral(" or the ") + selectedRowsText(selected) +
           QLatin1Char('?');
}

QString noRowSetStatus() {
    return QStringLiteral(" No row set: run a statement that returns rows first");
}

ResultView::ResultView(window::WindowState& state, Ui::frmMain& ui,
                       window::WindowServices& services, QObject* parent)
    : QObject(parent), state_(state), ui_(ui), services_(services) {
    // The grid reads from model_, which this object owns.
    ui_.dg_Main->setModel(&model_);
    ui_.dg_Main->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_.dg_Main->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = ui_.dg_Main->horizontalHeader();
    header->setSortIndicatorShown(true);
    // Column -1 clears the indicator, so no column shows as sorted.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    ui_.lblRecCount->setTextFormat(Qt::PlainText);
    // Lets eventFilter catch Shift+F4 on the grid.
    ui_.dg_Main->installEventFilter(this);
    // Starts with whichever grid the radio buttons already choose.
    if (ui_.opDG->isChecked()) {
        opDG_Click();
    } else {
        opFlex_Click();
    }
}

void ResultView::showRows(std::shared_ptr<const db::RowSet> rows, const QString& statement) {
    // The count is read before rows is moved into the model.
    const qsizetype count = rows ? rows->rowCount() : 0;
    model_.setRows(std::move(rows));
    ui_.dg_Main->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    ui_.SSTab1->setCurrentIndex(kDataViewTab);
    ui_.lblRecCount->setText(QString::number(count));
    // New rows always bring the data grid to the front, even if the refused lines were shown.
    ui_.opDG->setChecked(true);
    opDG_Click();
    sizeColumns();
    ui_.dg_MainCaption->setStatement(statement);
    ui_.dg_Main->setFocus();
}

void ResultView::forgetRows() {
    // Clears the shared row set and its statement, which the other checks on rsGrid depend on.
    state_.rsGrid.reset();
    state_.sGridQuery.clear();
    model_.setRows(nullptr);
    ui_.dg_Main->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    ui_.lblRecCount->clear();
    ui_.dg_MainCaption->setStatement(QString());
    // The caption keeps the refused-lines text when that grid is in front.
    if (ui_.opFlex->isChecked()) {
        ui_.dg_MainCaption->showInstead(flexCaption(*ui_.FlexMain));
    }
}

void ResultView::sizeColumns() {
    // From the rows in sight only, as the cells show them: sizing from every row would lay
    // out every value, however many and however long.
    QTableView* grid = ui_.dg_Main;
    const int rowHeight = qMax(1, grid->verticalHeader()->defaultSectionSize());
    // A grid shown again just now may not know its height yet: a screenful at least.
    const int firstInSight = qMax(0, grid->rowAt(0));
    // Example: a 600-pixel viewport with 20-pixel rows gives 31, which is raised to 40. With 25
    // rows from the top, only 25 are measured.
    const int rowsInSight =
        qMin(model_.rowCount() - firstInSight,
             qBound(kFewestSizedRows, grid->viewport()->height() / rowHeight + 1, kMostSizedRows));
    const int gridLine = grid->showGrid() ? 1 : 0;
    for (int column = 0; column < model_.columnCount(); ++column) {
        // Starts from the header's width, takes the widest measured cell plus one pixel for the
        // grid line, and is capped at kWidestColumn.
        int width = grid->horizontalHeader()->sectionSizeHint(column);
        for (int row = firstInSight; row < firstInSight + rowsInSight; ++row) {
            width =
                qMax(width, grid->sizeHintForIndex(model_.index(row, column)).width() + gridLine);
        }
        grid->setColumnWidth(column, qMin(width, kWidestColumn));
    }
}

QList<int> ResultView::selectedRows() const {
    QList<int> rows;
    // seen drops rows that overlapping ranges repeat. Rows come in the order of the ranges, not
    // sorted.
    std::vector<bool> seen(static_cast<std::size_t>(model_.rowCount()));
    for (const QItemSelectionRange& range : ui_.dg_Main->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (!seen[static_cast<std::size_t>(row)]) {
                seen[static_cast<std::size_t>(row)] = true;
                rows << row;
            }
        }
    }
    return rows;
}

void ResultView::dg_Main_HeadClick(int ColIndex) {
    // A second click on the same header reverses the order.
    const Qt::SortOrder order =
        model_.sortColumn() == ColIndex && model_.sortOrder() == Qt::AscendingOrder
            ? Qt::DescendingOrder
            : Qt::AscendingOrder;
    // Sorting has no message of its own: without a row set or such a column it does nothing.
    if (!state_.rsGrid || !model_.sortByColumn(ColIndex, order)) {
        return;
    }
    // The indicator moves only after the model has sorted.
    ui_.dg_Main->horizontalHeader()->setSortIndicator(ColIndex, order);
    // Other rows are in sight now, and their values may be wider.
    sizeColumns();
}

void ResultView::dg_Main_DblClick(const QModelIndex& index) {
    if (!index.isValid() || !state_.rsGrid) {
        return;
    }
    const int row = index.row();
    const int column = index.column();
    // exactValue gives the whole value. The title reads, for example, "name, row 5: NULL" or
    // "data, row 2: 16 bytes".
    const QVariant value = model_.exactValue(row, column);
    QString title = model_.headerData(column, Qt::Horizontal).toString() +
                    QStringLiteral(", row ") + QString::number(row + 1);
    if (model_.isNull(row, column)) {
        title += QStringLiteral(": NULL");
    } else if (value.typeId() == QMetaType::QByteArray) {
        title += QStringLiteral(": ") + QString::number(value.toByteArray().size()) +
                 QStringLiteral(" bytes");
    }
    services_.prompts().showText(title,
                                 model_.isNull(row, column) ? QString() : wholeCellText(value));
}

bool ResultView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_.dg_Main && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Shift with F4, with no other modifier, opens the current cell.
        if (key->key() == Qt::Key_F4 && key->modifiers() == Qt::ShiftModifier) {
            dg_Main_DblClick(ui_.dg_Main->currentIndex());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ResultView::chkSelAll_Click() {
    if (!state_.rsGrid) {
        services_.ShowStatus(noRowSetStatus());
        return;
    }
    ui_.dg_Main->selectAll();
}

void ResultView::cdSaveGrid_Click() {
    if (!state_.rsGrid) {
        services_.ShowStatus(noRowSetStatus());
        return;
    }
    QList<int> rows = selectedRows();
    // Sorted so that saved rows follow the grid's order, not the order they were selected in.
    std::sort(rows.begin(), rows.end());
    // A click on a cell selects its row: the user says whether that row is what to save.
    bool selection = !rows.isEmpty() && rows.size() < model_.rowCount();
    if (selection) {
        const auto answer = services_.prompts().choose(
            saveGridQuestion(model_.rowCount(), rows.size()), QStringLiteral("Save Grid"),
            {allRowsChoice(model_.rowCount()), selectedRowsChoice(rows.size())});
        if (!answer) {
            return;
        }
        // Choice 1 is the second offered, the selected rows. No answer stops the save.
        selection = *answer == 1;
    }
    if (!selection) {
        // Fills rows with every index from 0 to rowCount - 1.
        rows.resize(model_.rowCount());
        std::iota(rows.begin(), rows.end(), 0);
    }
    platform::FileDialogOptions options;
    options.title =
        selection ? QStringLiteral("Save the selected rows") : QStringLiteral("Save the grid");
    options.defaultExtension = QStringLiteral("csv");
    options.filters = {QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*)")};
    // The last file saved to is offered again.
    options.fileName = lastCsvFile_;
    const auto chosen = services_.prompts().saveFile(options);
    // A cancelled dialog or an empty name saves nothing.
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    lastCsvFile_ = *chosen;
    // The writer is given the device for the file; a failure comes back as its reason, shown in a
    // critical message, and no status is set.
    const auto failure = panetools::ReplaceFileContent(
        *chosen, [&](QIODevice& device) { return writeGridCsv(device, model_, rows); });
    if (failure) {
        services_.prompts().message(panetools::fileNotWrittenMessage(*chosen, *failure), {},
                                    platform::MessageIcon::Critical);
        return;
    }
    services_.ShowStatus(QString::number(rows.size()) + QStringLiteral(" Rows saved to ") +
                         *chosen);
}

void ResultView::opDG_Click() {
    ui_.dg_Main->setVisible(true);
    ui_.FlexMain->setVisible(false);
    ui_.dg_Main->raise();
    ui_.lblRecCount->setVisible(true);
    // Sets the caption's own statement again, replacing the text opFlex_Click showed in its place.
    ui_.dg_MainCaption->setStatement(ui_.dg_MainCaption->statement());
}

void ResultView::opFlex_Click() {
    ui_.dg_Main->setVisible(false);
    ui_.FlexMain->setVisible(true);
    ui_.FlexMain->raise();
    // The count and the statement above belong to the other grid.
    ui_.lblRecCount->setVisible(false);
    ui_.dg_MainCaption->showInstead(flexCaption(*ui_.FlexMain));
}

void ResultView::FlexMain_Click(int row, int column) {
    const QTableWidgetItem* cell = ui_.FlexMain->item(row, column);
    // An empty cell may have no item, so it shows empty text.
    services_.prompts().showText(QStringLiteral(" "), cell != nullptr ? cell->text() : QString());
}

}  // namespace tabrix::runner
