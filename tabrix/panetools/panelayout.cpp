#include "panetools/panelayout.h"

namespace tabrix::panetools {

PaneLayout toggledPaneLayout(const QString& tag) {
    if (tag.isEmpty() || tag == QLatin1String("N")) {
        return {QStringLiteral("E"), true, QStringLiteral("-")};
    }
    return {QStringLiteral("N"), false, QStringLiteral("+")};
}

}  // namespace tabrix::panetools
