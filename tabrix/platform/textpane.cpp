/*
 * Presents a Scintilla editor or a QLineEdit as one pane whose positions count 16-bit characters.
 * The constructors set only one of editor_ and line_, and each method branches on which one it
 * holds. The editor side stores UTF-8 bytes, so its positions pass through toPane and toEditor.
 * Those rely on the editor's UTF-16 line index, which useCharacterIndex builds on demand. All
 * editor writes go through editorBytes, which turns a lone CR or LF into CR LF. Bulk writes drop
 * that index, go in pieces and bracket themselves with changes to undo collection.
 */
#include "platform/textpane.h"

#include <QLineEdit>

#include "platform/codeeditor.h"

namespace tabrix::platform {

namespace {

using Sci = QsciScintillaBase;

// Texts at least this long are written as bulk output, without keeping the character index up
// to date while they go in.
constexpr qsizetype kBulkCharacters = qsizetype{64} << 10;
// A bulk text goes in pieces of this many characters, so that no copy of all of it in UTF-8
// is held at once.
constexpr qsizetype kPieceCharacters = qsizetype{4} << 20;
// Used both as a bit tested in the editor's index flags and as the index type passed to position
// queries.
constexpr long kUtf16 = Sci::SC_LINECHARACTERINDEX_UTF16;

// Narrows both parameters to the types SendScintilla takes, so callers can pass qsizetype
// positions and lengths directly.
long send(const QsciScintilla* editor, unsigned int message, qsizetype wParam = 0,
          qsizetype lParam = 0) {
    return editor->SendScintilla(message, static_cast<unsigned long>(wParam),
                                 static_cast<long>(lParam));
}

// Sends a byte count and a pointer to the bytes, the form that SCI_APPENDTEXT and
// SCI_REPLACETARGET take.
long sendBytes(const QsciScintilla* editor, unsigned int message, const QByteArray& bytes) {
    return editor->SendScintilla(message, static_cast<uintptr_t>(bytes.size()), bytes.constData());
}

// The editor keeps CR LF line breaks, so every lone CR or LF becomes CR LF on the way in.
// One pass, and none when there is nothing to mend: panes can hold millions of lines.
qsizetype loneBreaks(QStringView text) {
    const QChar* in = text.data();
    const qsizetype size = text.size();
    qsizetype lone = 0;
    // A CR followed by LF is stepped over as one pair, and every other CR and every LF counts. For
    // a, CR, b, LF, c, CR, LF the count is 2.
    for (qsizetype i = 0; i < size; ++i) {
        if (in[i] == QLatin1Char('\r')) {
            if (i + 1 < size && in[i + 1] == QLatin1Char('\n')) {
                ++i;
            } else {
                ++lone;
            }
        } else if (in[i] == QLatin1Char('\n')) {
            ++lone;
        }
    }
    return lone;
}

QString withCrLfBreaks(QStringView text, qsizetype lone) {
    const QChar* in = text.data();
    const qsizetype size = text.size();
    // Each lone break gains exactly one character, and every other character maps to one, so all
    // size + lone slots of the uninitialised buffer get written. For example a, LF, b (3) becomes
    // a, CR, LF, b (4).
    QString result(size + lone, Qt::Uninitialized);
    QChar* out = result.data();
    for (qsizetype i = 0; i < size; ++i) {
        const bool cr = in[i] == QLatin1Char('\r');
        if (cr || in[i] == QLatin1Char('\n')) {
            *out++ = QLatin1Char('\r');
            *out++ = QLatin1Char('\n');
            // A CR that is already followed by LF consumes that LF, so the pair is written once.
            if (cr && i + 1 < size && in[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
        } else {
            *out++ = in[i];
        }
    }
    return result;
}

// UTF-8 keeps every 16-bit character countable: a lone surrogate becomes one "?", a NUL stays.
QByteArray editorBytes(QStringView text) {
    const qsizetype lone = loneBreaks(text);
    // With no lone break the text is converted directly, skipping the intermediate copy.
    return lone == 0 ? text.toUtf8() : withCrLfBreaks(text, lone).toUtf8();
}

}  // namespace

TextPane::TextPane(QsciScintilla* edit) : editor_(edit) {}

TextPane::TextPane(QLineEdit* edit) : line_(edit) {}

std::optional<TextPane> TextPane::of(QWidget* widget) {
    if (widget == nullptr) {
        return std::nullopt;
    }
    if (auto* editor = qobject_cast<QsciScintilla*>(widget)) {
        return TextPane(editor);
    }
    // Focus or a click can land on the editor's viewport child. That widget maps to its parent
    // editor, but only when it is that editor's own viewport.
    if (auto* editor = qobject_cast<QsciScintilla*>(widget->parentWidget());
        editor != nullptr && editor->viewport() == widget) {
        return TextPane(editor);
    }
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        return TextPane(line);
    }
    return std::nullopt;
}

QWidget* TextPane::widget() const {
    return editor_ != nullptr ? static_cast<QWidget*>(editor_) : static_cast<QWidget*>(line_);
}

QString TextPane::text() const {
    if (line_ != nullptr) {
        return line_->text();
    }
    // SCI_GETLENGTH counts bytes, and the character pointer gives the editor's buffer, so the
    // whole text is decoded from it in one call.
    const long bytes = send(editor_, Sci::SCI_GETLENGTH);
    const auto* data =
        static_cast<const char*>(editor_->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    return QString::fromUtf8(data, bytes);
}

QString TextPane::endText(qsizetype characters) const {
    if (line_ != nullptr) {
        return line_->text().right(characters);
    }
    const long bytes = send(editor_, Sci::SCI_GETLENGTH);
    const auto* data =
        static_cast<const char*>(editor_->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    // A character takes at most four bytes; the piece starts where a character does.
    qsizetype start = qMax<qsizetype>(0, bytes - 4 * characters);
    while (start < bytes && (static_cast<unsigned char>(data[start]) & 0xC0) == 0x80) {
        ++start;
    }
    return QString::fromUtf8(data + start, bytes - start).right(characters);
}

void TextPane::setText(const QString& text) {
    if (line_ != nullptr) {
        line_->setText(text);
        return;
    }
    // The UTF-16 line index is dropped before the large write, so the editor does not keep it
    // current piece by piece; the next position query rebuilds it.
    dropCharacterIndex();
    if (auto* code = qobject_cast<CodeEditor*>(editor_)) {
        code->prepareForLength(text.size(), false);
    }
    // Undo collection is switched off around the clear and the write. The undo buffer is then
    // emptied and the earlier setting restored, so the replacement leaves no undo step.
    // noteProgramWrite reports the unrecorded write.
    const long collecting = send(editor_, Sci::SCI_GETUNDOCOLLECTION);
    send(editor_, Sci::SCI_SETUNDOCOLLECTION, 0);
    send(editor_, Sci::SCI_CLEARALL);
    writeInPieces(text);
    send(editor_, Sci::SCI_EMPTYUNDOBUFFER);
    send(editor_, Sci::SCI_SETUNDOCOLLECTION, collecting);
    noteProgramWrite();
}

qsizetype TextPane::length() const {
    if (line_ != nullptr) {
        return line_->text().size();
    }
    // An empty editor gives 0 without building the character index.
    if (send(editor_, Sci::SCI_GETLENGTH) == 0) {
        return 0;
    }
    useCharacterIndex();
    // The start of the line after the last is where the text ends.
    return send(editor_, Sci::SCI_INDEXPOSITIONFROMLINE, send(editor_, Sci::SCI_GETLINECOUNT),
                kUtf16);
}

void TextPane::append(const QString& text) {
    if (line_ != nullptr) {
        line_->setText(line_->text() + text);
        return;
    }
    // One undo step after what was done before it, so that Ctrl+Z takes back what came
    // last. A bulk text added when there is nothing to undo is not kept a second time for
    // undoing it.
    const bool bulk = text.size() >= kBulkCharacters;
    // This is decided before anything changes. A short text is always undoable; a bulk one is
    // undoable only when earlier undo steps exist. So a 100K-character append to a freshly set
    // pane goes in with collection off.
    const bool undoable = !bulk || send(editor_, Sci::SCI_CANUNDO) != 0;
    // Bulk text drops the character index and lets a CodeEditor prepare for the larger length
    // before the pieces go in.
    if (bulk) {
        dropCharacterIndex();
        prepareToGrow(text.size());
    }
    const long collecting = send(editor_, Sci::SCI_GETUNDOCOLLECTION);
    // An undoable append is grouped as one action; otherwise collection is paused and restored to
    // its earlier value afterwards.
    if (undoable) {
        send(editor_, Sci::SCI_BEGINUNDOACTION);
    } else {
        send(editor_, Sci::SCI_SETUNDOCOLLECTION, 0);
    }
    if (bulk) {
        writeInPieces(text);
    } else {
        sendBytes(editor_, Sci::SCI_APPENDTEXT, editorBytes(text));
    }
    if (undoable) {
        send(editor_, Sci::SCI_ENDUNDOACTION);
    } else {
        send(editor_, Sci::SCI_SETUNDOCOLLECTION, collecting);
        // Redoing what was undone before it would put text in the wrong place.
        send(editor_, Sci::SCI_EMPTYUNDOBUFFER);
        noteProgramWrite();
    }
}

void TextPane::noteProgramWrite() const {
    if (auto* code = qobject_cast<CodeEditor*>(editor_)) {
        code->noteProgramWrite();
    }
}

void TextPane::prepareToGrow(qsizetype characters) {
    if (auto* code = qobject_cast<CodeEditor*>(editor_)) {
        // Only a CodeEditor is told. It gets the current byte length plus the characters to come,
        // with true where setText passes false.
        code->prepareForLength(send(editor_, Sci::SCI_GETLENGTH) + characters, true);
    }
}

void TextPane::reserve(qsizetype characters) {
    // Does nothing for a text box or for a count of zero or less. For 800 characters the editor is
    // asked to allocate its length plus 800 plus 100.
    if (editor_ != nullptr && characters > 0) {
        prepareToGrow(characters);
        // A little more, since the editor grows its store once it is exactly full.
        send(editor_, Sci::SCI_ALLOCATE,
             send(editor_, Sci::SCI_GETLENGTH) + characters + characters / 8);
    }
}

void TextPane::writeInPieces(QStringView text) {
    qsizetype start = 0;
    while (start < text.size()) {
        // A piece is at most 4194304 characters, or one more when extended below. Each piece goes
        // through editorBytes on its own, so only one piece's UTF-8 copy exists at a time.
        qsizetype end = qMin(start + kPieceCharacters, text.size());
        // Neither a surrogate pair nor a CR LF is cut in two.
        if (end < text.size() &&
            (text[end - 1].isHighSurrogate() || text[end - 1] == QLatin1Char('\r'))) {
            // Converted apart, a CR ending one piece and the LF starting the next would each be
            // lone and give two breaks; a split surrogate pair would become two "?".
            ++end;
        }
        sendBytes(editor_, Sci::SCI_APPENDTEXT, editorBytes(text.mid(start, end - start)));
        start = end;
    }
}

void TextPane::useCharacterIndex() const {
    // The flag is checked first, so the index is allocated only when absent and released only when
    // present.
    if ((send(editor_, Sci::SCI_GETLINECHARACTERINDEX) & kUtf16) == 0) {
        send(editor_, Sci::SCI_ALLOCATELINECHARACTERINDEX, kUtf16);
    }
}

void TextPane::dropCharacterIndex() const {
    if ((send(editor_, Sci::SCI_GETLINECHARACTERINDEX) & kUtf16) != 0) {
        send(editor_, Sci::SCI_RELEASELINECHARACTERINDEX, kUtf16);
    }
}

qsizetype TextPane::toPane(qsizetype editorPosition) const {
    if (line_ != nullptr) {
        return editorPosition;
    }
    useCharacterIndex();
    // The result is the line's start counted in UTF-16, plus the UTF-16 units between the line's
    // byte start and the position. A 3-byte character before the position on its line adds 1.
    const long line = send(editor_, Sci::SCI_LINEFROMPOSITION, editorPosition);
    const long lineStart = send(editor_, Sci::SCI_POSITIONFROMLINE, line);
    return send(editor_, Sci::SCI_INDEXPOSITIONFROMLINE, line, kUtf16) +
           send(editor_, Sci::SCI_COUNTCODEUNITS, lineStart, editorPosition);
}

qsizetype TextPane::toEditor(qsizetype panePosition) const {
    const qsizetype total = length();
    // Positions outside the text are clamped to 0 or the text's length, so a pane position past
    // the end maps to the end.
    const qsizetype clamped = qBound<qsizetype>(0, panePosition, total);
    if (line_ != nullptr) {
        return clamped;
    }
    qsizetype position = clamped;
    // A text of one-byte characters only counts the same in both.
    if (total != send(editor_, Sci::SCI_GETLENGTH)) {
        // Otherwise the line holding the pane position is found through the UTF-16 index, and the
        // editor moves from that line's byte start by the remaining units.
        const long line = send(editor_, Sci::SCI_LINEFROMINDEXPOSITION, clamped, kUtf16);
        const long lineStart = send(editor_, Sci::SCI_POSITIONFROMLINE, line);
        const qsizetype within =
            clamped - send(editor_, Sci::SCI_INDEXPOSITIONFROMLINE, line, kUtf16);
        position = within == 0
                       ? lineStart
                       : send(editor_, Sci::SCI_POSITIONRELATIVECODEUNITS, lineStart, within);
    }
    // A position between CR and LF falls back to the end of its line.
    if (position > 0 && send(editor_, Sci::SCI_GETCHARAT, position - 1) == '\r' &&
        send(editor_, Sci::SCI_GETCHARAT, position) == '\n') {
        // For a, b, CR, LF, c, pane position 3 lands between CR and LF and is moved back to 2.
        --position;
    }
    return position;
}

qsizetype TextPane::selStart() const {
    if (line_ != nullptr) {
        // Without a selection, the cursor position serves as the start.
        return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    }
    return toPane(send(editor_, Sci::SCI_GETSELECTIONSTART));
}

qsizetype TextPane::selLength() const {
    if (line_ != nullptr) {
        return line_->selectedText().size();
    }
    // Both ends are converted separately, because a byte difference would miscount multi-byte
    // characters.
    return toPane(send(editor_, Sci::SCI_GETSELECTIONEND)) -
           toPane(send(editor_, Sci::SCI_GETSELECTIONSTART));
}

qsizetype TextPane::caretPosition() const {
    if (line_ != nullptr) {
        return line_->cursorPosition();
    }
    return toPane(send(editor_, Sci::SCI_GETCURRENTPOS));
}

void TextPane::setSelStart(qsizetype position) {
    if (line_ != nullptr) {
        // For a text box, toEditor only clamps the position to the text.
        line_->setCursorPosition(static_cast<int>(toEditor(position)));
        return;
    }
    const qsizetype at = toEditor(position);
    send(editor_, Sci::SCI_SETSEL, at, at);
}

void TextPane::setSelLength(qsizetype length) {
    // Keeps the current start and replaces only the length.
    select(selStart(), length);
}

void TextPane::select(qsizetype start, qsizetype length) {
    const qsizetype total = this->length();
    const qsizetype from = qBound<qsizetype>(0, start, total);
    // A negative length counts as 0, and to is held between from and the length. So start 5 with
    // length 10 in an 8-character pane selects 5 to 8.
    const qsizetype to = qBound<qsizetype>(from, from + qMax<qsizetype>(0, length), total);
    if (line_ != nullptr) {
        line_->setSelection(static_cast<int>(from), static_cast<int>(to - from));
        return;
    }
    send(editor_, Sci::SCI_SETSEL, toEditor(from), toEditor(to));
}

void TextPane::markError(qsizetype start, qsizetype length) {
    if (editor_ == nullptr) {
        return;
    }
    // clearErrorMark also makes the error indicator current, and the fill below relies on that, so
    // it must run first.
    clearErrorMark();
    const qsizetype total = this->length();
    // Both ends are clamped on their own. Since length is at least 0, to never falls before from,
    // and a start past the end gives an empty fill.
    const qsizetype from = toEditor(qBound<qsizetype>(0, start, total));
    const qsizetype to = toEditor(qBound<qsizetype>(0, start + qMax<qsizetype>(0, length), total));
    send(editor_, Sci::SCI_INDICATORFILLRANGE, from, to - from);
}

void TextPane::clearErrorMark() {
    if (editor_ == nullptr) {
        return;
    }
    send(editor_, Sci::SCI_SETINDICATORCURRENT, CodeEditor::kErrorIndicator);
    send(editor_, Sci::SCI_INDICATORCLEARRANGE, 0, send(editor_, Sci::SCI_GETLENGTH));
}

std::optional<std::pair<qsizetype, qsizetype>> TextPane::errorMark() const {
    if (editor_ == nullptr) {
        return std::nullopt;
    }
    // SCI_INDICATOREND from 0 gives the end of the first run. If position 0 is marked that run is
    // the mark; otherwise its end is where the first mark begins.
    const long end = send(editor_, Sci::SCI_INDICATOREND, CodeEditor::kErrorIndicator, 0);
    const bool markedAtStart =
        send(editor_, Sci::SCI_INDICATORVALUEAT, CodeEditor::kErrorIndicator, 0) != 0;
    const long start = markedAtStart ? 0 : end;
    // When the first run reaches the end of the text, nothing is marked.
    if (start >= send(editor_, Sci::SCI_GETLENGTH)) {
        return std::nullopt;
    }
    const long stop = send(editor_, Sci::SCI_INDICATOREND, CodeEditor::kErrorIndicator, start);
    if (stop <= start) {
        return std::nullopt;
    }
    // Only the first marked stretch is reported, converted to pane positions.
    const qsizetype first = toPane(start);
    return std::make_pair(first, toPane(stop) - first);
}

QString TextPane::selText() const {
    if (line_ != nullptr) {
        return line_->selectedText();
    }
    const long start = send(editor_, Sci::SCI_GETSELECTIONSTART);
    const long end = send(editor_, Sci::SCI_GETSELECTIONEND);
    // An empty selection returns an empty string without touching the buffer.
    if (end <= start) {
        return {};
    }
    // The range pointer gives the selected bytes in place, and they are decoded as UTF-8.
    const auto* data = reinterpret_cast<const char*>(
        static_cast<intptr_t>(send(editor_, Sci::SCI_GETRANGEPOINTER, start, end - start)));
    return QString::fromUtf8(data, end - start);
}

void TextPane::setSelText(const QString& text) {
    if (line_ != nullptr) {
        line_->insert(text);
        return;
    }
    // One undo step, the selection it replaces included.
    send(editor_, Sci::SCI_BEGINUNDOACTION);
    // The target is set to the selection, or to the caret when nothing is selected, and is
    // replaced with the text after its line breaks become CR LF.
    send(editor_, Sci::SCI_TARGETFROMSELECTION);
    sendBytes(editor_, Sci::SCI_REPLACETARGET, editorBytes(text));
    send(editor_, Sci::SCI_ENDUNDOACTION);
    // After the replacement the target ends just past the inserted bytes, so the caret goes there.
    const long end = send(editor_, Sci::SCI_GETTARGETEND);
    send(editor_, Sci::SCI_SETSEL, end, end);
}

}  // namespace tabrix::platform
