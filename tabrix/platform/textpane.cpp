#include "platform/textpane.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tabrix::platform {

namespace {

// The widget keeps one separator per line break, so every CR LF, lone CR or lone LF
// becomes one "\n" on the way in. One pass: panes can hold millions of lines.
QString toWidgetText(const QString& text) {
    if (!text.contains(QLatin1Char('\r'))) {
        return text;
    }
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    const QChar* in = text.constData();
    const QChar* end = in + text.size();
    while (in != end) {
        if (*in == QLatin1Char('\r')) {
            *out++ = QLatin1Char('\n');
            if (in + 1 != end && in[1] == QLatin1Char('\n')) {
                ++in;
            }
        } else {
            *out++ = *in;
        }
        ++in;
    }
    result.truncate(out - result.constData());
    return result;
}

QString fromDocumentText(const QString& text) {
    const qsizetype breaks = text.count(QChar::ParagraphSeparator);
    if (breaks == 0) {
        return text;
    }
    QString result(text.size() + breaks, Qt::Uninitialized);
    QChar* out = result.data();
    for (const QChar ch : text) {
        if (ch == QChar::ParagraphSeparator) {
            *out++ = QLatin1Char('\r');
            *out++ = QLatin1Char('\n');
        } else {
            *out++ = ch;
        }
    }
    return result;
}

}  // namespace

TextPane::TextPane(QPlainTextEdit* edit) : plain_(edit) {}

TextPane::TextPane(QLineEdit* edit) : line_(edit) {}

QWidget* TextPane::widget() const {
    return plain_ != nullptr ? static_cast<QWidget*>(plain_) : static_cast<QWidget*>(line_);
}

QString TextPane::text() const {
    if (line_ != nullptr) {
        return line_->text();
    }
    return fromDocumentText(plain_->document()->toRawText());
}

void TextPane::setText(const QString& text) {
    if (line_ != nullptr) {
        line_->setText(text);
        return;
    }
    plain_->setPlainText(toWidgetText(text));
}

qsizetype TextPane::widgetLength() const {
    if (line_ != nullptr) {
        return line_->text().size();
    }
    return plain_->document()->characterCount() - 1;
}

qsizetype TextPane::length() const {
    if (line_ != nullptr) {
        return line_->text().size();
    }
    return widgetLength() + plain_->document()->blockCount() - 1;
}

void TextPane::append(const QString& text) {
    if (line_ != nullptr) {
        line_->setText(line_->text() + text);
        return;
    }
    QTextCursor end(plain_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(toWidgetText(text));
}

qsizetype TextPane::toPane(qsizetype widgetPosition) const {
    if (line_ != nullptr) {
        return widgetPosition;
    }
    const QTextBlock block = plain_->document()->findBlock(static_cast<int>(widgetPosition));
    return widgetPosition + qMax(0, block.blockNumber());
}

qsizetype TextPane::toWidget(qsizetype panePosition) const {
    const qsizetype clamped = qBound<qsizetype>(0, panePosition, length());
    if (line_ != nullptr) {
        return clamped;
    }
    const QTextDocument* document = plain_->document();
    // Line b starts at widget position block(b).position() and pane position that plus b.
    int low = 0;
    int high = document->blockCount() - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (document->findBlockByNumber(middle).position() + middle <= clamped) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    const QTextBlock block = document->findBlockByNumber(low);
    const qsizetype offset = clamped - (block.position() + low);
    // A position between CR and LF falls back to the end of its line.
    return block.position() + qMin<qsizetype>(offset, block.length() - 1);
}

qsizetype TextPane::selStart() const {
    if (line_ != nullptr) {
        return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    }
    return toPane(plain_->textCursor().selectionStart());
}

qsizetype TextPane::selLength() const {
    if (line_ != nullptr) {
        return line_->selectedText().size();
    }
    const QTextCursor cursor = plain_->textCursor();
    return toPane(cursor.selectionEnd()) - toPane(cursor.selectionStart());
}

void TextPane::selectWidget(qsizetype anchor, qsizetype position) {
    if (line_ != nullptr) {
        line_->setSelection(static_cast<int>(anchor), static_cast<int>(position - anchor));
        return;
    }
    QTextCursor cursor = plain_->textCursor();
    cursor.setPosition(static_cast<int>(anchor));
    cursor.setPosition(static_cast<int>(position), QTextCursor::KeepAnchor);
    plain_->setTextCursor(cursor);
}

void TextPane::setSelStart(qsizetype position) {
    const qsizetype at = toWidget(position);
    selectWidget(at, at);
}

void TextPane::setSelLength(qsizetype length) {
    select(selStart(), length);
}

void TextPane::select(qsizetype start, qsizetype length) {
    const qsizetype from = qBound<qsizetype>(0, start, this->length());
    const qsizetype to = qBound<qsizetype>(from, from + qMax<qsizetype>(0, length), this->length());
    selectWidget(toWidget(from), toWidget(to));
}

QString TextPane::selText() const {
    if (line_ != nullptr) {
        return line_->selectedText();
    }
    return fromDocumentText(plain_->textCursor().selectedText());
}

void TextPane::setSelText(const QString& text) {
    if (line_ != nullptr) {
        line_->insert(text);
        return;
    }
    QTextCursor cursor = plain_->textCursor();
    cursor.insertText(toWidgetText(text));
    plain_->setTextCursor(cursor);
}

}  // namespace tabrix::platform
