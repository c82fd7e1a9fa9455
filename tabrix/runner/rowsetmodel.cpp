/*
 * Serves one shared result row set to Qt item views without copying its values. setRows resets the
 * model and notes which columns are numeric, data turns each view role into shown text, NULL
 * styling or alignment, and sortByColumn installs a permutation of row set rows. Every cell access
 * goes through holds and rowSetRow, so a grid row becomes a row set row only through order_, which
 * stays empty until the first sort. A sort keeps persistent indexes (selection, current cell) on
 * the same rows by mapping them through the inverse of the new order.
 */
#include "runner/rowsetmodel.h"

#include <QBrush>
#include <QFont>

#include "db/rowset.h"
#include "runner/celltext.h"
#include "runner/rowsort.h"

namespace tabrix::runner {

void RowSetModel::setRows(std::shared_ptr<const db::RowSet> rows) {
    // The reset brackets make views drop every index and ask again for counts, headers and cells,
    // so no view reads the old row set with the new columns.
    beginResetModel();
    rows_ = std::move(rows);
    order_.clear();
    // clear() keeps the capacity, so the previous permutation, one int per row, would stay
    // allocated without this.
    order_.shrink_to_fit();
    sortColumn_ = -1;
    sortOrder_ = Qt::AscendingOrder;
    // data indexes numericColumns_ by column without a bounds check, so it is rebuilt here inside
    // the reset to have exactly one entry per column; with null rows columns() is empty and so is
    // this list.
    numericColumns_.clear();
    for (const db::Column& column : columns()) {
        numericColumns_.push_back(isNumericType(column.adoType));
    }
    endResetModel();
}

const db::Columns& RowSetModel::columns() const {
    // A static empty list lets callers hold the returned reference even while there are no rows.
    static const db::Columns kNone;
    return rows_ ? rows_->columns() : kNone;
}

// Precondition: gridRow lies inside the grid, which holds checks for every caller here. Example:
// with order_ {2, 0, 1}, grid row 0 is row set row 2; with order_ empty, grid row 0 is row set row
// 0.
qsizetype RowSetModel::rowSetRow(int gridRow) const {
    return order_.empty() ? gridRow : order_[static_cast<std::size_t>(gridRow)];
}

bool RowSetModel::holds(int gridRow, int column) const {
    // rowCount and columnCount are 0 while rows_ is null, so a true result also means rows_ may be
    // dereferenced.
    return gridRow >= 0 && gridRow < rowCount() && column >= 0 && column < columnCount();
}

QVariant RowSetModel::value(int gridRow, int column) const {
    return holds(gridRow, column) ? rows_->value(rowSetRow(gridRow), column) : QVariant();
}

QVariant RowSetModel::exactValue(int gridRow, int column) const {
    return holds(gridRow, column) ? rows_->exactValue(rowSetRow(gridRow), column) : QVariant();
}

bool RowSetModel::isNull(int gridRow, int column) const {
    // A cell the grid does not have counts as NULL, so it gets the NULL look as well.
    return !holds(gridRow, column) || rows_->isNull(rowSetRow(gridRow), column);
}

QString RowSetModel::shownText(int gridRow, int column) const {
    if (!holds(gridRow, column)) {
        return {};
    }
    // A cell lays out and paints all the text it is given: a long value is cut before it
    // is even read whole.
    bool cut = false;
    const QVariant prefix = rows_->valuePrefix(rowSetRow(gridRow), column, kShownBytes, &cut);
    QString text = cellText(prefix);
    if (prefix.typeId() == QMetaType::QByteArray) {
        return text;  // cut with its own "..." already
    }
    // A second limit on characters: the prefix may still hold more text than a cell should lay
    // out.
    if (text.size() > kShownChars) {
        text.truncate(kShownChars);
        cut = true;
    }
    // One ellipsis character (U+2026) marks a cut, whether the bytes or the characters were the
    // limit.
    return cut ? text + QChar(0x2026) : text;
}

bool RowSetModel::sortByColumn(int column, Qt::SortOrder sortOrder) {
    if (!rows_ || column < 0 || column >= rows_->columnCount()) {
        return false;
    }
    // The new order is built before the views are told of the change, so they keep seeing a
    // consistent old layout until it is ready.
    std::vector<int> order = sortOrder == Qt::AscendingOrder ? ascendingRows(*rows_, column)
                                                             : descendingRows(*rows_, column);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Selected and current cells move with their rows.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    // The inverse permutation is only needed when some view holds persistent indexes.
    if (!before.isEmpty()) {
        std::vector<int> gridRowOf(order.size());
        for (std::size_t gridRow = 0; gridRow < order.size(); ++gridRow) {
            // gridRowOf inverts order: example, order {2, 0, 1} gives gridRowOf[2] = 0,
            // gridRowOf[0] = 1, gridRowOf[1] = 2.
            gridRowOf[static_cast<std::size_t>(order[gridRow])] = static_cast<int>(gridRow);
        }
        after.reserve(before.size());
        for (const QModelIndex& old : before) {
            // rowSetRow still reads the old order_ here, which is why order_ is replaced only
            // after this loop: an index on old grid row 0 under the set's own order (row set row
            // 0) moves to grid row 1 in the example above.
            const auto setRow = static_cast<std::size_t>(rowSetRow(old.row()));
            after << index(gridRowOf[setRow], old.column());
        }
    }
    order_ = std::move(order);
    sortColumn_ = column;
    sortOrder_ = sortOrder;
    // before and after have the same length and order, as changePersistentIndexList needs.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return true;
}

int RowSetModel::rowCount(const QModelIndex& parent) const {
    // The model is a flat table: any valid parent has no children.
    return parent.isValid() || !rows_ ? 0 : static_cast<int>(rows_->rowCount());
}

int RowSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !rows_ ? 0 : rows_->columnCount();
}

QVariant RowSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !rows_) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return shownText(index.row(), index.column());
        case Qt::FontRole:
            if (isNull(index.row(), index.column())) {
                QFont font;
                font.setItalic(true);
                return font;
            }
            return {};
        case Qt::ForegroundRole:
            if (isNull(index.row(), index.column())) {
                return QBrush(Qt::gray);
            }
            return {};
        case Qt::TextAlignmentRole:
            // The column is inside numericColumns_ because a valid index lies inside columnCount,
            // which matches the list built in setRows.
            return numericColumns_[static_cast<std::size_t>(index.column())]
                       ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant RowSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const db::Columns& all = columns();
        return section >= 0 && section < all.size() ? QVariant(all.at(section).name) : QVariant();
    }
    // Vertical headers and other roles fall back to the base class.
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace tabrix::runner
