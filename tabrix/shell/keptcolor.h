#pragma once

#include <QColor>

#include <optional>

namespace tabrix::shell {

// The window colour the user chose to keep (settings "Tabrix", section "Look", key
// "KeepColor"); nothing while the window takes a new colour at every change, as by default.
std::optional<QColor> readKeptColor();
void keepColor(const std::optional<QColor>& color);

}  // namespace tabrix::shell
