/*
 * Builds small Basic code fragments about one table and one field. Each fragment is the table and
 * field names set into fixed text. Each one begins with a line break, so consecutive fragments
 * stack up in the output box.
 */
#include "templates/lookuptemplates.h"

#include "templates/builttext.h"

namespace tabrix::templates {

namespace {

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

QString ValidityMsgText(const QString& answer, const QString& field) {
    // "DcCity*City name" splits into the control "DcCity" and the description "City name".
    // "txtName" has no star, so it stays whole and the field serves as the description.
    const qsizetype star = answer.indexOf(QLatin1Char('*'));
    const QString control = star < 0 ? answer : answer.left(star);
    const QString description = star < 0 ? field : answer.mid(star + 1);
    // The test is case-sensitive, so "dcCity" gets the "Enter the" wording.
    const QString verb = control.startsWith(QLatin1String("Dc")) ? QStringLiteral("Select the ")
                                                                 : QStringLiteral("Enter the ");
    QString block = kCrLf + QStringLiteral("If Trim(<Control_Name>) =\"\"  Then ") + kCrLf +
                    QStringLiteral("\tValidityMsg \"") + verb + QStringLiteral("<fld_desc>\" ") +
                    kCrLf + QStringLiteral("\t<Control_Name>.SetFocus") + kCrLf +
                    QStringLiteral("\tExit Sub") + kCrLf + QStringLiteral("End If");
    // A control name holding "<fld_desc>" is replaced in its turn: the description goes in last.
    block.replace(QStringLiteral("<Control_Name>"), control, Qt::CaseInsensitive);
    block.replace(QStringLiteral("<fld_desc>"), description, Qt::CaseInsensitive);
    return block;
}

QString FetchaValueText(const QString& table, const QString& field) {
    return kCrLf + QStringLiteral("FetchaValue(gsConnstring,") + quoted(table) + QLatin1Char(',') +
           quoted(field) + QLatin1Char(')');
}

QString LoadDcboText(const QString& table, const QString& field) {
    return kCrLf + QStringLiteral("LoadDCbo (dc,gsConnstring,") + quoted(table) + QLatin1Char(',') +
           quoted(field) + QLatin1Char(')');
}

// For table "City" and field "Name" this gives "Public Sub LoadCity (DcCity As DataCombo)", then a
// tab and LoadDCbo dcCity,gsConnstring,"City","Name", then "End Sub". The table name is used bare
// in identifiers and quoted as an argument.
QString GenLoadcboProcText(const QString& table, const QString& field) {
    return kCrLf + QStringLiteral("Public Sub Load") + table + QStringLiteral(" (Dc") + table +
           QStringLiteral(" As DataCombo)") + kCrLf + QStringLiteral("\tLoadDCbo dc") + table +
           QStringLiteral(",gsConnstring,") + quoted(table) + QLatin1Char(',') + quoted(field) +
           kCrLf + QStringLiteral("End Sub");
}

}  // namespace tabrix::templates
