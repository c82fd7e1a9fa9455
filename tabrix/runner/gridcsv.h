#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

namespace tabrix::runner {

class RowSetModel;

// One line of a CSV file as RFC 4180 writes it, ending in CR LF: a field that holds a comma,
// a double quote, CR or LF is put in double quotes, its own quotes doubled. A NULL (no value)
// is an empty field; an empty text is "" (two quotes), so that the two stay apart.
using CsvFields = QList<std::optional<QString>>;
QString csvLine(const CsvFields& fields);

// Writes the grid's column names, then the given grid rows in that order, as CSV in UTF-8;
// every value whole, binary data in hexadecimal. False when a write failed.
bool writeGridCsv(QIODevice& device, const RowSetModel& model, const QList<int>& gridRows);

}  // namespace tabrix::runner
