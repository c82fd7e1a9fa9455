#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QTableView;

namespace tabrix::runner {

class RowSetModel;

// Cells as spreadsheets take them from the clipboard: the column names on the first line,
// then one line per row, cells separated by TAB and lines by CR LF, no line break at the
// end. A cell that holds a TAB, a line break or begins with a double quote is put in double
// quotes, its own quotes doubled, so that it stays one cell.
QString tabSeparatedText(const QStringList& columnNames, const QList<QStringList>& rows);

// Ctrl+C (the platform's copy keys) in the result grid copies the selected cells with their
// column names: every row and column that holds a selected cell, in grid order; a NULL and
// a cell not selected are copied empty. Without a selection the clipboard is left alone.
class GridCopy : public QObject {
    Q_OBJECT

public:
    GridCopy(QTableView& grid, const RowSetModel& model, QObject* parent = nullptr);

    // The text Ctrl+C puts on the clipboard; "" when nothing is selected.
    QString selectionText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView& grid_;
    const RowSetModel& model_;
};

}  // namespace tabrix::runner
