#pragma once

#include <QString>

namespace tabrix::formcode {

// Generated code breaks lines with CR LF, and every piece starts with its own break, so a
// fragment appended to a pane begins on a new line.
inline void addLine(QString& code, QLatin1String line = {}) {
    code += QLatin1String("\r\n");
    code += line;
}

}  // namespace tabrix::formcode
