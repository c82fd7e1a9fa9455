#pragma once

#include <QVariant>

#include <memory>

#include "db/adotypes.h"
#include "db/rowset.h"

namespace tabrix::test {

inline db::Column column(const QString& name, int adoType) {
    db::Column made;
    made.name = name;
    made.adoType = adoType;
    return made;
}

// Stores a value as the data layer would for a column of that ADO type.
inline void storeValue(db::RowSet& rows, int col, const QVariant& value, int adoType) {
    switch (value.typeId()) {
        case QMetaType::UnknownType:
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            rows.setInteger(col, value.toLongLong());
            break;
        case QMetaType::Double:
            rows.setDouble(col, value.toDouble());
            break;
        case QMetaType::Bool:
            rows.setBoolean(col, value.toBool());
            break;
        case QMetaType::QDate:
            rows.setDate(col, value.toDate());
            break;
        case QMetaType::QTime:
            rows.setTime(col, value.toTime());
            break;
        case QMetaType::QDateTime:
            rows.setDateTime(col, value.toDateTime().date(), value.toDateTime().time());
            break;
        case QMetaType::QByteArray:
            rows.setBytes(col, value.toByteArray());
            break;
        default:
            if (adoType == db::AdoType::Decimal || adoType == db::AdoType::Numeric) {
                rows.setDecimal(col, value.toString().toLatin1());
            } else {
                rows.setText(col, value.toString());
            }
    }
}

// A row set of two columns: "V" of the given type holding the values, and "N" numbering the
// rows from 0, so that a test can tell which row went where.
inline std::shared_ptr<db::RowSet> numberedValues(int adoType, const QVariantList& values) {
    auto rows = std::make_shared<db::RowSet>(db::Columns{
        column(QStringLiteral("V"), adoType), column(QStringLiteral("N"), db::AdoType::Integer)});
    for (qsizetype i = 0; i < values.size(); ++i) {
        rows->startRow();
        storeValue(*rows, 0, values.at(i), adoType);
        rows->setInteger(1, i);
    }
    return rows;
}

}  // namespace tabrix::test
