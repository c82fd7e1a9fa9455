#pragma once

#include <QString>

#include "formcode/fields.h"

namespace tabrix::formcode {

// The code that saves a data-entry form into its record of `table`, adding the record with a
// fresh key (from `keyColumn`) in adding mode: one statement per field, !field = control,
// converted by the field's type. With `gridOption` it saves the detail grid Flex instead,
// one record per grid row. The text is meant to be appended to the source pane; it begins
// with a line break and ends without one.
QString BuildUpdateText(const QString& table, const QString& keyColumn,
                        const FieldDescriptors& fields, bool gridOption);

}  // namespace tabrix::formcode
