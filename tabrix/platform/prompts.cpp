#include "platform/prompts.h"

#include <QCoreApplication>

namespace tabrix::platform {

QString promptTitle(const QString& title) {
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

}  // namespace tabrix::platform
