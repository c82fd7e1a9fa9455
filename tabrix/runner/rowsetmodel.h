#pragma once

#include <QAbstractTableModel>

#include <memory>
#include <vector>

#include "db/column.h"

namespace tabrix::db {
class RowSet;
}

namespace tabrix::runner {

// The rows of one result as the result grid shows them. The row set stays the only copy of
// the values; sorting only reorders a list of row numbers. "Grid rows" count in the order the
// grid shows, "row set rows" in the order the statement returned them.
class RowSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows these rows in their own order; null shows none.
    void setRows(std::shared_ptr<const db::RowSet> rows);
    const std::shared_ptr<const db::RowSet>& rows() const { return rows_; }

    // Each column's name (the field it shows) and ADO type code, in grid column order.
    const db::Columns& columns() const;
    qsizetype rowSetRow(int gridRow) const;
    // The value at a grid row and column: typed, an invalid QVariant for NULL (and for a cell
    // the grid does not have).
    QVariant value(int gridRow, int column) const;
    // The value as written out to a database: a decimal keeps its exact digits.
    QVariant exactValue(int gridRow, int column) const;
    bool isNull(int gridRow, int column) const;
    // What the cell shows: the value's text, a long one cut after kShownChars characters
    // with "…".
    QString shownText(int gridRow, int column) const;

    // Orders the grid by a column (see ascendingRows and descendingRows). False, and nothing
    // changed, when there are no rows or no such column.
    bool sortByColumn(int column, Qt::SortOrder order = Qt::AscendingOrder);
    // The column the grid is sorted by; -1 while it shows the row set's own order.
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    bool holds(int gridRow, int column) const;

    std::shared_ptr<const db::RowSet> rows_;
    std::vector<int> order_;  // row set row of each grid row; empty for the set's own order
    std::vector<bool> numericColumns_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace tabrix::runner
