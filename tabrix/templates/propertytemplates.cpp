/*
 * Builds Basic declarations from a list of chosen column names. One builder gives a private string
 * variable with a Get/Let property pair per name. The other gives an enumeration of the names.
 * Each name is reduced by formcode::ControlBaseName and given a prefix. An empty list fails with a
 * subscript error and no text.
 */
#include "templates/propertytemplates.h"

#include "formcode/fields.h"

namespace tabrix::templates {

namespace {

// The placeholder replaced in both property templates; the replacement ignores case.
const QString kFieldName = QStringLiteral("<Field_Name>");

TemplateFailure noNames() {
    return {kSubscriptOutOfRange,
            QStringLiteral("Subscript out of range: the chosen-column list is empty.")};
}

// For the name "xName" the Get reads m_sf_xName through sf_xName(). The Let writes vnewValue to
// the same variable. Each block ends with a line break and a tab.
QString propertyBlocks(const QString& name) {
    QString get = kCrLf + QStringLiteral("Public Property Get sf_<Field_Name>() As String ") +
                  kCrLf + QStringLiteral("\tsf_<Field_Name> = m_sf_<Field_Name> ") + kCrLf +
                  QStringLiteral("End Property") + kCrLf + QLatin1Char('\t');
    QString let =
        kCrLf + QStringLiteral("Public Property Let sf_<Field_Name>(ByVal vnewValue As String) ") +
        kCrLf + QStringLiteral("\tm_sf_<Field_Name> = vnewValue") + kCrLf +
        QStringLiteral("End Property") + kCrLf + QLatin1Char('\t');
    // replace changes get and let in place; each template holds the placeholder several times and
    // all of them take the name.
    return get.replace(kFieldName, name) + let.replace(kFieldName, name);
}

}  // namespace

QString withPrefix(const QString& prefix, const QString& name) {
    return prefix + formcode::ControlBaseName(name);
}

// The first pass declares every variable and the second writes every property pair, so all
// declarations come before all properties. Both passes use the same renamed list.
BuiltText FiledpropsText(const QStringList& names, const QString& prefix) {
    if (names.isEmpty()) {
        return {{}, noNames()};
    }
    QStringList renamed;
    QString text;
    for (const QString& name : names) {
        renamed << withPrefix(prefix, name);
        text += kCrLf + QStringLiteral("dim m_sf_") + renamed.last() + QStringLiteral(" as String");
    }
    text += kCrLf;
    for (const QString& name : renamed) {
        text += propertyBlocks(name);
    }
    return {text, std::nullopt};
}

// Each member is "FC" plus the name's ControlBaseName, one per line under "Enum " and the table
// name, closed by "End Enum".
BuiltText EnumListText(const QStringList& names, const QString& table) {
    if (names.isEmpty()) {
        return {{}, noNames()};
    }
    QString text = kCrLf + QStringLiteral("Enum ") + table;
    for (const QString& name : names) {
        text += kCrLf + QLatin1Char('\t') + withPrefix(QStringLiteral("FC"), name);
    }
    text += kCrLf + QStringLiteral("End Enum ");
    return {text, std::nullopt};
}

}  // namespace tabrix::templates
