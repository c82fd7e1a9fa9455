#include "db/parameters.h"

#include <cstring>
#include <limits>

#include "db/valuetext.h"

namespace tabrix::db::detail {

namespace {

struct Binding {
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLULEN columnSize = 1;
};

template <typename T>
QByteArray bytesOf(T value) {
    QByteArray bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

bool fitsSigned(const QVariant& value) {
    return value.typeId() != QMetaType::ULongLong ||
           value.toULongLong() <= static_cast<qulonglong>(std::numeric_limits<qint64>::max());
}

}  // namespace

bool ParameterBuffers::bind(SQLHSTMT statement, DriverFamily family, const QVariantList& values,
                            DbError* error) {
    // The driver keeps pointers into the buffers: they are made once, before any binding.
    bound_.assign(static_cast<std::size_t>(values.size()), Bound{});
    const bool narrowText = family == DriverFamily::Sqlite || family == DriverFamily::Mdbtools;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        Bound& slot = bound_[static_cast<std::size_t>(i)];
        Binding binding;
        const int type = value.typeId();
        if (!value.isValid() || value.isNull()) {
            slot.data = QByteArray(1, '\0');
            slot.indicator = SQL_NULL_DATA;
        } else if (type == QMetaType::Bool) {
            binding = {SQL_C_BIT, SQL_BIT, 1};
            slot.data = bytesOf<unsigned char>(value.toBool() ? 1 : 0);
        } else if ((type == QMetaType::Int || type == QMetaType::LongLong ||
                    type == QMetaType::UInt || type == QMetaType::ULongLong) &&
                   fitsSigned(value)) {
            binding = {SQL_C_SBIGINT, SQL_BIGINT, 19};
            slot.data = bytesOf<qint64>(value.toLongLong());
        } else if (type == QMetaType::Double || type == QMetaType::Float) {
            binding = {SQL_C_DOUBLE, SQL_DOUBLE, 15};
            slot.data = bytesOf<double>(value.toDouble());
        } else if (type == QMetaType::QByteArray) {
            slot.data = value.toByteArray();
            binding = {SQL_C_BINARY, SQL_LONGVARBINARY,
                       static_cast<SQLULEN>(qMax<qsizetype>(1, slot.data.size()))};
        } else {
            // Dates and times as SQLite keeps them, in the one form Tabrix writes them.
            const QString text = valueText(value);
            if (narrowText) {
                slot.data = text.toUtf8();
                binding = {SQL_C_CHAR, SQL_LONGVARCHAR,
                           static_cast<SQLULEN>(qMax<qsizetype>(1, text.size()))};
            } else {
                slot.data = QByteArray(reinterpret_cast<const char*>(text.utf16()),
                                       text.size() * qsizetype(sizeof(char16_t)));
                binding = {SQL_C_WCHAR, SQL_WLONGVARCHAR,
                           static_cast<SQLULEN>(qMax<qsizetype>(1, text.size()))};
            }
        }
        if (slot.indicator != SQL_NULL_DATA) {
            slot.indicator = slot.data.size();
        }
        const SQLRETURN rc =
            SQLBindParameter(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                             binding.cType, binding.sqlType, binding.columnSize, 0,
                             slot.data.data(), slot.data.size(), &slot.indicator);
        if (!SQL_SUCCEEDED(rc)) {
            *error = diagnostics(SQL_HANDLE_STMT, statement);
            if (!error->isError()) {
                *error = DbError::make(QStringLiteral("HY000"),
                                       QStringLiteral("The driver refused a statement value."));
            }
            return false;
        }
    }
    return true;
}

}  // namespace tabrix::db::detail
