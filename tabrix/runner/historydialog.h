#pragma once

#include <QDialog>
#include <QList>

#include "runner/statementhistory.h"

class QCheckBox;
class QLineEdit;
class QTreeWidget;

namespace tabrix::runner {

// Lists the statement history, newest first, each statement with when it ran, how it ended
// and on which database, with a filter box: Enter (or OK, or a double click) chooses the
// current statement, the arrow keys move through the list while the filter has the focus.
// Clearing the history and turning it off are asked of the owner.
class HistoryDialog : public QDialog {
    Q_OBJECT

public:
    HistoryDialog(QList<HistoryEntry> entries, bool kept, QWidget* parent = nullptr);

    void setEntries(QList<HistoryEntry> entries);
    // The chosen statement, "" when none.
    QString chosenStatement() const;

signals:
    void clearRequested();
    void keptChanged(bool kept);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMatching();

    QList<HistoryEntry> entries_;
    QList<HistoryEntry> shown_;
    QLineEdit* filter_;
    QTreeWidget* list_;
    QCheckBox* keep_;
};

// How a statement shows in one row of the list: its lines joined by blanks, cut short.
QString historyRowText(const QString& statement);
// When a statement ran, as the list shows it: "2026-12-14 22:19"; "" when not known.
QString historyTimeText(const QDateTime& time);

}  // namespace tabrix::runner
