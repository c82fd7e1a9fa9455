#pragma once

#include <QString>
#include <QStringList>

namespace tabrix::platform {
class TextPane;
}

namespace tabrix::browser {

// Every entry joined with the separator; empty entries before the first non-empty one are
// skipped without a separator, later ones keep theirs.
QString BuildFieldList(const QStringList& entries, const QString& sSepString);

// Appends CR LF and the trimmed line to the pane; selects the whole text, or just the line.
void AddTxoutLine(platform::TextPane& pane, const QString& sAppend, bool bSelWholeText = false);
// Inserts the text at the caret (before any selection), padded with a blank on each side when
// asked; the caret ends after the inserted text.
void insertInTextbox(platform::TextPane& pane, const QString& Insertext,
                     bool padwithspaces = false);

}  // namespace tabrix::browser
