/*
 * Reads an import file record by record and splits each record into fields. RecordReader pulls
 * lines from a DelimitedFileReader, numbering them and noting those read as Windows-1252. In CSV,
 * a record holding a quote is run through CsvScanner and joined with following lines, with their
 * line ends, while a quoted field stays open. readFields then splits the joined text: the plain
 * format through splitFields, CSV through readCsvFields, which copies quoted fields without their
 * quotes into `unquoted`. looksQuoted samples a file's first lines to tell whether its fields are
 * quoted.
 */
#include "transfer/importrecords.h"

#include "transfer/delimitedfile.h"

namespace tabrix::transfer {

namespace {

constexpr QChar kQuote = QLatin1Char('"');
constexpr QChar kComma = QLatin1Char(',');

// How many lines of a file tell whether its fields are quoted.
constexpr int kLinesLookedAt = 20;

// Where a CSV record stands after some of its text: a quoted field that a line ends in goes
// on in the next line.
class CsvScanner {
public:
    // The state carries over from one call to the next, so each joined line goes on where the last
    // one ended: `a,"b` ends in Quoted, and inQuotes() asks for the next line.
    void scan(QStringView text) {
        for (const QChar c : text) {
            switch (state_) {
                case State::FieldStart:
                    state_ = c == kQuote   ? State::Quoted
                             : c == kComma ? State::FieldStart
                                           : State::Unquoted;
                    break;
                case State::Unquoted:
                    state_ = c == kComma ? State::FieldStart : State::Unquoted;
                    break;
                case State::Quoted:
                    state_ = c == kQuote ? State::QuoteInQuoted : State::Quoted;
                    break;
                case State::QuoteInQuoted:
                    // A doubled quote stays in the field; anything but "," after the closing
                    // quote is read up to the next ",".
                    state_ = c == kQuote   ? State::Quoted
                             : c == kComma ? State::FieldStart
                                           : State::Unquoted;
                    break;
            }
        }
    }
    bool inQuotes() const { return state_ == State::Quoted; }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
    State state_ = State::FieldStart;
};

// A field while its record is read: where its text is, since `unquoted` may still move.
struct FieldPlace {
    bool quoted = false;
    qsizetype start = 0;
    qsizetype size = 0;
};

// Places are gathered first and views taken only at the end, because appending to `unquoted` may
// move its text. For example, `"a""b",,c` gives `a"b` (a view into `unquoted`), a null field and
// `c`.
void readCsvFields(Record& record) {
    const QStringView text = record.text;
    const qsizetype size = text.size();
    QList<FieldPlace> places;
    qsizetype i = 0;
    // Only the first problem found is kept as the reason.
    const auto fail = [&record](const QString& reason) {
        if (record.malformed.isEmpty()) {
            record.malformed = reason;
        }
    };
    // A trailing comma yields one more empty field: `a,` gives two fields, the second null.
    for (;;) {
        FieldPlace place;
        if (i < size && text[i] == kQuote) {
            place.quoted = true;
            place.start = record.unquoted.size();
            ++i;
            bool closed = false;
            while (i < size) {
                const qsizetype quote = text.indexOf(kQuote, i);
                // A quote that never closes takes the rest of the record into the field.
                if (quote < 0) {
                    record.unquoted += text.sliced(i);
                    i = size;
                    break;
                }
                record.unquoted += text.sliced(i, quote - i);
                if (quote + 1 < size && text[quote + 1] == kQuote) {
                    record.unquoted += kQuote;
                    i = quote + 2;
                    continue;
                }
                i = quote + 1;
                closed = true;
                break;
            }
            const QString number = QString::number(places.size() + 1);
            if (!closed) {
                fail(QStringLiteral("The closing quote of field ") + number +
                     QStringLiteral(" is missing."));
            } else if (i < size && text[i] != kComma) {
                fail(QStringLiteral("Field ") + number +
                     QStringLiteral(" has text after its closing quote."));
                const qsizetype comma = text.indexOf(kComma, i);
                const qsizetype end = comma < 0 ? size : comma;
                record.unquoted += text.sliced(i, end - i);
                i = end;
            }
            place.size = record.unquoted.size() - place.start;
        } else {
            const qsizetype comma = text.indexOf(kComma, i);
            const qsizetype end = comma < 0 ? size : comma;
            place.start = i;
            place.size = end - i;
            i = end;
        }
        places << place;
        if (i >= size) {
            break;
        }
        ++i;  // the comma
    }
    for (const FieldPlace& place : std::as_const(places)) {
        if (place.quoted) {
            // "" is the empty text, which a view of nothing in `unquoted` would make null.
            record.fields.append(
                place.size == 0 ? QStringView(u"")
                                : QStringView(record.unquoted).sliced(place.start, place.size));
        } else if (place.size == 0) {
            // An unquoted empty field stands for NULL.
            record.fields.append(QStringView());
        } else {
            record.fields.append(text.sliced(place.start, place.size));
        }
    }
}

}  // namespace

// An empty record gets no fields at all, not one empty field.
void readFields(Record& record, FieldFormat format) {
    record.fields.clear();
    record.unquoted.clear();
    record.malformed.clear();
    if (record.text.isEmpty()) {
        return;
    }
    if (format == FieldFormat::Plain) {
        record.fields = splitFields(record.text);
        return;
    }
    readCsvFields(record);
}

// Returns false when the file cannot be opened, and true at the first field among at most
// kLinesLookedAt lines that begins with a quote.
bool looksQuoted(const QString& path) {
    DelimitedFileReader reader(path);
    if (!reader.open()) {
        return false;
    }
    QString line;
    for (int read = 0; read < kLinesLookedAt && reader.readLine(line); ++read) {
        for (const QStringView field : splitFields(line)) {
            if (field.startsWith(kQuote)) {
                return true;
            }
        }
    }
    return false;
}

// Every call is counted, but only the first kKept line numbers are stored.
void NotedLines::note(qint64 lineNumber) {
    if (first.size() < kKept) {
        first << lineNumber;
    }
    ++count;
}

RecordReader::RecordReader(DelimitedFileReader& lines, FieldFormat format)
    : reader_(lines), format_(format) {}

QString RecordReader::error() const {
    return reader_.error();
}

// lines_ counts lines of the file, not records, so the Windows-1252 numbers and firstLine are file
// line numbers.
bool RecordReader::nextLine(QString& line) {
    if (!reader_.readLine(line)) {
        return false;
    }
    ++lines_;
    if (reader_.lastLineWasWindows1252()) {
        windows1252Lines_.note(lines_);
    }
    return true;
}

bool RecordReader::next(Record& record) {
    if (!nextLine(record.text)) {
        return false;
    }
    record.firstLine = lines_;
    record.lines = 1;
    // Only a CSV record with a quote can span lines. Joining stops when the last line had no line
    // end or reading fails, leaving the open quote for readCsvFields to report as malformed.
    if (format_ == FieldFormat::Csv && record.text.contains(kQuote)) {
        CsvScanner scanner;
        scanner.scan(record.text);
        QString line;
        while (scanner.inQuotes()) {
            const QStringView end = reader_.lastLineEnd();
            if (end.isEmpty() || !nextLine(line)) {
                break;
            }
            record.text += end;
            record.text += line;
            ++record.lines;
            scanner.scan(line);
        }
    }
    // Fields are read only after joining, since their views point into the final text.
    readFields(record, format_);
    return true;
}

}  // namespace tabrix::transfer
