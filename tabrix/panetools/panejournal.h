#pragma once

#include <QDir>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <thread>

class QLockFile;

namespace tabrix::platform {
class CodeEditor;
}

namespace tabrix::panetools {

// Keeps the text of a pane in a journal file of the user's data folder, written anew within
// a second of each change (atomically, readable by the user alone, without the passwords of
// connection strings), so that the text survives the program being killed or the machine
// stopping. A normal end deletes the journal. A journal found at the start was left by a
// session that ended otherwise: its text is offered as recovered until it is restored or
// discarded. Each running program keeps a journal of its own.
class PaneJournal : public QObject {
    Q_OBJECT

public:
    static constexpr int kWriteDelayMsecs = 500;
    // A longer text (in bytes) is not kept: the journal goes instead.
    static constexpr qsizetype kLargestKept = qsizetype{32} << 20;

    explicit PaneJournal(platform::CodeEditor& editor, const QString& folder = defaultFolder(),
                         QObject* parent = nullptr);
    // The normal end: waits for a write under way, then deletes the journal.
    ~PaneJournal() override;
    static QString defaultFolder();

    // The text that a session which ended abnormally left; "" when there is none.
    const QString& recovered() const { return recovered_; }
    // The recovered text has been restored or discarded: it is not offered again.
    void forgetRecovered();
    // Writes the text now if it changed, and waits until it is written.
    void flush();
    QString journalFile() const;

signals:
    // A write of the journal has ended.
    void written();

private:
    void textChanged();
    void writeSoon();
    bool claimSlot();
    void takeOverLeftJournal();
    QString recoveredFile() const;
    void writeEnded();
    void joinWriter();

    platform::CodeEditor& editor_;
    QDir folder_;
    int slot_ = -1;
    std::unique_ptr<QLockFile> lock_;
    QString recovered_;
    QTimer timer_;
    bool changed_ = false;
    bool writing_ = false;
    std::thread writer_;
};

}  // namespace tabrix::panetools
