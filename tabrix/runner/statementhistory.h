#pragma once

#include <QString>
#include <QStringList>

namespace tabrix::runner {

// The statements run from the output pane, newest first, kept in the user's data folder
// between runs: the last kMaxEntries, as long as together they stay within kMaxCharacters.
// A statement is kept as run, except for the password of a connection string in it.
class StatementHistory {
public:
    static constexpr qsizetype kMaxEntries = 1000;
    static constexpr qsizetype kMaxCharacters = qsizetype{4} << 20;

    explicit StatementHistory(QString fileName = defaultFileName());
    static QString defaultFileName();

    // Whether statements are kept: the user's setting, on unless turned off.
    bool isKept() const { return kept_; }
    void setKept(bool keep);

    // Puts the statement first, moving it there when it was kept before. Blank lines and
    // blanks around it are left out; a blank statement is not kept.
    void add(const QString& statement);
    const QStringList& entries() const;
    // Forgets every statement, and the file.
    void clear();
    // Writes the file when something changed since the last write; "" when all is written,
    // else why not.
    QString save();

private:
    void load() const;

    QString fileName_;
    bool kept_ = true;
    mutable QStringList entries_;
    mutable qsizetype characters_ = 0;
    mutable bool loaded_ = false;
    bool changed_ = false;
};

// The statement without the password items of any connection string in it: of a quoted
// text, or of a line outside quotes, that holds at least two "key=value" items separated by
// ";" (PWD, Password, Database Password).
QString withoutConnectionPasswords(const QString& statement);

// The entries that hold every blank-separated word of the filter, in any letter case.
QStringList filteredHistory(const QStringList& entries, const QString& filter);

}  // namespace tabrix::runner
