/*
 * Opens the settings store named Tabrix for both organization and application.
 */
#include "appsettings.h"

namespace tabrix::platform {

QSettings appSettings() {
    return QSettings(QStringLiteral("Tabrix"), QStringLiteral("Tabrix"));
}

}  // namespace tabrix::platform
