/*
 * Turns key and mouse handling into one clicked signal. Each key or mouse press clears changed_,
 * which the selection and current-row signals set while the base handler runs, so a key press
 * emits only if it changed the selection or the current entry.
 */
#include "platform/clicklist.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tabrix::platform {

ClickList::ClickList(QWidget* parent) : QListWidget(parent) {
    const auto noteChange = [this] { changed_ = true; };
    connect(this, &QListWidget::itemSelectionChanged, this, noteChange);
    connect(this, &QListWidget::currentRowChanged, this, noteChange);
}

void ClickList::keyPressEvent(QKeyEvent* event) {
    changed_ = false;
    QListWidget::keyPressEvent(event);
    if (changed_) {
        emit clicked();
    }
}

void ClickList::mousePressEvent(QMouseEvent* event) {
    changed_ = false;
    pressed_ = event->button() == Qt::LeftButton;
    QListWidget::mousePressEvent(event);
}

void ClickList::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    const bool leftClick = pressed_ && event->button() == Qt::LeftButton;
    pressed_ = false;
    if (afterDoubleClick_) {
        // The release that ends a double-click is no second click.
        afterDoubleClick_ = false;
        return;
    }
    // A left click emits when it changed the selection or is released over an entry. A click on
    // the current entry therefore counts, and a click on empty space below the entries does not.
    if (leftClick && (changed_ || indexAt(event->position().toPoint()).isValid())) {
        emit clicked();
    }
}

void ClickList::mouseDoubleClickEvent(QMouseEvent* event) {
    afterDoubleClick_ = event->button() == Qt::LeftButton;
    QListWidget::mouseDoubleClickEvent(event);
}

}  // namespace tabrix::platform
