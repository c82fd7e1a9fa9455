/*
 * Shows past statements in a dialog with a filter, and hands the chosen one back to the caller.
 * The constructor builds and wires the widgets, then showMatching fills the list from entries_.
 * shown_ keeps the matching entries in the same order as the list's rows, so chosenStatement can
 * map the current row back to its full statement text. setEntries replaces the entries and refills
 * the list. The keep box and the clear button only emit signals; the owner acts on them.
 */
#include "runner/historydialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tabrix::runner {

namespace {

constexpr qsizetype kLongestRow = 300;
constexpr qsizetype kLongestToolTip = 2000;

}  // namespace

QString historyRowText(const QString& statement) {
    // Only the first kLongestRow + 1 characters are simplified, so a huge statement is never
    // processed whole. For example, a 500-character statement is cut to 300 characters plus "...",
    // even if simplifying already made it shorter, because text was dropped.
    QString row = statement.left(kLongestRow + 1).simplified();
    if (row.size() > kLongestRow || statement.size() > kLongestRow + 1) {
        row = row.left(kLongestRow) + QStringLiteral("...");
    }
    return row;
}

QString historyTimeText(const QDateTime& time) {
    // A time that is not valid shows as an empty cell.
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                          : QString();
}

HistoryDialog::HistoryDialog(QList<HistoryEntry> entries, bool kept, QWidget* parent)
    : QDialog(parent), entries_(std::move(entries)) {
    setWindowTitle(QStringLiteral("Statement History"));
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("txHistoryFilter"));
    filter_->setPlaceholderText(QStringLiteral("Filter: words the statement or its database hold"));
    filter_->setClearButtonEnabled(true);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("lsHistory"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setHeaderLabels({QStringLiteral("Ran"), QStringLiteral("Result"),
                            QStringLiteral("Database"), QStringLiteral("Statement")});
    list_->header()->setStretchLastSection(true);
    keep_ = new QCheckBox(QStringLiteral("Keep the statements I run"), this);
    keep_->setObjectName(QStringLiteral("chKeepHistory"));
    keep_->setChecked(kept);
    auto* clear = new QPushButton(QStringLiteral("Clear History"), this);
    clear->setObjectName(QStringLiteral("cdClearHistory"));
    clear->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Insert"));

    auto* options = new QHBoxLayout;
    options->addWidget(keep_);
    options->addStretch(1);
    options->addWidget(clear);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter_);
    layout->addWidget(list_, 1);
    layout->addLayout(options);
    layout->addWidget(buttons);
    resize(900, 420);

    filter_->installEventFilter(this);
    connect(filter_, &QLineEdit::textChanged, this, &HistoryDialog::showMatching);
    // Enter in the filter box and activating a row both accept the dialog; the caller then reads
    // chosenStatement.
    connect(filter_, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(list_, &QTreeWidget::itemActivated, this, &QDialog::accept);
    connect(keep_, &QCheckBox::toggled, this, &HistoryDialog::keptChanged);
    connect(clear, &QPushButton::clicked, this, &HistoryDialog::clearRequested);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Fills the list once here, before any filter text exists.
    showMatching();
}

void HistoryDialog::setEntries(QList<HistoryEntry> entries) {
    entries_ = std::move(entries);
    showMatching();
}

void HistoryDialog::showMatching() {
    // shown_ and the list are cleared together, so row N of the list is always shown_[N].
    shown_.clear();
    list_->clear();
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const HistoryEntry& entry : entries_) {
        // The filter is tested against the database name and the statement together, with a line
        // break between them.
        if (!matchesFilter(entry.database + QLatin1Char('\n') + entry.statement, filter_->text())) {
            continue;
        }
        shown_ << entry;
        auto* item = new QTreeWidgetItem(
            list_, {historyTimeText(entry.time),
                    entry.succeeded ? QStringLiteral("OK") : QStringLiteral("Failed"),
                    entry.database, historyRowText(entry.statement)});
        item->setFont(3, fixed);
        // The tooltip holds up to kLongestToolTip characters of the statement, which is more than
        // the row text shows.
        item->setToolTip(3, entry.statement.left(kLongestToolTip));
        item->setToolTip(2, entry.database);
    }
    // The first three columns fit their contents but grow no wider than 260 pixels; the statement
    // column stretches over the rest.
    for (int column = 0; column < 3; ++column) {
        list_->resizeColumnToContents(column);
        list_->setColumnWidth(column, qMin(list_->columnWidth(column), 260));
    }
    // The first matching row becomes current, so Enter picks a statement without any arrow key.
    if (!shown_.isEmpty()) {
        list_->setCurrentItem(list_->topLevelItem(0));
    }
}

QString HistoryDialog::chosenStatement() const {
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    // indexOfTopLevelItem gives -1 with no current item, which yields an empty string.
    return row >= 0 && row < shown_.size() ? shown_.at(row).statement : QString();
}

bool HistoryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == filter_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown) {
            // Paging keys are passed to the list to move its current row. Returning true keeps
            // them from the line edit, while typing and left/right keys stay with the filter.
            QCoreApplication::sendEvent(list_, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tabrix::runner
