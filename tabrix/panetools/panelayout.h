#pragma once

#include <QString>

namespace tabrix::panetools {

// A layout of the output pane, with the tag of CdExpand1 that records it: "" as designed,
// "E" enlarged, "N" normal, and "Y" only between a lost focus and the toggle it runs.
struct PaneLayout {
    QString tag;
    bool enlarged = false;
    QString caption;  // of CdExpand1
};

// The toggle of CdExpand1: "" and "N" enlarge the pane, every other tag restores it.
PaneLayout toggledPaneLayout(const QString& tag);

}  // namespace tabrix::panetools
