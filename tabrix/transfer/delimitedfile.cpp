#include "transfer/delimitedfile.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <cstring>

namespace tabrix::transfer {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// The characters of bytes 0x80 to 0x9F; the five bytes the code page leaves free keep their
// own code, as Windows reads them.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QString decodeWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        *out++ =
            code >= 0x80 && code < 0xA0 ? QChar(kHighControls[code - 0x80]) : QChar(char16_t{code});
    }
    return text;
}

QString unreadableFileMessage(const QString& path, const QString& reason) {
    return QStringLiteral("The file \"") + QDir::toNativeSeparators(path) +
           QStringLiteral("\" cannot be read: ") + reason;
}

LineCount CountLines(const QString& path, qsizetype chunkBytes) {
    LineCount count;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        count.error = file.errorString();
        return count;
    }
    char previous = kLf;
    QByteArray chunk(chunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(chunk.data(), chunkBytes);
        if (read < 0) {
            count.error = file.errorString();
            return count;
        }
        if (read == 0) {
            break;
        }
        // Every CR and every LF ends a line, but an LF right after a CR: counted apart, the
        // LFs and CRs go at the speed of memory, and only the CRs are looked at one by one.
        const char* begin = chunk.constData();
        const char* end = begin + read;
        count.lines += std::count(begin, end, kLf);
        for (const char* cr = begin; (cr = static_cast<const char*>(std::memchr(
                                          cr, kCr, static_cast<std::size_t>(end - cr)))) != nullptr;
             ++cr) {
            const bool lfFollows = cr + 1 < end ? cr[1] == kLf : false;
            count.lines += lfFollows ? 0 : 1;
        }
        // A CR that ended the previous piece was counted alone; its LF starts this one.
        if (previous == kCr && *begin == kLf) {
            --count.lines;
        }
        previous = end[-1];
    }
    if (previous != kCr && previous != kLf) {
        ++count.lines;
    }
    return count;
}

DelimitedFileReader::DelimitedFileReader(const QString& path, qsizetype chunkBytes)
    : file_(path), chunkBytes_(qMax<qsizetype>(1, chunkBytes)) {}

bool DelimitedFileReader::open() {
    if (!file_.open(QIODevice::ReadOnly)) {
        error_ = file_.errorString();
        return false;
    }
    if (file_.peek(kUtf8Bom.size()) == kUtf8Bom) {
        file_.skip(kUtf8Bom.size());
    }
    return true;
}

bool DelimitedFileReader::fill() {
    if (atEnd_) {
        return false;
    }
    buffer_.remove(0, position_);
    position_ = 0;
    const qsizetype kept = buffer_.size();
    buffer_.resize(kept + chunkBytes_);
    const qint64 read = file_.read(buffer_.data() + kept, chunkBytes_);
    buffer_.resize(kept + qMax<qint64>(0, read));
    if (read < 0) {
        error_ = file_.errorString();
    }
    if (read <= 0) {
        atEnd_ = true;
        return false;
    }
    return true;
}

QString DelimitedFileReader::decode(QByteArrayView bytes) {
    lastWindows1252_ = !bytes.isValidUtf8();
    return lastWindows1252_ ? decodeWindows1252(bytes) : QString::fromUtf8(bytes);
}

bool DelimitedFileReader::readLine(QString& line) {
    qsizetype scanned = position_;
    for (;;) {
        const char* data = buffer_.constData();
        const qsizetype size = buffer_.size();
        qsizetype end = scanned;
        while (end < size && data[end] != kCr && data[end] != kLf) {
            ++end;
        }
        // A CR at the end of what has been read may have its LF in the next piece.
        const bool complete = end < size && !(data[end] == kCr && end + 1 == size && !atEnd_);
        if (complete) {
            line = decode(QByteArrayView(data + position_, end - position_));
            const bool crLf = data[end] == kCr && end + 1 < size && data[end + 1] == kLf;
            lineEnd_ = crLf               ? QStringView(u"\r\n")
                       : data[end] == kCr ? QStringView(u"\r")
                                          : QStringView(u"\n");
            position_ = end + (crLf ? 2 : 1);
            return true;
        }
        if (atEnd_) {
            if (position_ == size) {
                return false;
            }
            line = decode(QByteArrayView(data + position_, size - position_));
            lineEnd_ = {};
            position_ = size;
            return true;
        }
        const qsizetype scannedFromStart = end - position_;
        if (!fill() && !error_.isEmpty()) {
            return false;
        }
        scanned = position_ + scannedFromStart;
    }
}

}  // namespace tabrix::transfer
