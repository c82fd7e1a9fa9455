/*
 * Shows a statement as a label of at most kMaxLines wrapped lines. setStatement and showInstead
 * store the text to show and call showLines, which measures the label's inner width and passes it
 * to wrappedLines. A resize that changes the width wraps the text again, and the size hints report
 * zero width, so a long statement never widens the window.
 */
#include "runner/statementcaption.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QTextLayout>

#include <algorithm>

namespace tabrix::runner {

namespace {

// Turns every kind of line break into QChar::LineSeparator, which QTextLayout takes as a forced
// break inside one paragraph; "\r\n" is replaced first so it becomes one separator, not two.
QString withLineSeparators(QString text) {
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// A wrapped line ends with the separator or the blank it broke at; both are dropped before the
// line is shown.
QString withoutTrailingBreak(QString line) {
    while (!line.isEmpty() && (line.back() == QChar::LineSeparator || line.back().isSpace())) {
        line.chop(1);
    }
    return line;
}

}  // namespace

QStringList wrappedLines(const QString& text, const QFont& font, int width, int maxLines) {
    const QString flat = withLineSeparators(text);
    QStringList lines;
    // Empty text, no width or no lines allowed give an empty list.
    if (flat.isEmpty() || width <= 0 || maxLines <= 0) {
        return lines;
    }
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        // The last allowed line is not laid out: with maxLines 3, lines one and two come from the
        // layout, and line three is all the remaining text, flattened and elided to the width.
        if (lines.size() == maxLines - 1) {
            QString rest = flat.mid(line.textStart());
            // Breaks become spaces so the elided line shows what follows them.
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            lines << QFontMetrics(font).elidedText(withoutTrailingBreak(rest), Qt::ElideRight,
                                                   width);
            break;
        }
        lines << withoutTrailingBreak(flat.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

StatementCaption::StatementCaption(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void StatementCaption::setStatement(const QString& statement) {
    statement_ = statement;
    shown_ = statement;
    setToolTip(statement);
    showLines();
}

void StatementCaption::showInstead(const QString& text) {
    shown_ = text;
    setToolTip(text);
    showLines();
}

QSize StatementCaption::sizeHint() const {
    return {0, QLabel::sizeHint().height()};
}

QSize StatementCaption::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void StatementCaption::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // Only a change of width can change the wrapping.
    if (event->oldSize().width() != event->size().width()) {
        showLines();
    }
}

void StatementCaption::showLines() {
    // The width left after the margin and indent on both sides; it is clamped to 1 so a label
    // narrower than its margins still shows lines.
    const int width = contentsRect().width() - 2 * margin() - 2 * indent();
    setText(wrappedLines(shown_, font(), std::max(width, 1), kMaxLines).join(QLatin1Char('\n')));
}

}  // namespace tabrix::runner
