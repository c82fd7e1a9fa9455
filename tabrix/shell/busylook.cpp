#include "shell/busylook.h"

#include <QAbstractButton>

namespace tabrix::shell {

BusyLook::BusyLook(QWidget& window, TakesClicks takesClicks)
    : window_(window), takesClicks_(std::move(takesClicks)) {}

void BusyLook::setCursor(QWidget* widget, Qt::CursorShape shape) {
    saved_.append({widget, widget->testAttribute(Qt::WA_SetCursor)
                               ? std::optional<QCursor>(widget->cursor())
                               : std::nullopt});
    widget->setCursor(shape);
}

void BusyLook::show() {
    if (shown_) {
        return;
    }
    shown_ = true;
    setCursor(&window_, Qt::WaitCursor);
    // Controls with a cursor of their own (text boxes, splitter handles) would keep it.
    for (QWidget* widget : window_.findChildren<QWidget*>()) {
        if (widget->isWindow()) {
            continue;
        }
        if (takesClicks_(widget)) {
            setCursor(widget, Qt::ArrowCursor);
            continue;
        }
        if (widget->testAttribute(Qt::WA_SetCursor)) {
            setCursor(widget, Qt::WaitCursor);
        }
        if (qobject_cast<QAbstractButton*>(widget) != nullptr && widget->isEnabled()) {
            widget->setEnabled(false);
            greyed_ << widget;
        }
    }
}

void BusyLook::hide() {
    if (!shown_) {
        return;
    }
    shown_ = false;
    for (const Saved& saved : saved_) {
        if (saved.widget.isNull()) {
            continue;
        }
        if (saved.cursor) {
            saved.widget->setCursor(*saved.cursor);
        } else {
            saved.widget->unsetCursor();
        }
    }
    saved_.clear();
    for (const QPointer<QWidget>& widget : greyed_) {
        if (!widget.isNull()) {
            widget->setEnabled(true);
        }
    }
    greyed_.clear();
}

}  // namespace tabrix::shell
