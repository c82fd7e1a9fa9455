#include "formcode/buildupdate.h"

#include "formcode/codelines.h"

namespace tabrix::formcode {

namespace {

QString controlValue(const FieldDescriptor& field) {
    const QString base = ControlBaseName(field.name);
    switch (typeClassOf(field.type)) {
        case TypeClass::WholeNumber:
            return QStringLiteral("val(Dc") + base + QStringLiteral(".BoundText)");
        case TypeClass::Number:
            return QStringLiteral("val(tx") + base + QStringLiteral(".text)");
        case TypeClass::Date:
            return QStringLiteral("Cdate(Dt") + base + QStringLiteral(".Value)");
        case TypeClass::Character:
            return QStringLiteral("trim(tx") + base + QStringLiteral(".text)");
        // The text box the assign code fills holds "True" or "False", which a yes/no column
        // takes as it is.
        case TypeClass::Boolean:
        case TypeClass::Other:
            break;
    }
    return QStringLiteral("tx") + base + QStringLiteral(".text");
}

QString gridCellValue(const FieldDescriptor& field) {
    const QString cell = QStringLiteral("(Flex.TextMatrix(i,") + QString::number(field.position) +
                         QStringLiteral("))");
    return (typeClassOf(field.type) == TypeClass::Character ? QStringLiteral("Trim")
                                                            : QStringLiteral("val")) +
           cell;
}

}  // namespace

QString BuildUpdateText(const QString& table, const QString& keyColumn,
                        const FieldDescriptors& fields, bool gridOption) {
    QString code;
    addLine(code);
    if (gridOption) {
        addLine(code, QLatin1String("Execute \"Delete * from "));
        code += table + QStringLiteral(" where Podt_No = \" & Val(Txt_Key)");
    }
    addLine(code, QLatin1String("Set RsTemp = New Recordset"));
    addLine(code, QLatin1String("RsTemp.Open \"Select * from "));
    code += table + QStringLiteral(
                        " Where O_No = \" & Pkid, gsConnstring, adOpenDynamic, adLockOptimistic");
    addLine(code, QLatin1String("If AXN.Status = AxAdd Then"));
    addLine(code, QLatin1String("   TxKey.Text = NewPkId(gsConnstring,\""));
    code += table + QStringLiteral("\",\"") + keyColumn + QStringLiteral("\")");
    addLine(code, QLatin1String("   rstemp.AddNew"));
    addLine(code, QLatin1String("End If"));
    if (gridOption) {
        addLine(code, QLatin1String("For i = 1 To Flex.Rows - 1"));
    }
    addLine(code, QLatin1String("With rsTemp"));
    addLine(code);
    for (const FieldDescriptor& field : fields) {
        addLine(code);
        code += QStringLiteral("\t!") + field.name + QStringLiteral(" = ") +
                (gridOption ? gridCellValue(field) : controlValue(field));
    }
    addLine(code, QLatin1String("\t.Update"));
    addLine(code, QLatin1String("End With "));
    if (gridOption) {
        addLine(code, QLatin1String("Next i"));
    }
    return code;
}

}  // namespace tabrix::formcode
