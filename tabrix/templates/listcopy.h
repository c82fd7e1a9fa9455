#pragma once

#include <QStringList>

class QListWidget;

namespace tabrix::platform {
class Prompts;
}

namespace tabrix::templates {

// Replaces `array` with the entries of `list`, in list order. An empty list leaves the array
// empty and is reported in an "Error" box; the result then says false.
bool CopyListToArray(const QListWidget* list, QStringList& array, platform::Prompts& prompts);

}  // namespace tabrix::templates
