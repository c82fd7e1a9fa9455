#include "platform/editorsearch.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/textpane.h"

namespace tabrix::platform {

namespace {

using Sci = QsciScintillaBase;

long send(QsciScintilla& editor, unsigned int message, qsizetype wParam = 0, qsizetype lParam = 0) {
    return editor.SendScintilla(message, static_cast<unsigned long>(wParam),
                                static_cast<long>(lParam));
}

long sendBytes(QsciScintilla& editor, unsigned int message, const QByteArray& bytes) {
    return editor.SendScintilla(message, static_cast<uintptr_t>(bytes.size()), bytes.constData());
}

// Where an occurrence lies: editor positions for a plain needle, pane positions otherwise.
struct Range {
    qsizetype start = 0;
    qsizetype end = 0;
};

bool isAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() < 0x80; });
}

char folded(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

// Letters, digits, "_", and every byte of a character beyond ASCII.
bool isWordByte(int byte) {
    return byte >= 0x80 || std::isalnum(byte) != 0 || byte == '_';
}

bool isWordCharacter(QChar ch) {
    return ch.isLetterOrNumber() || ch.isSurrogate() || ch == QLatin1Char('_');
}

// A needle of plain ASCII is looked for in the editor's own bytes: Scintilla compares in any
// case a character at a time, seconds over a text of 100 MB, and bytes compared directly take
// a tenth of that. A plain needle cannot match within a longer character.
class ByteSearch {
public:
    ByteSearch(QsciScintilla& editor, const QString& what, SearchOptions options)
        : editor_(editor), needle_(what.toLatin1()), options_(options) {}

    // The first occurrence in [from, to), or backwards the last one.
    std::optional<Range> find(qsizetype from, qsizetype to, bool forward) const {
        const long length = send(editor_, Sci::SCI_GETLENGTH);
        // One piece of memory; the editor moves its gap only when the range spans it.
        const auto* bytes = reinterpret_cast<const char*>(
            static_cast<intptr_t>(send(editor_, Sci::SCI_GETRANGEPOINTER, from, to - from)));
        const auto byteAt = [&](qsizetype position) {
            return position < 0 || position >= length
                       ? 0
                       : static_cast<int>(static_cast<unsigned char>(
                             send(editor_, Sci::SCI_GETCHARAT, position)));
        };
        const int before = byteAt(from - 1);
        const int after = byteAt(to);
        const QByteArrayView text(bytes, to - from);
        const qsizetype size = needle_.size();
        const qsizetype lastStart = text.size() - size;
        for (qsizetype i = 0; i <= lastStart; ++i) {
            const qsizetype at = forward ? i : lastStart - i;
            if (matchesAt(text, at, before, after)) {
                return Range{from + at, from + at + size};
            }
        }
        return std::nullopt;
    }

private:
    bool matchesAt(QByteArrayView text, qsizetype at, int before, int after) const {
        for (qsizetype i = 0; i < needle_.size(); ++i) {
            const char have = text[at + i];
            const char want = needle_[i];
            if (have != want && (options_.matchCase || folded(have) != folded(want))) {
                return false;
            }
        }
        if (!options_.wholeWord) {
            return true;
        }
        const qsizetype end = at + needle_.size();
        const int previous = at == 0 ? before : static_cast<unsigned char>(text[at - 1]);
        const int next = end == text.size() ? after : static_cast<unsigned char>(text[end]);
        return !isWordByte(previous) && !isWordByte(next);
    }

    QsciScintilla& editor_;
    QByteArray needle_;
    SearchOptions options_;
};

// Any other needle is looked for in the text as the program reads it: Scintilla folds the
// case of ASCII letters only.
class TextSearch {
public:
    TextSearch(QsciScintilla& editor, const QString& what, SearchOptions options)
        : text_(TextPane(&editor).text()), needle_(what), options_(options) {}

    std::optional<Range> find(qsizetype from, qsizetype to, bool forward) const {
        const Qt::CaseSensitivity sensitivity =
            options_.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const qsizetype size = needle_.size();
        if (to - size < from) {
            return std::nullopt;
        }
        qsizetype at = forward ? text_.indexOf(needle_, from, sensitivity)
                               : text_.lastIndexOf(needle_, to - size, sensitivity);
        while (at >= from && at + size <= to) {
            if (!options_.wholeWord || isWholeWord(at)) {
                return Range{at, at + size};
            }
            at = forward ? text_.indexOf(needle_, at + 1, sensitivity)
                         : (at == 0 ? -1 : text_.lastIndexOf(needle_, at - 1, sensitivity));
        }
        return std::nullopt;
    }
    qsizetype length() const { return text_.size(); }

private:
    bool isWholeWord(qsizetype at) const {
        const qsizetype end = at + needle_.size();
        return (at == 0 || !isWordCharacter(text_.at(at - 1))) &&
               (end == text_.size() || !isWordCharacter(text_.at(end)));
    }

    QString text_;
    QString needle_;
    SearchOptions options_;
};

// The selection and where the search starts from, in the positions the search counts in.
template <typename Search>
std::optional<Range> findFromSelection(const Search& search, qsizetype length, Range selection,
                                       bool forward) {
    if (forward) {
        if (auto found = search.find(selection.end, length, true)) {
            return found;
        }
        return search.find(0, selection.end, true);
    }
    if (auto found = search.find(0, selection.start, false)) {
        return found;
    }
    return search.find(selection.start, length, false);
}

Range editorSelection(QsciScintilla& editor) {
    return {send(editor, Sci::SCI_GETSELECTIONSTART), send(editor, Sci::SCI_GETSELECTIONEND)};
}

Range paneSelection(const TextPane& pane) {
    return {pane.selStart(), pane.selStart() + pane.selLength()};
}

}  // namespace

bool findNext(QsciScintilla& editor, const QString& what, SearchOptions options, bool forward) {
    if (what.isEmpty()) {
        return false;
    }
    if (isAscii(what)) {
        const ByteSearch search(editor, what, options);
        const auto found = findFromSelection(search, send(editor, Sci::SCI_GETLENGTH),
                                             editorSelection(editor), forward);
        if (found) {
            send(editor, Sci::SCI_SETSEL, found->start, found->end);
        }
        return found.has_value();
    }
    const TextSearch search(editor, what, options);
    TextPane pane(&editor);
    const auto found = findFromSelection(search, search.length(), paneSelection(pane), forward);
    if (found) {
        pane.select(found->start, found->end - found->start);
    }
    return found.has_value();
}

bool replaceAndFindNext(QsciScintilla& editor, const QString& what, const QString& with,
                        SearchOptions options) {
    if (what.isEmpty()) {
        return false;
    }
    bool selected = false;
    if (isAscii(what)) {
        const Range selection = editorSelection(editor);
        const auto found =
            ByteSearch(editor, what, options).find(selection.start, selection.end, true);
        selected = found && found->start == selection.start && found->end == selection.end;
    } else {
        const Range selection = paneSelection(TextPane(&editor));
        const auto found =
            TextSearch(editor, what, options).find(selection.start, selection.end, true);
        selected = found && found->start == selection.start && found->end == selection.end;
    }
    if (selected) {
        TextPane(&editor).setSelText(with);
    }
    return findNext(editor, what, options, true);
}

qsizetype replaceAll(QsciScintilla& editor, const QString& what, const QString& with,
                     SearchOptions options) {
    if (what.isEmpty()) {
        return 0;
    }
    qsizetype replaced = 0;
    send(editor, Sci::SCI_BEGINUNDOACTION);
    if (isAscii(what)) {
        const QByteArray replacement = with.toUtf8();
        const ByteSearch search(editor, what, options);
        qsizetype from = 0;
        while (const auto found = search.find(from, send(editor, Sci::SCI_GETLENGTH), true)) {
            send(editor, Sci::SCI_SETTARGETSTART, found->start);
            send(editor, Sci::SCI_SETTARGETEND, found->end);
            sendBytes(editor, Sci::SCI_REPLACETARGET, replacement);
            from = send(editor, Sci::SCI_GETTARGETEND);
            ++replaced;
        }
    } else {
        // Found in the text as it was, replaced from the last one back, so that the places of
        // the others stay where they were.
        const TextSearch search(editor, what, options);
        QList<Range> found;
        for (auto next = search.find(0, search.length(), true); next;
             next = search.find(next->end, search.length(), true)) {
            found << *next;
        }
        TextPane pane(&editor);
        for (auto range = found.crbegin(); range != found.crend(); ++range) {
            pane.select(range->start, range->end - range->start);
            pane.setSelText(with);
        }
        replaced = found.size();
    }
    send(editor, Sci::SCI_ENDUNDOACTION);
    return replaced;
}

}  // namespace tabrix::platform
