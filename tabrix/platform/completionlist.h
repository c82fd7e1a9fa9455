#pragma once

#include <QStringList>
#include <QStringView>

#include <functional>

namespace tabrix::platform {

// What a pane offers at its caret: the names shown, in order, each with the text that takes
// the place of the wordLength characters before the caret.
struct CompletionList {
    QStringList shown;
    QStringList inserted;
    qsizetype wordLength = 0;

    bool isEmpty() const { return shown.isEmpty(); }
};

// Gives the completions for a caret between the two texts around it (each cut at some
// length); called on the window's thread as the user types, so it must answer at once.
using CompletionSource = std::function<CompletionList(QStringView before, QStringView after)>;

}  // namespace tabrix::platform
