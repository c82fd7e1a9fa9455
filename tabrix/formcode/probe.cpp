#include "formcode/probe.h"

namespace tabrix::formcode {

QString probeStatement(const QString& columnList, const QString& table) {
    return QStringLiteral("Select ") + columnList + QStringLiteral(" from ") + table +
           QStringLiteral(" Where 1=2");
}

FieldDescriptors fieldDescriptorsFrom(const db::Columns& columns) {
    FieldDescriptors fields;
    fields.reserve(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        fields.append({static_cast<int>(i), columns[i].name, columns[i].adoType});
    }
    return fields;
}

}  // namespace tabrix::formcode
