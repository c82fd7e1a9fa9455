#pragma once

#include <QString>

#include "textvexa4global.h"

class QWidget;

namespace textvexa4 {

// Where a control's beeps and messages go. Hosts get real ones (dialogNotifier); tests record them.
class TEXTVEXA4_EXPORT Notifier {
public:
    virtual ~Notifier();

    virtual void beep() = 0;
    // A modal message with an exclamation icon and one OK button; caption is its window title.
    virtual void exclamation(QWidget* parent, const QString& text, const QString& caption) = 0;
};

// The application's beep and a QMessageBox.
TEXTVEXA4_EXPORT Notifier& dialogNotifier();

}  // namespace textvexa4
