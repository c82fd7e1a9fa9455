#include "formcode/buildassign.h"

#include "formcode/codelines.h"

namespace tabrix::formcode {

namespace {

const QChar kTab(u'\t');

// Whole numbers from the third column on are looked up in data combos; the first two are
// usually the form's own key and number, shown in text boxes.
QString controlReference(const FieldDescriptor& field) {
    const QString base = ControlBaseName(field.name);
    switch (typeClassOf(field.type)) {
        case TypeClass::WholeNumber:
            return field.position >= 2 ? QStringLiteral("Dc") + base + QStringLiteral(".BoundText")
                                       : QStringLiteral("tx") + base + QStringLiteral(".text");
        case TypeClass::Date:
            return QStringLiteral("Dt") + base + QStringLiteral(".Value");
        // A yes/no column goes to a text box too, which shows "True" or "False" and takes them
        // back: a check box's Value holds 0, 1 or 2 and refuses True (-1) outright.
        case TypeClass::Boolean:
        case TypeClass::Number:
        case TypeClass::Character:
        case TypeClass::Other:
            break;
    }
    return QStringLiteral("tx") + base + QStringLiteral(".text");
}

QString fieldStatement(const FieldDescriptor& field, bool gridOption) {
    if (gridOption) {
        return kTab + QStringLiteral("Flex.TextMatrix(i,") + QString::number(field.position) +
               QStringLiteral(") = !") + field.name;
    }
    return controlReference(field) + QStringLiteral(" = !") + field.name;
}

void addGridHeader(QString& code) {
    addLine(code, QLatin1String("   dim n as Integer "));
    addLine(code, QLatin1String("   n = RsTemp.RecordCount"));
    addLine(code, QLatin1String("   i = 1"));
    addLine(code, QLatin1String("   Flex.Rows = n + 1"));
    addLine(code, QLatin1String("   For i = 1 To n"));
    addLine(code, QLatin1String("               Flex.Row = i"));
    addLine(code, QLatin1String("               Lng_currow = i"));
    addLine(code);
}

void addGridFooter(QString& code) {
    for (const char* piece :
         {" If i = n Then", "       Flex.Row = 1", "       Lng_currow = 1",
          "       MoveBox 'box in first row", "  End If", "  TempRs.MoveNext"}) {
        addLine(code);
        code += kTab;
        code += QLatin1String(piece);
    }
    addLine(code, QLatin1String("   Next"));
}

void addErrorTail(QString& code) {
    addLine(code, QLatin1String("Exit Sub"));
    addLine(code);
    addLine(code);
    addLine(code, QLatin1String("Errh:"));
    addLine(code, QLatin1String("If Err.Number = 94 Or Err.Number = 380 Or Err.Number = 13 Then  "
                                "'Null or 'invalid pr Value"));
    addLine(code, QLatin1String("   Resume Next"));
    addLine(code, QLatin1String("Else"));
    addLine(code, QLatin1String("   DispError"));
    addLine(code, QLatin1String("   Exit Sub"));
    addLine(code, QLatin1String("End If"));
}

}  // namespace

QString BuildAssignText(const QString& table, const QString& keyColumn,
                        const FieldDescriptors& fields, bool gridOption) {
    QString code;
    addLine(code, QLatin1String(" Set rsTemp = New Recordset "));
    addLine(code, QLatin1String(" rsTemp.Open \"Select * from "));
    code +=
        table + QStringLiteral(" Where ") + keyColumn + QStringLiteral(" =  Pkid \", gsConnstring");
    addLine(code);
    addLine(code, QLatin1String("On Error GoTo Errh"));
    addLine(code);
    addLine(code);
    addLine(code, QLatin1String("With rsTemp"));
    if (gridOption) {
        addGridHeader(code);
    }
    for (const FieldDescriptor& field : fields) {
        addLine(code);
        code += kTab + fieldStatement(field, gridOption);
    }
    if (gridOption) {
        addGridFooter(code);
    }
    addLine(code);
    addLine(code, QLatin1String("End With "));
    addLine(code);
    if (!gridOption) {
        addErrorTail(code);
    }
    return code;
}

}  // namespace tabrix::formcode
