#pragma once

#include <QString>

#include "vexatextbox.h"

namespace textvexa4 {

// The character code that a typed key keeps under a data type: the code itself, or 0 when the
// type does not admit it. Codes of 32 and below always pass. text is TxtNumber's whole text before
// the key, selection included, so Numeric refuses a second "." even over a selected one.
int filterKeyAscii(VexaTextBox::DataType type, int keyAscii, const QString& text);

}  // namespace textvexa4
