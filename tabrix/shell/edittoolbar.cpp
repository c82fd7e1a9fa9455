/*
 * Carries out the edit toolbar's commands and the table list's pop-up menu on whichever control of
 * the window holds the focus. Text commands go through platform::TextPane, which the focused
 * widget yields when it is a text control. Copy, and the menu's copy, also serve a QListWidget by
 * copying its current entry. The constructor keeps the toolbar's buttons from taking the focus, so
 * the focused control is still the one the user was in.
 */
#include "shell/edittoolbar.h"

#include <QListWidget>

#include <optional>

#include "platform/clipboard.h"
#include "platform/textpane.h"
#include "ui_frmmain.h"

namespace tabrix::shell {

namespace {

std::optional<platform::TextPane> textBox(QWidget* control) {
    return platform::TextPane::of(control);
}

QListWidget* listBox(QWidget* control) {
    return qobject_cast<QListWidget*>(control);
}

void copyCurrentEntry(QListWidget* list) {
    if (const QListWidgetItem* current = list->currentItem()) {
        platform::putOnClipboard(current->text());
    }
}

}  // namespace

EditToolbar::EditToolbar(QWidget& window, Ui::frmMain& ui, QObject* parent)
    : QObject(parent), window_(window), ui_(ui) {
    // Each button widget refuses focus: a button that took it on a press would become the focus
    // widget, and the commands would then find no text box.
    for (QAction* button : ui_.tbEdit->actions()) {
        if (QWidget* widget = ui_.tbEdit->widgetForAction(button)) {
            widget->setFocusPolicy(Qt::NoFocus);
        }
    }
    // The custom policy makes the list emit customContextMenuRequested, which frmMain routes to
    // lsTable_ContextMenu.
    ui_.lsTable->setContextMenuPolicy(Qt::CustomContextMenu);
}

QWidget* EditToolbar::activeControl() const {
    return window_.focusWidget();
}

void EditToolbar::tbEdit_ButtonClick(QAction* button) {
    const QString key = button->objectName();
    // A key not listed here does nothing.
    if (key == QLatin1String("Hide")) {
        window_.showMinimized();
    } else if (key == QLatin1String("Cut")) {
        cut();
    } else if (key == QLatin1String("Copy")) {
        copy();
    } else if (key == QLatin1String("Paste")) {
        paste();
    } else if (key == QLatin1String("Clear")) {
        clear();
    } else if (key == QLatin1String("SelAll")) {
        selectAll();
    } else if (key == QLatin1String("Exit")) {
        window_.close();
    }
}

void EditToolbar::copy() {
    // The clipboard is emptied first, so a focused control that is neither text box nor list, or a
    // list with no current entry, leaves it empty.
    platform::emptyClipboard();
    QWidget* control = activeControl();
    if (auto box = textBox(control)) {
        const QString selected = box->selText();
        // With no selection the whole text is copied.
        platform::putOnClipboard(selected.isEmpty() ? box->text() : selected);
    } else if (QListWidget* list = listBox(control)) {
        copyCurrentEntry(list);
    }
}

void EditToolbar::cut() {
    platform::emptyClipboard();
    auto box = textBox(activeControl());
    if (!box) {
        return;
    }
    const QString selected = box->selText();
    // As with Copy, no selection means the whole text: it goes to the clipboard and the box is
    // emptied. A focused list is never cut from.
    if (selected.isEmpty()) {
        platform::putOnClipboard(box->text());
        box->setText(QString());
    } else {
        platform::putOnClipboard(selected);
        box->setSelText(QString());
    }
}

void EditToolbar::paste() {
    if (auto box = textBox(activeControl())) {
        box->append(platform::clipboardText());
    }
}

void EditToolbar::clear() {
    if (auto box = textBox(activeControl())) {
        box->setText(QString());
    }
}

void EditToolbar::selectAll() {
    if (auto box = textBox(activeControl())) {
        // Selects from position 0 over the full length of the box's text.
        box->select(0, box->length());
    }
}

void EditToolbar::lsTable_ContextMenu(const QPoint& position) {
    // Only Copy stays usable, as the list's entries cannot be cut, pasted or all selected. The
    // menu opens at the click point, mapped from the viewport's coordinates to the screen's.
    ui_.mnuCut->setEnabled(false);
    ui_.mnuPaste->setEnabled(false);
    ui_.mnuSelAll->setEnabled(false);
    ui_.mnuEdit->popup(ui_.lsTable->viewport()->mapToGlobal(position));
}

void EditToolbar::mnucopy_Click() {
    // Copies only when the focus is on a list; with any other control focused the menu's copy does
    // nothing.
    if (QListWidget* list = listBox(activeControl())) {
        copyCurrentEntry(list);
    }
}

}  // namespace tabrix::shell
