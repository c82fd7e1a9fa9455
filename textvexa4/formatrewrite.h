#pragma once

#include <QString>

#include <optional>

#include "vexatextbox.h"

namespace textvexa4 {

// What an assigned text becomes under a data format, or nothing when the format leaves the box's
// text alone (Sentence, and values outside the enumeration).
std::optional<QString> rewriteForDataFormat(const QString& text, VexaTextBox::DataFormat format);

}  // namespace textvexa4
