/*
 * Turns the result grid into CSV text and streams it to a device. writeGridCsv starts with a
 * header line of the model's column names, then adds one line per requested row; csvLine joins
 * fields that csvField has quoted where needed. Lines collect in one piece, which is written as
 * UTF-8 whenever it reaches about a million characters, and the rest is written at the end.
 */
#include "runner/gridcsv.h"

#include <QIODevice>

#include "panetools/textfile.h"
#include "runner/celltext.h"
#include "runner/rowsetmodel.h"

namespace tabrix::runner {

namespace {

// Lines are written in pieces of about this size.
constexpr qsizetype kPieceChars = qsizetype{1} << 20;

// A NULL gives an empty field. Empty text is quoted, so a NULL writes nothing and empty text
// writes "". For example, a"b becomes "a""b".
QString csvField(const std::optional<QString>& value) {
    if (!value) {
        return {};
    }
    const QString& field = *value;
    const bool quoted = field.isEmpty() || field.contains(QLatin1Char(',')) ||
                        field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\r')) ||
                        field.contains(QLatin1Char('\n'));
    if (!quoted) {
        return field;
    }
    QString doubled = field;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

}  // namespace

QString csvLine(const CsvFields& fields) {
    QStringList written;
    written.reserve(fields.size());
    for (const std::optional<QString>& field : fields) {
        written << csvField(field);
    }
    return written.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

bool writeGridCsv(QIODevice& device, const RowSetModel& model, const QList<int>& gridRows) {
    CsvFields names;
    for (const db::Column& column : model.columns()) {
        names << column.name;
    }
    QString piece = csvLine(names);
    for (const int row : gridRows) {
        CsvFields fields;
        fields.reserve(model.columnCount());
        for (int column = 0; column < model.columnCount(); ++column) {
            if (model.isNull(row, column)) {
                fields << std::nullopt;
            } else {
                fields << wholeCellText(model.exactValue(row, column));
            }
        }
        piece += csvLine(fields);
        // The size is checked only after a whole line is added, so a piece can run past the limit
        // by one line. A failed write returns false at once, and later rows are never written.
        if (piece.size() >= kPieceChars) {
            if (!panetools::writeAll(device, piece.toUtf8())) {
                return false;
            }
            piece.clear();
        }
    }
    // The rest is written here. With no rows, this write still carries the header line.
    return panetools::writeAll(device, piece.toUtf8());
}

}  // namespace tabrix::runner
