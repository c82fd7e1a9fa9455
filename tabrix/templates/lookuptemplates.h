#pragma once

#include <QString>

namespace tabrix::templates {

// The four small templates around one table and one field. Each returns the text to append to
// the output box; it begins with a line break.

// The empty-field check block for the answer "control*description": the "Select the" block
// when the control begins with "Dc", the "Enter the" block otherwise. Without a "*" in the
// answer the description is the field.
QString ValidityMsgText(const QString& answer, const QString& field);
QString FetchaValueText(const QString& table, const QString& field);
QString LoadDcboText(const QString& table, const QString& field);
QString GenLoadcboProcText(const QString& table, const QString& field);

}  // namespace tabrix::templates
