#pragma once

#include <QList>
#include <QObject>

#include <memory>

#include "runner/rowsetmodel.h"
#include "window/windowparts.h"

class QTableWidget;

namespace tabrix::runner {

// The "Data View" tab: the result grid dg_Main over the grid row set, the flex grid FlexMain
// in the same place, the record count, the caption, and the switch between the two grids.
class ResultView : public QObject {
    Q_OBJECT

public:
    ResultView(window::WindowState& state, Ui::frmMain& ui, window::WindowServices& services,
               QObject* parent = nullptr);

    RowSetModel& model() { return model_; }
    const RowSetModel& model() const { return model_; }

    // Shows a statement's rows in dg_Main, in front on the "Data View" tab, with their count
    // and the statement as the grid's caption.
    void showRows(std::shared_ptr<const db::RowSet> rows, const QString& statement);
    // The window works on another database: the grid lets go of the last one's rows.
    void forgetRows();
    // The grid rows selected in dg_Main, each once, in the order the grid's selection yields
    // them: range by range, in the order the ranges were selected.
    QList<int> selectedRows() const;

    void dg_Main_HeadClick(int ColIndex);
    // A double-click on a cell, or Shift+F4 on the current one, shows its whole value.
    void dg_Main_DblClick(const QModelIndex& index);
    void chkSelAll_Click();
    // Saves the rows the grid shows, or the selected ones, in grid order, as a CSV file.
    void cdSaveGrid_Click();
    void opDG_Click();
    void opFlex_Click();
    void FlexMain_Click(int row, int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sizeColumns();

    window::WindowState& state_;
    Ui::frmMain& ui_;
    window::WindowServices& services_;
    RowSetModel model_;
    QString lastCsvFile_;
};

// What the caption above the grids says while the flex grid is in front.
QString flexCaption(const QTableWidget& list);
// What the status bar says when a grid command finds no row set.
QString noRowSetStatus();
// "1,000,000 rows", "1 row".
QString rowCountText(qsizetype rows);
// What Save Grid asks when some rows are selected: "All 1,000,000 rows or the 1 selected
// row?", and its two answers: "All 1,000,000 rows", "The selected row" ("The 3 selected
// rows").
QString saveGridQuestion(qsizetype rows, qsizetype selected);
QString allRowsChoice(qsizetype rows);
QString selectedRowsChoice(qsizetype selected);

}  // namespace tabrix::runner
