#pragma once

#include <QString>
#include <QStringList>

#include "notifier.h"

// Records beeps and messages, in order, as "beep" and "caption: text".
class RecordingNotifier : public textvexa4::Notifier {
public:
    void beep() override { log.append(QStringLiteral("beep")); }
    void exclamation(QWidget* /*parent*/, const QString& text, const QString& caption) override {
        log.append(caption + QStringLiteral(": ") + text);
    }

    QStringList log;
};
