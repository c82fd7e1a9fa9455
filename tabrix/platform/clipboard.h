#pragma once

#include <QString>

namespace tabrix::platform {

// The platform's clipboard, in its text format. The program's texts break lines with CR LF;
// on the clipboard they break lines as the platform's other programs do.
void emptyClipboard();
void putOnClipboard(const QString& text);
// The clipboard's text with CR LF line breaks; "" when it holds no text.
QString clipboardText();

}  // namespace tabrix::platform
