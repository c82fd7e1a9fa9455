#include "panetools/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace tabrix::panetools {

namespace {

constexpr qint64 kCopyPieceBytes = qint64{1} << 20;

bool copyContent(QIODevice& from, QIODevice& to) {
    while (!from.atEnd()) {
        const QByteArray piece = from.read(kCopyPieceBytes);
        if (piece.isEmpty() || !writeAll(to, piece)) {
            return false;
        }
    }
    return true;
}

// Writes the file where it stands: for a file that may be written in a folder that takes no
// new file beside it. The old content waits in a temporary file and goes back on a failure.
std::optional<QString> replaceInPlace(const QString& fileName, const ContentWriter& produce) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        return file.errorString();
    }
    QTemporaryFile kept;
    if (!kept.open() || !copyContent(file, kept) || !kept.flush()) {
        return QStringLiteral("the old content could not be kept aside: ") + kept.errorString();
    }
    if (file.seek(0) && produce(file) && file.resize(file.pos()) && file.flush()) {
        return std::nullopt;
    }
    const QString reason = file.errorString();
    kept.seek(0);
    file.seek(0);
    if (copyContent(kept, file)) {
        file.resize(kept.size());
    }
    return reason;
}

std::optional<QString> appendToFile(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        return file.errorString();
    }
    const qint64 oldSize = file.size();
    if (!writeAll(file, bytes)) {
        const QString reason = file.errorString();
        file.resize(oldSize);
        return reason;
    }
    return std::nullopt;
}

}  // namespace

bool writeAll(QIODevice& device, const QByteArray& bytes) {
    qint64 written = 0;
    // A write that stops short (a full disk) is followed by another one, which reports why
    // it cannot go on.
    while (written < bytes.size()) {
        const qint64 step = device.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0) {
            return false;
        }
        written += step;
    }
    return true;
}

std::optional<QString> ReplaceFileContent(const QString& fileName, const ContentWriter& produce) {
    QString reason;
    {
        QSaveFile file(fileName);
        if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            if (!produce(file)) {
                reason = file.errorString();
                file.cancelWriting();
                return reason;
            }
            if (file.commit()) {
                return std::nullopt;
            }
        }
        reason = file.errorString();
    }
    // The new file could not be made or renamed beside the old one: a folder the user cannot
    // write, while the file itself may be.
    const QFileInfo target(fileName);
    if (target.isFile() && target.isWritable()) {
        return replaceInPlace(fileName, produce);
    }
    return reason;
}

std::optional<QString> WriteTextFile(const QString& fileName, const QString& text,
                                     TextFileMode mode) {
    const QByteArray bytes = text.toUtf8();
    if (mode == ForAppending) {
        return appendToFile(fileName, bytes);
    }
    return ReplaceFileContent(fileName,
                              [&bytes](QIODevice& device) { return writeAll(device, bytes); });
}

QString fileNotWrittenMessage(const QString& fileName, const QString& reason) {
    return QStringLiteral("The file \"") + fileName + QStringLiteral("\" could not be written: ") +
           reason;
}

}  // namespace tabrix::panetools
