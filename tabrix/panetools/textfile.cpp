#include "panetools/textfile.h"

#include <QFile>
#include <QSaveFile>

namespace tabrix::panetools {

namespace {

// Writes until every byte is down. A write that stops short (a full disk) is followed by
// another one, which reports why it cannot go on.
bool writeAll(QFileDevice& file, const QByteArray& bytes) {
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0) {
            return false;
        }
        written += step;
    }
    return true;
}

std::optional<QString> replaceFile(const QString& fileName, const QByteArray& bytes) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return file.errorString();
    }
    if (!writeAll(file, bytes)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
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

std::optional<QString> WriteTextFile(const QString& fileName, const QString& text,
                                     TextFileMode mode) {
    const QByteArray bytes = text.toUtf8();
    return mode == ForAppending ? appendToFile(fileName, bytes) : replaceFile(fileName, bytes);
}

QString fileNotWrittenMessage(const QString& fileName, const QString& reason) {
    return QStringLiteral("The file \"") + fileName + QStringLiteral("\" could not be written: ") +
           reason;
}

}  // namespace tabrix::panetools
