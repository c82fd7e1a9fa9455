#pragma once

#include <QString>
#include <QStringList>

#include "templates/builttext.h"

namespace tabrix::templates {

// The prefix followed by the name without everything up to and including its first "_".
QString withPrefix(const QString& prefix, const QString& name);

// A string member variable and a Get/Let property pair per name, each name given the prefix.
// Fails on an empty list.
BuiltText FiledpropsText(const QStringList& names, const QString& prefix);
// An enumeration named after the table with one member per name, each given the prefix "FC".
// Fails on an empty list.
BuiltText EnumListText(const QStringList& names, const QString& table);

}  // namespace tabrix::templates
