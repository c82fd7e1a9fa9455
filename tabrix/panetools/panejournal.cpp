#include "panetools/panejournal.h"

#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/codeeditor.h"
#include "runner/statementhistory.h"

namespace tabrix::panetools {

namespace {

// Programs running at once, each with a journal of its own.
constexpr int kSlots = 8;
constexpr int kRetryMsecs = 100;

QString slotName(int slot, const char* suffix) {
    return QStringLiteral("pane-journal-%1%2").arg(slot).arg(QLatin1String(suffix));
}

// The editor's text as it stands, in its own UTF-8 form: a copy, quick on the window's thread.
QByteArray editorBytes(const platform::CodeEditor& editor) {
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto* data = static_cast<const char*>(
        editor.SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return QByteArray(data, length);
}

void writeJournal(const QString& path, const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > PaneJournal::kLargestKept) {
        QFile::remove(path);
        return;
    }
    const QByteArray kept = runner::withoutPasswords(QString::fromUtf8(bytes)).toUtf8();
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (file.write(kept) == kept.size()) {
            file.commit();
        }
    }
}

}  // namespace

PaneJournal::PaneJournal(platform::CodeEditor& editor, const QString& folder, QObject* parent)
    : QObject(parent), editor_(editor), folder_(folder) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &PaneJournal::writeSoon);
    if (!claimSlot()) {
        return;
    }
    takeOverLeftJournal();
    connect(&editor_, &platform::CodeEditor::textChangedSinceKept, this, &PaneJournal::textChanged);
}

PaneJournal::~PaneJournal() {
    timer_.stop();
    joinWriter();
    if (lock_) {
        QFile::remove(journalFile());
    }
}

QString PaneJournal::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString PaneJournal::journalFile() const {
    return folder_.filePath(slotName(slot_, ".txt"));
}

QString PaneJournal::recoveredFile() const {
    return folder_.filePath(slotName(slot_, ".recovered.txt"));
}

bool PaneJournal::claimSlot() {
    if (!folder_.mkpath(QStringLiteral("."))) {
        return false;
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        // A lock whose program no longer runs is taken over.
        auto lock = std::make_unique<QLockFile>(folder_.filePath(slotName(slot, ".lock")));
        if (lock->tryLock(0)) {
            slot_ = slot;
            lock_ = std::move(lock);
            return true;
        }
    }
    return false;
}

void PaneJournal::takeOverLeftJournal() {
    // The journal of the slot's last program, which did not end normally, becomes the
    // recovered text, in a file of its own that this session's journal does not overwrite;
    // without one, a recovered text that was neither restored nor discarded is offered again.
    if (QFile::exists(journalFile())) {
        QFile::remove(recoveredFile());
        QFile::rename(journalFile(), recoveredFile());
    }
    QFile file(recoveredFile());
    if (file.open(QIODevice::ReadOnly)) {
        recovered_ = QString::fromUtf8(file.readAll());
    }
    if (recovered_.isEmpty()) {
        QFile::remove(recoveredFile());
    }
}

void PaneJournal::forgetRecovered() {
    recovered_.clear();
    if (lock_) {
        QFile::remove(recoveredFile());
    }
}

void PaneJournal::textChanged() {
    changed_ = true;
    if (!timer_.isActive()) {
        timer_.start(kWriteDelayMsecs);
    }
}

void PaneJournal::joinWriter() {
    if (writer_.joinable()) {
        writer_.join();
    }
}

void PaneJournal::writeSoon() {
    if (!changed_) {
        return;
    }
    if (writing_) {
        // One write at a time: the next starts when this one is done.
        timer_.start(kRetryMsecs);
        return;
    }
    joinWriter();
    changed_ = false;
    editor_.markTextKept();
    writing_ = true;
    writer_ = std::thread([this, path = journalFile(), bytes = editorBytes(editor_)] {
        writeJournal(path, bytes);
        QMetaObject::invokeMethod(this, &PaneJournal::writeEnded, Qt::QueuedConnection);
    });
}

void PaneJournal::writeEnded() {
    writing_ = false;
    joinWriter();
    emit written();
}

void PaneJournal::flush() {
    if (!lock_) {
        return;
    }
    timer_.stop();
    joinWriter();
    writing_ = false;
    if (changed_) {
        changed_ = false;
        editor_.markTextKept();
        writeJournal(journalFile(), editorBytes(editor_));
    }
    emit written();
}

}  // namespace tabrix::panetools
