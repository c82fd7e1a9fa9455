#pragma once

#include <QString>

#include <functional>
#include <optional>

class QIODevice;

namespace tabrix::panetools {

// How WriteTextFile treats a file that exists; a missing file is created either way.
enum TextFileMode : int {
    ForWriting = 2,    // the file gets the text as its whole content
    ForAppending = 8,  // the text goes after what the file holds
};

// Writes the text unchanged (CR LF stays CR LF, nothing is added) as UTF-8 without a
// byte-order mark. Writing anew replaces the file only once the new content is written in
// full beside it; where the folder takes no new file but the file itself may be written, the
// file is written in place, its old content kept aside until the new one is down. A failed
// append cuts the file back to its old length. So a failure leaves the file as it was.
// Returns the reason of a failure, nothing on success.
std::optional<QString> WriteTextFile(const QString& fileName, const QString& text,
                                     TextFileMode mode);

// Writes what `produce` writes to the device as the file's whole content, as WriteTextFile
// writes anew. `produce` returns false when a write failed; it may be called twice.
using ContentWriter = std::function<bool(QIODevice& device)>;
std::optional<QString> ReplaceFileContent(const QString& fileName, const ContentWriter& produce);

// Writes every byte, however many writes that takes; false when one fails (a full disk).
bool writeAll(QIODevice& device, const QByteArray& bytes);

// What the user is told when the file could not be written.
QString fileNotWrittenMessage(const QString& fileName, const QString& reason);

}  // namespace tabrix::panetools
