#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace tabrix::runner {

// Lists the statement history, newest first, with a filter box: Enter (or OK, or a double
// click) chooses the current statement, the arrow keys move through the list while the
// filter has the focus. Clearing the history and turning it off are asked of the owner.
class HistoryDialog : public QDialog {
    Q_OBJECT

public:
    HistoryDialog(QStringList entries, bool kept, QWidget* parent = nullptr);

    void setEntries(QStringList entries);
    // The chosen statement, "" when none.
    QString chosenStatement() const;

signals:
    void clearRequested();
    void keptChanged(bool kept);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMatching();

    QStringList entries_;
    QStringList shown_;
    QLineEdit* filter_;
    QListWidget* list_;
    QCheckBox* keep_;
};

// How a statement shows in one row of the list: its lines joined by blanks, cut short.
QString historyRowText(const QString& statement);

}  // namespace tabrix::runner
