#pragma once

#include <QtGlobal>

namespace tabrix::db {

// Writes UTF-16 text as UTF-8 into out, which must hold 3 bytes per input unit; returns the
// bytes written. An unpaired surrogate becomes U+FFFD.
qsizetype utf16ToUtf8(const char16_t* text, qsizetype length, char* out);

}  // namespace tabrix::db
