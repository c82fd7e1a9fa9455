#include "formcode/fields.h"

#include "db/adotypes.h"

namespace tabrix::formcode {

namespace AdoType = db::AdoType;

TypeClass typeClassOf(int adoType) {
    switch (adoType) {
        case AdoType::Integer:
            return TypeClass::WholeNumber;
        case AdoType::Single:
        case AdoType::Double:
        case AdoType::Currency:
        case AdoType::Decimal:
        case AdoType::Numeric:
            return TypeClass::Number;
        case AdoType::Date:
        case AdoType::DBTimeStamp:
            return TypeClass::Date;
        case AdoType::Boolean:
            return TypeClass::Boolean;
        case AdoType::Char:
        case AdoType::VarChar:
        case AdoType::VarWChar:
            return TypeClass::Character;
        default:
            return TypeClass::Other;
    }
}

QString ControlBaseName(const QString& fieldName) {
    const qsizetype underscore = fieldName.indexOf(QLatin1Char('_'));
    return underscore < 0 ? fieldName : fieldName.mid(underscore + 1);
}

}  // namespace tabrix::formcode
