/*
 * Lets the user edit the lsSelFlds list of the main form. The user can add an entry, remove one,
 * move one up or down, rename one through a prompt, or type straight into the selected entry. Each
 * action works on the first selected row and does nothing when no row is selected. Typing reaches
 * lsSelFlds_KeyPress through the event filter installed in the constructor. The form and the
 * prompts are held by reference, so both must outlive the editor.
 */
#include "transfer/columnlisteditor.h"

#include <QKeyEvent>
#include <QListWidget>

#include <algorithm>

#include "platform/prompts.h"
#include "ui_frmmain.h"

namespace tabrix::transfer {

namespace {

// Enter, Escape and the erase-back key edit an entry, as printable characters do; Tab and
// the other control keys only do their usual work in the list.
bool editsAnEntry(const QString& typed) {
    // Keys such as arrows, Shift or F-keys carry no text and so never edit an entry.
    if (typed.isEmpty()) {
        return false;
    }
    if (typed == QStringLiteral("\r") || typed == QStringLiteral("\x1b") ||
        typed == QStringLiteral("\b")) {
        return true;
    }
    // A key like Tab gives a control character that is not printable, so it is left to the list.
    return std::all_of(typed.cbegin(), typed.cend(), [](QChar c) { return c.isPrint(); });
}

}  // namespace

ColumnListEditor::ColumnListEditor(Ui::frmMain& ui, platform::Prompts& prompts, QObject* parent)
    : QObject(parent), ui_(ui), prompts_(prompts) {
    ui_.lsSelFlds->installEventFilter(this);
}

int ColumnListEditor::selectedRow() const {
    const QList<QListWidgetItem*> selected = ui_.lsSelFlds->selectedItems();
    // With several rows selected, the first item the list reports decides the row.
    return selected.isEmpty() ? -1 : ui_.lsSelFlds->row(selected.first());
}

void ColumnListEditor::cdAddtoList_Click() {
    const auto name =
        prompts_.input(QStringLiteral("Enter the Name"), QStringLiteral("New Column"));
    // A cancelled prompt (no value) or an empty name adds nothing; a new name goes to the end of
    // the list.
    if (name && !name->isEmpty()) {
        ui_.lsSelFlds->addItem(*name);
    }
}

void ColumnListEditor::cdListRemovwe_Click() {
    const int row = selectedRow();
    if (row >= 0) {
        // takeItem hands the item to the caller, so it is deleted here.
        delete ui_.lsSelFlds->takeItem(row);
        ui_.lsSelFlds->clearSelection();
    }
}

void ColumnListEditor::swapWith(int row, int other) {
    QListWidgetItem* first = ui_.lsSelFlds->item(row);
    QListWidgetItem* second = ui_.lsSelFlds->item(other);
    // Only the texts swap; the item objects stay in their rows.
    const QString text = first->text();
    first->setText(second->text());
    second->setText(text);
    // The selection follows the moved text, so repeated clicks keep moving the same entry.
    ui_.lsSelFlds->setCurrentRow(other, QItemSelectionModel::ClearAndSelect);
}

void ColumnListEditor::cdlistUp_Click() {
    const int row = selectedRow();
    // Row 0 is already at the top and stays.
    if (row > 0) {
        swapWith(row, row - 1);
    }
}

void ColumnListEditor::cdListDown_Click() {
    const int row = selectedRow();
    // The last row cannot go lower.
    if (row >= 0 && row < ui_.lsSelFlds->count() - 1) {
        swapWith(row, row + 1);
    }
}

void ColumnListEditor::lsSelFlds_DblClick() {
    const int row = selectedRow();
    if (row < 0) {
        return;
    }
    QListWidgetItem* item = ui_.lsSelFlds->item(row);
    const auto name = prompts_.input(QStringLiteral("Enter new name"),
                                     QStringLiteral("Re name") + item->text(), item->text());
    // A cancelled prompt gives no value, and the entry is then set to an empty text.
    item->setText(name.value_or(QString()));
}

void ColumnListEditor::lsSelFlds_KeyPress(const QString& KeyAscii) {
    const int row = selectedRow();
    if (row < 0) {
        return;
    }
    QListWidgetItem* item = ui_.lsSelFlds->item(row);
    // The erase-back key empties the whole entry. The text of any other key, Enter and Escape
    // included, is appended to the end.
    item->setText(KeyAscii == QStringLiteral("\b") ? QString() : item->text() + KeyAscii);
}

bool ColumnListEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_.lsSelFlds && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (editsAnEntry(typed)) {
            lsSelFlds_KeyPress(typed);
        }
    }
    // The base filter lets the key go on, so the list still handles it after the entry has
    // changed.
    return QObject::eventFilter(watched, event);
}

}  // namespace tabrix::transfer
