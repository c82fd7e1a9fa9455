/*
 * Turns the grid's selection into tab-separated text and puts it on the clipboard when the copy
 * keys are pressed. The constructor installs an event filter on the grid, which catches the key
 * press and calls selectionText. selectionText gathers the selected rows and columns and hands
 * them, with the column headers, to tabSeparatedText. The model supplies the header names, the
 * NULL test and the exact values, which wholeCellText writes out.
 */
#include "runner/gridcopy.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>

#include <set>

#include "platform/clipboard.h"
#include "runner/celltext.h"
#include "runner/rowsetmodel.h"

namespace tabrix::runner {

namespace {

QString quotedCell(const QString& cell) {
    // A cell like a"b stays as it is; "x" becomes """x""", and one that holds a TAB is wrapped in
    // quotes.
    const bool needsQuotes = cell.startsWith(QLatin1Char('"')) ||
                             cell.contains(QLatin1Char('\t')) || cell.contains(QLatin1Char('\r')) ||
                             cell.contains(QLatin1Char('\n'));
    if (!needsQuotes) {
        return cell;
    }
    QString doubled = cell;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString tabSeparatedLine(const QStringList& cells) {
    QStringList quoted;
    quoted.reserve(cells.size());
    for (const QString& cell : cells) {
        quoted << quotedCell(cell);
    }
    return quoted.join(QLatin1Char('\t'));
}

}  // namespace

QString tabSeparatedText(const QStringList& columnNames, const QList<QStringList>& rows) {
    QStringList lines;
    lines.reserve(rows.size() + 1);
    lines << tabSeparatedLine(columnNames);
    for (const QStringList& row : rows) {
        lines << tabSeparatedLine(row);
    }
    return lines.join(QStringLiteral("\r\n"));
}

GridCopy::GridCopy(QTableView& grid, const RowSetModel& model, QObject* parent)
    : QObject(parent), grid_(grid), model_(model) {
    grid_.installEventFilter(this);
}

QString GridCopy::selectionText() const {
    const QModelIndexList selected = grid_.selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        return {};
    }
    // Ordered sets put the rows and columns in grid order and keep each one once, whatever order
    // the selection model lists them in.
    std::set<int> rowNumbers;
    std::set<int> columnNumbers;
    for (const QModelIndex& index : selected) {
        rowNumbers.insert(index.row());
        columnNumbers.insert(index.column());
    }
    QStringList names;
    for (const int column : columnNumbers) {
        names << model_.headerData(column, Qt::Horizontal).toString();
    }
    const QItemSelectionModel& selection = *grid_.selectionModel();
    QList<QStringList> rows;
    rows.reserve(static_cast<qsizetype>(rowNumbers.size()));
    for (const int row : rowNumbers) {
        QStringList cells;
        for (const int column : columnNumbers) {
            // The rows and columns span every selected cell, so a cell inside that span may be
            // unselected, and it is then written empty.
            const bool copied =
                selection.isSelected(model_.index(row, column)) && !model_.isNull(row, column);
            cells << (copied ? wholeCellText(model_.exactValue(row, column)) : QString());
        }
        rows << cells;
    }
    return tabSeparatedText(names, rows);
}

bool GridCopy::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        const QString text = selectionText();
        if (!text.isEmpty()) {
            platform::putOnClipboard(text);
        }
        // The key press is consumed even when nothing is copied, so the grid never handles the
        // copy keys itself.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tabrix::runner
