#include "runner/historydialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "runner/statementhistory.h"

namespace tabrix::runner {

namespace {

constexpr qsizetype kLongestRow = 300;
constexpr qsizetype kLongestToolTip = 2000;

}  // namespace

QString historyRowText(const QString& statement) {
    QString row = statement.left(kLongestRow + 1).simplified();
    if (row.size() > kLongestRow || statement.size() > kLongestRow + 1) {
        row = row.left(kLongestRow) + QStringLiteral("...");
    }
    return row;
}

HistoryDialog::HistoryDialog(QStringList entries, bool kept, QWidget* parent)
    : QDialog(parent), entries_(std::move(entries)) {
    setWindowTitle(QStringLiteral("Statement History"));
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("txHistoryFilter"));
    filter_->setPlaceholderText(QStringLiteral("Filter: words the statement holds"));
    filter_->setClearButtonEnabled(true);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lsHistory"));
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list_->setUniformItemSizes(true);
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
    resize(720, 420);

    filter_->installEventFilter(this);
    connect(filter_, &QLineEdit::textChanged, this, &HistoryDialog::showMatching);
    connect(filter_, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(keep_, &QCheckBox::toggled, this, &HistoryDialog::keptChanged);
    connect(clear, &QPushButton::clicked, this, &HistoryDialog::clearRequested);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    showMatching();
}

void HistoryDialog::setEntries(QStringList entries) {
    entries_ = std::move(entries);
    showMatching();
}

void HistoryDialog::showMatching() {
    shown_ = filteredHistory(entries_, filter_->text());
    list_->clear();
    for (const QString& statement : shown_) {
        auto* item = new QListWidgetItem(historyRowText(statement), list_);
        item->setToolTip(statement.left(kLongestToolTip));
    }
    if (!shown_.isEmpty()) {
        list_->setCurrentRow(0);
    }
}

QString HistoryDialog::chosenStatement() const {
    const int row = list_->currentRow();
    return row >= 0 && row < shown_.size() ? shown_.at(row) : QString();
}

bool HistoryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == filter_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown) {
            QCoreApplication::sendEvent(list_, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tabrix::runner
