#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tabrix::runner {

// A statement of the history, with when it ran last, on which database, and how it ended.
struct HistoryEntry {
    QString statement;
    QDateTime time;    // invalid for a statement kept before times were
    QString database;  // as the window called it; "" when not known
    bool succeeded = true;
};

// The statements run from the output pane, newest first, kept in the user's data folder
// between runs, in a file only the user may read: the last kMaxEntries, as long as together
// they stay within kMaxCharacters. A statement is kept as run, except for its passwords.
class StatementHistory {
public:
    static constexpr qsizetype kMaxEntries = 1000;
    static constexpr qsizetype kMaxCharacters = qsizetype{4} << 20;

    explicit StatementHistory(QString fileName = defaultFileName());
    static QString defaultFileName();
    const QString& fileName() const { return fileName_; }

    // Whether statements are kept: the user's setting, on unless turned off.
    bool isKept() const { return kept_; }
    void setKept(bool keep);

    // Puts the statement first, moving it there when it was kept before, with the time
    // now, the database it ran on and whether it succeeded. Blank lines and blanks around it
    // are left out; a blank statement is not kept.
    void add(const QString& statement, const QString& database = {}, bool succeeded = true);
    const QList<HistoryEntry>& entries() const;
    // The statements alone, newest first.
    QStringList statements() const;
    // Forgets every statement, and the file.
    void clear();
    // Writes the file when something changed since the last write; "" when all is written,
    // else why not.
    QString save();

private:
    void load() const;

    QString fileName_;
    bool kept_ = true;
    mutable QList<HistoryEntry> entries_;
    mutable qsizetype characters_ = 0;
    mutable bool loaded_ = false;
    mutable bool changed_ = false;
};

// The statement without the passwords it holds: the password items of any connection
// string in it (of a quoted text, or of a line outside quotes, that holds at least two
// "key=value" items separated by ";": PWD, Password, Database Password), and the password
// a statement gives a user or login, which becomes '***' (PASSWORD '...', PASSWORD = '...',
// IDENTIFIED BY ..., SET PASSWORD ... = PASSWORD('...')).
QString withoutPasswords(const QString& statement);

// Whether a text holds every blank-separated word of the filter, in any letter case.
bool matchesFilter(const QString& text, const QString& filter);

}  // namespace tabrix::runner
