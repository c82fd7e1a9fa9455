#include "platform/findbar.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "platform/editorsearch.h"

namespace tabrix::platform {

namespace {

constexpr int kFindTextWidth = 160;

QToolButton* toolButton(QWidget* parent, const QString& name, const QString& text,
                        const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

QCheckBox* optionBox(QWidget* parent, const QString& name, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

FindBar::FindBar(QsciScintilla& editor) : QFrame(&editor), editor_(editor) {
    setObjectName(QStringLiteral("findBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setCursor(Qt::ArrowCursor);

    findText_ = new QLineEdit(this);
    findText_->setObjectName(QStringLiteral("txFind"));
    findText_->setPlaceholderText(QStringLiteral("Find"));
    findText_->setMinimumWidth(kFindTextWidth);
    matchCase_ = optionBox(this, QStringLiteral("chMatchCase"), QStringLiteral("Match case"));
    wholeWord_ = optionBox(this, QStringLiteral("chWholeWord"), QStringLiteral("Whole word"));
    auto* previous = toolButton(this, QStringLiteral("cdFindPrevious"), QStringLiteral("Previous"),
                                QStringLiteral("Find the one before (Shift+F3)"));
    auto* next = toolButton(this, QStringLiteral("cdFindNext"), QStringLiteral("Next"),
                            QStringLiteral("Find the next one (F3)"));
    auto* closeButton = toolButton(this, QStringLiteral("cdFindClose"), QStringLiteral("x"),
                                   QStringLiteral("Close (Esc)"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblFindStatus"));

    replaceRow_ = new QWidget(this);
    replaceText_ = new QLineEdit(replaceRow_);
    replaceText_->setObjectName(QStringLiteral("txReplace"));
    replaceText_->setPlaceholderText(QStringLiteral("Replace with"));
    auto* replace = new QPushButton(QStringLiteral("Replace"), replaceRow_);
    replace->setObjectName(QStringLiteral("cdReplace"));
    auto* replaceAllButton = new QPushButton(QStringLiteral("Replace All"), replaceRow_);
    replaceAllButton->setObjectName(QStringLiteral("cdReplaceAll"));
    for (QPushButton* button : {replace, replaceAllButton}) {
        button->setAutoDefault(false);
    }
    auto* replaceLayout = new QHBoxLayout(replaceRow_);
    replaceLayout->setContentsMargins(0, 0, 0, 0);
    replaceLayout->addWidget(replaceText_, 1);
    replaceLayout->addWidget(replace);
    replaceLayout->addWidget(replaceAllButton);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setVerticalSpacing(3);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(findText_, 1);
    findRow->addWidget(matchCase_);
    findRow->addWidget(wholeWord_);
    findRow->addWidget(previous);
    findRow->addWidget(next);
    findRow->addWidget(status_);
    findRow->addWidget(closeButton);
    layout->addLayout(findRow, 0, 0);
    layout->addWidget(replaceRow_, 1, 0);

    findText_->installEventFilter(this);
    replaceText_->installEventFilter(this);
    connect(findText_, &QLineEdit::textEdited, this, [this] { report({}); });
    connect(next, &QToolButton::clicked, this, [this] { search(true); });
    connect(previous, &QToolButton::clicked, this, [this] { search(false); });
    connect(closeButton, &QToolButton::clicked, this, &FindBar::dismiss);
    connect(replace, &QPushButton::clicked, this, &FindBar::replaceOne);
    connect(replaceAllButton, &QPushButton::clicked, this, &FindBar::replaceEvery);
    hide();
}

void FindBar::open(const QString& what, bool withReplace) {
    if (!what.isEmpty()) {
        findText_->setText(what);
    }
    replaceRow_->setVisible(withReplace);
    report({});
    place();
    show();
    raise();
    findText_->setFocus(Qt::ShortcutFocusReason);
    findText_->selectAll();
}

void FindBar::dismiss() {
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    if (hadFocus) {
        editor_.setFocus(Qt::OtherFocusReason);
    }
}

void FindBar::findAgain(bool forward) {
    if (findText_->text().isEmpty()) {
        open(QString(), replaceRow_->isVisible() && isVisible());
        return;
    }
    search(forward);
}

void FindBar::place() {
    const QRect area = editor_.contentsRect();
    setGeometry(area.left(), area.top(), area.width(), sizeHint().height());
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QFrame::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool backwards = key->modifiers().testFlag(Qt::ShiftModifier);
    switch (key->key()) {
        case Qt::Key_Escape:
            dismiss();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (watched == replaceText_) {
                replaceOne();
            } else {
                search(!backwards);
            }
            return true;
        case Qt::Key_F3:
            search(!backwards);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // The pane keeps Tab for itself: between the two boxes the bar moves on its own.
            if (replaceRow_->isVisible()) {
                (watched == findText_ ? replaceText_ : findText_)->setFocus(Qt::TabFocusReason);
            }
            return true;
        default:
            return QFrame::eventFilter(watched, event);
    }
}

void FindBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
    }
    // A key the bar's boxes and buttons leave alone would otherwise go on to the text.
    event->accept();
}

void FindBar::search(bool forward) {
    const SearchOptions options{matchCase_->isChecked(), wholeWord_->isChecked()};
    report(findNext(editor_, findText_->text(), options, forward) ? QString()
                                                                  : QStringLiteral("Not found"));
}

void FindBar::replaceOne() {
    const SearchOptions options{matchCase_->isChecked(), wholeWord_->isChecked()};
    report(replaceAndFindNext(editor_, findText_->text(), replaceText_->text(), options)
               ? QString()
               : QStringLiteral("Not found"));
}

void FindBar::replaceEvery() {
    const SearchOptions options{matchCase_->isChecked(), wholeWord_->isChecked()};
    const qsizetype replaced =
        replaceAll(editor_, findText_->text(), replaceText_->text(), options);
    report(QString::number(replaced) + QStringLiteral(" replaced"));
}

void FindBar::report(const QString& text) {
    status_->setText(text);
}

}  // namespace tabrix::platform
