#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace tabrix::transfer {

// How the text of an import file is written: UTF-8 when every byte of it is valid UTF-8,
// otherwise the Windows code page of Western Europe.
enum class TextEncoding { Utf8, Windows1252 };

QString encodingName(TextEncoding encoding);
QString decodeWindows1252(QByteArrayView bytes);

// How many bytes a file is read in at a time.
inline constexpr qsizetype kReadChunkBytes = qsizetype{1} << 20;

// What one reading of a whole file tells.
struct LineCount {
    qint64 lines = 0;
    TextEncoding encoding = TextEncoding::Utf8;
    QString error;  // why the file could not be read; "" when it could

    bool ok() const { return error.isEmpty(); }
};

// Counts the lines of a file: a line ends at CR LF, at CR or at LF, and the last line needs
// no end. An empty file has none.
LineCount CountLines(const QString& path, qsizetype chunkBytes = kReadChunkBytes);

// Reads a file line by line, each line without its end, decoded as told; a UTF-8 file's
// byte-order mark is not part of its first line.
class DelimitedFileReader {
public:
    DelimitedFileReader(const QString& path, TextEncoding encoding,
                        qsizetype chunkBytes = kReadChunkBytes);

    // False when the file cannot be opened (see error()).
    bool open();
    // The next line; false at the end of the file, or when reading failed (see error()).
    bool readLine(QString& line);
    QString error() const { return error_; }

private:
    bool fill();
    QString decode(QByteArrayView bytes) const;

    QFile file_;
    TextEncoding encoding_;
    qsizetype chunkBytes_;
    QByteArray buffer_;
    qsizetype position_ = 0;
    bool atEnd_ = false;
    QString error_;
};

// Why a file could not be opened or read, naming it.
QString unreadableFileMessage(const QString& path, const QString& reason);

}  // namespace tabrix::transfer
