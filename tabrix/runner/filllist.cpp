/*
 * Fills a combo box or a list widget from a list of texts, with an optional number stored against
 * each entry.
 */
#include "runner/filllist.h"

#include <QComboBox>
#include <QListWidget>

namespace tabrix::runner {

void FillList(QComboBox* list, const QStringList& items,
              const std::optional<QList<int>>& itemData) {
    list->clear();
    for (qsizetype i = 0; i < items.size(); ++i) {
        list->addItem(items.at(i));
        if (itemData && i < itemData->size()) {
            list->setItemData(list->count() - 1, itemData->at(i));
        }
    }
}

void FillList(QListWidget* list, const QStringList& items,
              const std::optional<QList<int>>& itemData) {
    list->clear();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Giving the list as parent adds the item to it and makes the list its owner.
        auto* entry = new QListWidgetItem(items.at(i), list);
        if (itemData && i < itemData->size()) {
            entry->setData(Qt::UserRole, itemData->at(i));
        }
    }
}

}  // namespace tabrix::runner
