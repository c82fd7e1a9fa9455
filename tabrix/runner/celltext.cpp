/*
 * Turns row-set values into the text a result grid shows, and tells which ADO type codes are
 * numbers. An invalid QVariant stands for NULL and becomes kNullText. Only cellText shortens long
 * binary values.
 */
#include "runner/celltext.h"

#include "db/adotypes.h"
#include "db/valuetext.h"

namespace tabrix::runner {

namespace {

// Enough of a long binary value to tell it apart from others in a cell.
constexpr qsizetype kShownBinaryBytes = 64;

}  // namespace

QString cellText(const QVariant& value) {
    if (!value.isValid()) {
        return kNullText;
    }
    if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        // Over 64 bytes, only the first 64 are shown in hex followed by "...". A value of exactly
        // 64 bytes goes to valueText whole.
        if (bytes.size() > kShownBinaryBytes) {
            return db::hexText(QByteArrayView(bytes).first(kShownBinaryBytes)) +
                   QStringLiteral("...");
        }
    }
    return db::valueText(value);
}

QString wholeCellText(const QVariant& value) {
    return value.isValid() ? db::valueText(value) : kNullText;
}

bool isNumericType(int adoType) {
    using namespace db::AdoType;
    // The 14 codes listed count as numbers; any other code, unknown ones included, does not.
    switch (adoType) {
        case SmallInt:
        case Integer:
        case Single:
        case Double:
        case Currency:
        case Decimal:
        case TinyInt:
        case UnsignedTinyInt:
        case UnsignedSmallInt:
        case UnsignedInt:
        case BigInt:
        case UnsignedBigInt:
        case Numeric:
        case VarNumeric:
            return true;
        default:
            return false;
    }
}

}  // namespace tabrix::runner
