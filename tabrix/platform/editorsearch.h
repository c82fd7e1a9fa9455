#pragma once

#include <QString>

class QsciScintilla;

namespace tabrix::platform {

struct SearchOptions {
    bool matchCase = false;
    bool wholeWord = false;
};

// Selects the next occurrence after the selection (or, backwards, the one before it), going
// round the end of the text once. False, with the selection kept, when there is none.
bool findNext(QsciScintilla& editor, const QString& what, SearchOptions options, bool forward);

// Replaces the selection when it is an occurrence, then selects the next one. False when no
// occurrence is left.
bool replaceAndFindNext(QsciScintilla& editor, const QString& what, const QString& with,
                        SearchOptions options);

// Replaces every occurrence, as one step to undo; the number replaced.
qsizetype replaceAll(QsciScintilla& editor, const QString& what, const QString& with,
                     SearchOptions options);

}  // namespace tabrix::platform
