#pragma once

#include <QSettings>

namespace tabrix::platform {

// What Tabrix remembers between runs, in ~/.config/Tabrix/Tabrix.conf.
QSettings appSettings();

}  // namespace tabrix::platform
