/*
 * Copies every entry of a list widget into a string list, in row order; an empty list is reported
 * through the prompts and gives false.
 */
#include "templates/listcopy.h"

#include <QListWidget>

#include "platform/prompts.h"

namespace tabrix::templates {

bool CopyListToArray(const QListWidget* list, QStringList& array, platform::Prompts& prompts) {
    // Cleared first, so the array is also empty on the failure path.
    array.clear();
    if (list->count() == 0) {
        prompts.message(QStringLiteral("The list \"") + list->objectName() +
                            QStringLiteral("\" is empty: there is nothing to copy."),
                        QStringLiteral("Error"));
        return false;
    }
    array.reserve(list->count());
    for (int row = 0; row < list->count(); ++row) {
        array << list->item(row)->text();
    }
    return true;
}

}  // namespace tabrix::templates
