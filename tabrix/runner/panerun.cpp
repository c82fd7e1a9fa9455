#include "runner/panerun.h"

namespace tabrix::runner {

namespace {

const QString kSeparator = QStringLiteral("**");

bool isBlank(QStringView text) {
    for (const QChar ch : text) {
        if (ch != QLatin1Char(' ') && ch != QLatin1Char('\t') && ch != QLatin1Char('\r') &&
            ch != QLatin1Char('\n')) {
            return false;
        }
    }
    return true;
}

}  // namespace

QList<RunPiece> splitRunText(const QString& runText) {
    QList<RunPiece> pieces;
    const qsizetype length = runText.size();
    qsizetype start = 0;  // 0-based: the 1-based position less one
    while (start < length) {
        const qsizetype found = runText.indexOf(kSeparator, start);
        RunPiece piece;
        piece.caret = found < 0 ? length + 1 : found + 1;
        piece.start = start;
        piece.statement = runText.mid(start, piece.caret - 1 - start);
        piece.blank = isBlank(piece.statement);
        start = piece.caret + 1;
        pieces << std::move(piece);
    }
    return pieces;
}

qsizetype pieceAtCaret(const QList<RunPiece>& pieces, qsizetype caret) {
    qsizetype index = 0;
    // A piece reaches up to the end of its separator: its 0-based caret position plus one.
    while (index < pieces.size() && pieces.at(index).caret + 1 < caret) {
        ++index;
    }
    index = qMin(index, pieces.size() - 1);
    while (index >= 0 && pieces.at(index).blank) {
        --index;
    }
    return index;
}

QString successStatus(int succeeded) {
    return QString::number(succeeded) + QStringLiteral(" Statements Successful");
}

QString failureStatus(int succeeded, const QString& statement) {
    return QString::number(succeeded) + QStringLiteral(" Statements Successful ") + statement;
}

}  // namespace tabrix::runner
