#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include "formcode/fields.h"

Q_DECLARE_METATYPE(tabrix::formcode::FieldDescriptor)

// The Orders form used throughout these tests: O_No, Cust_Name, O_Date, Cust_Id, O_Amount,
// keyed by O_No, and the fragments both generators must write for it, line by line.
namespace tabrix::test::orders {

struct Column {
    const char* name;
    int type;
};

inline formcode::FieldDescriptors fields(const QList<Column>& columns) {
    formcode::FieldDescriptors result;
    for (const Column& column : columns) {
        result.append(
            {static_cast<int>(result.size()), QString::fromLatin1(column.name), column.type});
    }
    return result;
}

// The types as an Access or SQL Server database reports them (202 text, 7 date).
inline formcode::FieldDescriptors accessFields() {
    return fields(
        {{"O_No", 3}, {"Cust_Name", 202}, {"O_Date", 7}, {"Cust_Id", 3}, {"O_Amount", 5}});
}

inline QString crLfJoined(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n"));
}

inline QStringList assignHead(const QString& key = QStringLiteral("O_No")) {
    return {QString(),
            QStringLiteral(" Set rsTemp = New Recordset "),
            QStringLiteral(" rsTemp.Open \"Select * from Orders Where ") + key +
                QStringLiteral(" =  Pkid \", gsConnstring"),
            QString(),
            QStringLiteral("On Error GoTo Errh"),
            QString(),
            QString(),
            QStringLiteral("With rsTemp")};
}

inline QStringList assignTail() {
    return {QString(),
            QStringLiteral("End With "),
            QString(),
            QStringLiteral("Exit Sub"),
            QString(),
            QString(),
            QStringLiteral("Errh:"),
            QStringLiteral("If Err.Number = 94 Or Err.Number = 380 Or Err.Number = 13 Then  "
                           "'Null or 'invalid pr Value"),
            QStringLiteral("   Resume Next"),
            QStringLiteral("Else"),
            QStringLiteral("   DispError"),
            QStringLiteral("   Exit Sub"),
            QStringLiteral("End If")};
}

inline QStringList assignGridHeader() {
    return {QStringLiteral("   dim n as Integer "),
            QStringLiteral("   n = RsTemp.RecordCount"),
            QStringLiteral("   i = 1"),
            QStringLiteral("   Flex.Rows = n + 1"),
            QStringLiteral("   For i = 1 To n"),
            QStringLiteral("               Flex.Row = i"),
            QStringLiteral("               Lng_currow = i"),
            QString()};
}

inline QStringList assignGridTail() {
    return {QStringLiteral("\t If i = n Then"),
            QStringLiteral("\t       Flex.Row = 1"),
            QStringLiteral("\t       Lng_currow = 1"),
            QStringLiteral("\t       MoveBox 'box in first row"),
            QStringLiteral("\t  End If"),
            QStringLiteral("\t  TempRs.MoveNext"),
            QStringLiteral("   Next"),
            QString(),
            QStringLiteral("End With "),
            QString()};
}

inline QString assignText(const QStringList& statements,
                          const QString& key = QStringLiteral("O_No")) {
    return crLfJoined(assignHead(key) + statements + assignTail());
}

inline QString assignGridText(const QStringList& statements) {
    return crLfJoined(assignHead() + assignGridHeader() + statements + assignGridTail());
}

// 26 lines.
inline QString assignExampleText() {
    return assignText(
        {QStringLiteral("\ttxNo.text = !O_No"), QStringLiteral("\ttxName.text = !Cust_Name"),
         QStringLiteral("\tDtDate.Value = !O_Date"), QStringLiteral("\tDcId.BoundText = !Cust_Id"),
         QStringLiteral("\ttxAmount.text = !O_Amount")});
}

// 31 lines, the last one empty.
inline QString assignGridExampleText() {
    return assignGridText({QStringLiteral("\t\tFlex.TextMatrix(i,0) = !O_No"),
                           QStringLiteral("\t\tFlex.TextMatrix(i,1) = !Cust_Name"),
                           QStringLiteral("\t\tFlex.TextMatrix(i,2) = !O_Date"),
                           QStringLiteral("\t\tFlex.TextMatrix(i,3) = !Cust_Id"),
                           QStringLiteral("\t\tFlex.TextMatrix(i,4) = !O_Amount")});
}

// The lines from "Set RsTemp" to "End If": they name O_No whatever the table and key.
inline QStringList updateOpening(const QString& table, const QString& key) {
    return {QStringLiteral("Set RsTemp = New Recordset"),
            QStringLiteral("RsTemp.Open \"Select * from ") + table +
                QStringLiteral(" Where O_No = \" & Pkid, gsConnstring, adOpenDynamic, "
                               "adLockOptimistic"),
            QStringLiteral("If AXN.Status = AxAdd Then"),
            QStringLiteral("   TxKey.Text = NewPkId(gsConnstring,\"") + table +
                QStringLiteral("\",\"") + key + QStringLiteral("\")"),
            QStringLiteral("   rstemp.AddNew"),
            QStringLiteral("End If")};
}

inline QString updateText(const QStringList& statements,
                          const QString& table = QStringLiteral("Orders"),
                          const QString& key = QStringLiteral("O_No")) {
    return crLfJoined(QStringList{QString(), QString()} + updateOpening(table, key) +
                      QStringList{QStringLiteral("With rsTemp"), QString()} + statements +
                      QStringList{QStringLiteral("\t.Update"), QStringLiteral("End With ")});
}

inline QString updateGridText(const QStringList& statements,
                              const QString& table = QStringLiteral("Orders"),
                              const QString& key = QStringLiteral("O_No")) {
    return crLfJoined(QStringList{QString(), QString(),
                                  QStringLiteral("Execute \"Delete * from ") + table +
                                      QStringLiteral(" where Podt_No = \" & Val(Txt_Key)")} +
                      updateOpening(table, key) +
                      QStringList{QStringLiteral("For i = 1 To Flex.Rows - 1"),
                                  QStringLiteral("With rsTemp"), QString()} +
                      statements +
                      QStringList{QStringLiteral("\t.Update"), QStringLiteral("End With "),
                                  QStringLiteral("Next i")});
}

// 17 lines.
inline QString updateExampleText() {
    return updateText({QStringLiteral("\t!O_No = val(DcNo.BoundText)"),
                       QStringLiteral("\t!Cust_Name = trim(txName.text)"),
                       QStringLiteral("\t!O_Date = Cdate(DtDate.Value)"),
                       QStringLiteral("\t!Cust_Id = val(DcId.BoundText)"),
                       QStringLiteral("\t!O_Amount = val(txAmount.text)")});
}

// 20 lines.
inline QString updateGridExampleText() {
    return updateGridText({QStringLiteral("\t!O_No = val(Flex.TextMatrix(i,0))"),
                           QStringLiteral("\t!Cust_Name = Trim(Flex.TextMatrix(i,1))"),
                           QStringLiteral("\t!O_Date = val(Flex.TextMatrix(i,2))"),
                           QStringLiteral("\t!Cust_Id = val(Flex.TextMatrix(i,3))"),
                           QStringLiteral("\t!O_Amount = val(Flex.TextMatrix(i,4))")});
}

}  // namespace tabrix::test::orders
