#include "platform/editorsearch.h"

#include <Qsci/qsciscintilla.h>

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

long flagsOf(SearchOptions options) {
    return (options.matchCase ? Sci::SCFIND_MATCHCASE : 0) |
           (options.wholeWord ? Sci::SCFIND_WHOLEWORD : 0);
}

// The range of the occurrence between two positions (searching backwards when start lies
// after end), or -1.
long searchBetween(QsciScintilla& editor, const QByteArray& needle, long start, long end) {
    send(editor, Sci::SCI_SETTARGETSTART, start);
    send(editor, Sci::SCI_SETTARGETEND, end);
    return sendBytes(editor, Sci::SCI_SEARCHINTARGET, needle);
}

bool selectionIsOccurrence(QsciScintilla& editor, const QByteArray& needle, long flags) {
    const long start = send(editor, Sci::SCI_GETSELECTIONSTART);
    const long end = send(editor, Sci::SCI_GETSELECTIONEND);
    if (end <= start) {
        return false;
    }
    send(editor, Sci::SCI_SETSEARCHFLAGS, flags);
    return searchBetween(editor, needle, start, end) == start &&
           send(editor, Sci::SCI_GETTARGETEND) == end;
}

}  // namespace

bool findNext(QsciScintilla& editor, const QString& what, SearchOptions options, bool forward) {
    if (what.isEmpty()) {
        return false;
    }
    const QByteArray needle = what.toUtf8();
    send(editor, Sci::SCI_SETSEARCHFLAGS, flagsOf(options));
    const long length = send(editor, Sci::SCI_GETLENGTH);
    const long from =
        forward ? send(editor, Sci::SCI_GETSELECTIONEND) : send(editor, Sci::SCI_GETSELECTIONSTART);
    long found = searchBetween(editor, needle, from, forward ? length : 0);
    if (found < 0) {
        found = searchBetween(editor, needle, forward ? 0 : length, from);
    }
    if (found < 0) {
        return false;
    }
    const long end = send(editor, Sci::SCI_GETTARGETEND);
    send(editor, Sci::SCI_SETSEL, found, end);
    return true;
}

bool replaceAndFindNext(QsciScintilla& editor, const QString& what, const QString& with,
                        SearchOptions options) {
    if (what.isEmpty()) {
        return false;
    }
    const QByteArray needle = what.toUtf8();
    if (selectionIsOccurrence(editor, needle, flagsOf(options))) {
        send(editor, Sci::SCI_TARGETFROMSELECTION);
        sendBytes(editor, Sci::SCI_REPLACETARGET, with.toUtf8());
        const long end = send(editor, Sci::SCI_GETTARGETEND);
        send(editor, Sci::SCI_SETSEL, end, end);
    }
    return findNext(editor, what, options, true);
}

qsizetype replaceAll(QsciScintilla& editor, const QString& what, const QString& with,
                     SearchOptions options) {
    if (what.isEmpty()) {
        return 0;
    }
    const QByteArray needle = what.toUtf8();
    const QByteArray replacement = with.toUtf8();
    send(editor, Sci::SCI_SETSEARCHFLAGS, flagsOf(options));
    qsizetype replaced = 0;
    long from = 0;
    send(editor, Sci::SCI_BEGINUNDOACTION);
    while (searchBetween(editor, needle, from, send(editor, Sci::SCI_GETLENGTH)) >= 0) {
        sendBytes(editor, Sci::SCI_REPLACETARGET, replacement);
        from = send(editor, Sci::SCI_GETTARGETEND);
        ++replaced;
    }
    send(editor, Sci::SCI_ENDUNDOACTION);
    return replaced;
}

}  // namespace tabrix::platform
