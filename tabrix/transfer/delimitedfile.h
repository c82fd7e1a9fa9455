#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace tabrix::transfer {

// A line of an import file is read as UTF-8 when its bytes are valid UTF-8, otherwise in the
// Windows code page of Western Europe.
QString decodeWindows1252(QByteArrayView bytes);

// How many bytes a file is read in at a time.
inline constexpr qsizetype kReadChunkBytes = qsizetype{1} << 20;

// What one reading of a whole file tells.
struct LineCount {
    qint64 lines = 0;
    QString error;  // why the file could not be read; "" when it could

    bool ok() const { return error.isEmpty(); }
};

// Counts the lines of a file: a line ends at CR LF, at CR or at LF, and the last line needs
// no end. An empty file has none.
LineCount CountLines(const QString& path, qsizetype chunkBytes = kReadChunkBytes);

// Reads a file line by line, each line without its end, decoded line by line (UTF-8, else
// Windows-1252); a byte-order mark is not part of the first line.
class DelimitedFileReader {
public:
    explicit DelimitedFileReader(const QString& path, qsizetype chunkBytes = kReadChunkBytes);

    // False when the file cannot be opened (see error()).
    bool open();
    // The next line; false at the end of the file, or when reading failed (see error()).
    bool readLine(QString& line);
    QString error() const { return error_; }
    // Whether the line read last was not UTF-8, and so read as Windows-1252.
    bool lastLineWasWindows1252() const { return lastWindows1252_; }
    // What ended the line read last: CR LF, LF or CR; nothing at the end of the file.
    QStringView lastLineEnd() const { return lineEnd_; }

private:
    bool fill();
    QString decode(QByteArrayView bytes);

    QFile file_;
    qsizetype chunkBytes_;
    bool lastWindows1252_ = false;
    QStringView lineEnd_;
    QByteArray buffer_;
    qsizetype position_ = 0;
    bool atEnd_ = false;
    QString error_;
};

// Why a file could not be opened or read, naming it.
QString unreadableFileMessage(const QString& path, const QString& reason);

}  // namespace tabrix::transfer
