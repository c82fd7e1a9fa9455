#pragma once

#include <QList>
#include <QString>

namespace tabrix::formcode {

// One column of the probe result, as the database describes it.
struct FieldDescriptor {
    int position = 0;  // 0-based index in the probe result
    QString name;      // the name the database reports, not the chosen entry as typed
    int type = 0;      // ADO DataTypeEnum code
};

using FieldDescriptors = QList<FieldDescriptor>;

// The classes the generators choose their code by. SmallInt, WChar and DBDate are Other on
// purpose: the generated forms only know these few kinds of controls.
enum class TypeClass { WholeNumber, Number, Date, Boolean, Character, Other };

TypeClass typeClassOf(int adoType);

// The field name without everything up to and including its first underscore; the controls
// of the generated form are named after it ("Cust_Name" gives "Name").
QString ControlBaseName(const QString& fieldName);

}  // namespace tabrix::formcode
