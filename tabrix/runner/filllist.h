#pragma once

#include <QList>
#include <QStringList>

#include <optional>

class QComboBox;
class QListWidget;

namespace tabrix::runner {

// Empties the list or combo box, then adds the items in order. With item data, each entry
// added gets the number of the same place as its data (Qt::UserRole); an item past the end
// of the numbers gets none.
void FillList(QComboBox* list, const QStringList& items,
              const std::optional<QList<int>>& itemData = std::nullopt);
void FillList(QListWidget* list, const QStringList& items,
              const std::optional<QList<int>>& itemData = std::nullopt);

}  // namespace tabrix::runner
