#pragma once

#include <QIcon>

namespace tabrix::shell {

// The program's icon, for the window and the notification area.
QIcon appIcon();

}  // namespace tabrix::shell
