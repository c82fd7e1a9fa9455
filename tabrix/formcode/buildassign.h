#pragma once

#include <QString>

#include "formcode/fields.h"

namespace tabrix::formcode {

// The code that fills a data-entry form from the record of `table` whose `keyColumn` is
// Pkid: one statement per field, control = !field. With `gridOption` it fills the detail
// grid Flex instead, one row per record. The text is meant to be appended to the source
// pane; it begins with a line break.
QString BuildAssignText(const QString& table, const QString& keyColumn,
                        const FieldDescriptors& fields, bool gridOption);

}  // namespace tabrix::formcode
