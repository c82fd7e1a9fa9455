#pragma once

// What the main window hands every subsystem's handlers, declared for their headers.

namespace Ui {
class frmMain;
}

namespace tabrix::platform {
class Prompts;
}

namespace tabrix::window {
struct WindowState;
class WindowServices;
}  // namespace tabrix::window

namespace tabrix::browser {
class SchemaBrowser;
class StatementBuilders;
}  // namespace tabrix::browser
