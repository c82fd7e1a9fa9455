#pragma once

#include <QString>

#include "db/column.h"
#include "formcode/fields.h"

namespace tabrix::formcode {

// A statement that returns no rows, only the description of the chosen columns:
// "Select " + columnList + " from " + table + " Where 1=2".
QString probeStatement(const QString& columnList, const QString& table);

// The descriptors of the probe result's columns, in their order.
FieldDescriptors fieldDescriptorsFrom(const db::Columns& columns);

}  // namespace tabrix::formcode
