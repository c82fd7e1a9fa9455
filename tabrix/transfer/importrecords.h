#pragma once

#include <QList>
#include <QString>

#include "transfer/importstatement.h"

namespace tabrix::transfer {

class DelimitedFileReader;

// One record of an import file: a line, or in CSV the lines a quoted line break joins.
struct Record {
    qint64 firstLine = 0;  // the number of the line it begins on
    qint64 lines = 0;      // how many lines it spans
    QString text;          // as the file holds it, with the ends of all its lines but the last
    QString unquoted;      // the quoted CSV fields without their quotes
    Fields fields;         // views into `text`, or into `unquoted` for a quoted field
    QString malformed;     // why it is no CSV record; "" when it is
};

// Splits the text of a record into its fields: at every "," in the delimited format; by RFC
// 4180 in CSV, where a field in double quotes may hold ",", doubled quotes and line breaks.
// A CSV record that cannot be read so is given its fields as far as they could be told apart,
// and the reason.
void readFields(Record& record, FieldFormat format);

// Whether a CSV file's first lines hold a field that begins with a double quote.
bool looksQuoted(const QString& path);

// Lines of one kind: how many, and the numbers of the first of them.
struct NotedLines {
    qint64 count = 0;
    QList<qint64> first;

    void note(qint64 lineNumber);
    // How many line numbers are kept.
    static constexpr qsizetype kKept = 10;
};

// Reads a file record by record, counting its lines and noting those read as Windows-1252.
class RecordReader {
public:
    RecordReader(DelimitedFileReader& lines, FieldFormat format);

    // The next record; false at the end of the file, or when reading failed (see error()).
    bool next(Record& record);
    QString error() const;
    qint64 linesRead() const { return lines_; }
    // The lines that were not UTF-8 and were read as Windows-1252.
    const NotedLines& windows1252Lines() const { return windows1252Lines_; }

private:
    bool nextLine(QString& line);

    DelimitedFileReader& reader_;
    FieldFormat format_;
    qint64 lines_ = 0;
    NotedLines windows1252Lines_;
};

}  // namespace tabrix::transfer
