/*
 * Builds the code pane on QScintilla. The constructor sets margins, the separator marker, the
 * error indicator and colours, then hooks Scintilla's notifications. Highlighting follows the
 * text's size: fitToText runs before every paint and switches the lexer on or off around
 * kHighlightLimit, with a gap so it does not flap, while prepareForLength swaps the whole
 * Scintilla document for one without styles when a large text is coming. applyLook recolours only
 * when the palette's colours differ from colors_, and highlight clears colors_ to force it.
 * Completion asks completionSource_ for names around the caret, shows them in Scintilla's list and
 * may replace the typed word with the chosen entry's inserted form.
 */
#include "platform/codeeditor.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

#include "platform/appsettings.h"
#include "platform/findbar.h"

namespace tabrix::platform {

namespace {

using Sci = QsciScintillaBase;

constexpr int kTabColumns = 4;
// Marker number of "**" lines; its bit in SCI_MARKERGET is 1 << 24.
constexpr int kSeparatorMarker = 24;
// The line number margin always has room for at least three digits.
constexpr int kMinimumDigits = 3;
// Only a selection of at most this many bytes seeds the find bar.
constexpr long kLongestFindText = 200;
// Longer lines are never read when looking for separators, so a long line costs nothing to check.
constexpr long kLongestSeparatorLine = 16;
constexpr int kTextLeftPadding = 4;
// The text around the caret that completion reads, in bytes each way.
constexpr long kCompletionWindow = 16 << 10;
// Rows the completion list shows before it scrolls.
constexpr long kCompletionRows = 12;
constexpr qsizetype kMostCompletions = 500;
const QString kCompletionSetting = QStringLiteral("Editor/CompleteWhileTyping");

// Counts decimal digits by dividing by ten. Zero and negative numbers give 1, and 12345 gives 5.
int digitsOf(long number) {
    int digits = 1;
    while (number >= 10) {
        number /= 10;
        ++digits;
    }
    return digits;
}

// Letters, digits, "_" and "$" are word bytes, and so is every byte of a multibyte UTF-8 character
// (0x80 and up), so non-ASCII letters extend a word. The cast to unsigned char comes first because
// std::isalnum is undefined for negative values other than EOF.
bool isWordByte(char byte) {
    const auto unsignedByte = static_cast<unsigned char>(byte);
    return std::isalnum(unsignedByte) != 0 || byte == '_' || byte == '$' || unsignedByte >= 0x80;
}

// A separator line holds only "**", with any whitespace around it.
bool isSeparatorText(QByteArrayView line) {
    return line.trimmed() == QByteArrayView("**");
}

// QScintilla's own accessible counts the characters up to the caret every time the view
// changes, seconds near the end of a long text; Qt makes one for every widget it shows. The
// pane gets a plain one instead, unless assistive technology is listening.
QAccessibleInterface* plainAccessible(const QString& className, QObject* object) {
    // Returning null for other classes, for non-widgets, or when assistive technology is active
    // leaves those objects to Qt's usual accessibles.
    if (className != QLatin1String(CodeEditor::staticMetaObject.className()) ||
        QAccessible::isActive() || !object->isWidgetType()) {
        return nullptr;
    }
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
}

}  // namespace

CodeEditor::CodeEditor(QWidget* parent)
    : QsciScintilla(parent),
      findBar_(new FindBar(*this)),
      font_(QFontDatabase::systemFont(QFontDatabase::FixedFont)) {
    // The function-local static installs the factory once per process, however many editors are
    // made.
    static const bool plainAccessibleInstalled = [] {
        QAccessible::installFactory(&plainAccessible);
        return true;
    }();
    Q_UNUSED(plainAccessibleInstalled);
    // The first document gets the same settings that replaceDocument gives each new one.
    configureDocument();
    setAutoIndent(true);
    setBraceMatching(SloppyBraceMatch);
    // Margin 0 shows line numbers; margins 1 and 2 are hidden by giving them no width.
    setMarginLineNumbers(0, true);
    setMarginWidth(1, 0);
    setMarginWidth(2, 0);
    SendScintilla(SCI_SETMARGINLEFT, 0UL, static_cast<long>(kTextLeftPadding));
    // The horizontal scroll range starts at one pixel and grows to the widest line laid out, so
    // the scrollbar follows the text rather than a fixed width.
    SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);
    // The separator marker fills its lines' background; its colour comes from applyLook.
    SendScintilla(SCI_MARKERDEFINE, static_cast<unsigned long>(kSeparatorMarker),
                  static_cast<long>(SC_MARK_BACKGROUND));
    constexpr long kErrorFillAlpha = 40;
    constexpr long kErrorOutlineAlpha = 220;
    const auto errorIndicator = static_cast<unsigned long>(kErrorIndicator);
    // The error indicator draws a translucent box under the text, with fill alpha 40 and outline
    // alpha 220 out of 255; its colour comes from applyLook.
    SendScintilla(SCI_INDICSETSTYLE, errorIndicator, static_cast<long>(INDIC_STRAIGHTBOX));
    SendScintilla(SCI_INDICSETALPHA, errorIndicator, kErrorFillAlpha);
    SendScintilla(SCI_INDICSETOUTLINEALPHA, errorIndicator, kErrorOutlineAlpha);
    SendScintilla(SCI_INDICSETUNDER, errorIndicator, 1L);
    // highlight calls this again after every lexer change.
    muteTextNotifications();
    // Scintilla sets the pointer as the mouse moves over margin or text; until then, the text's.
    viewport()->setCursor(Qt::IBeamCursor);
    // Colours the editor from the palette and, through fitToText, sizes the line number margin.
    applyLook();
    // Each UI update re-marks the separator lines in view, so the bands follow scrolling and
    // edits.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &CodeEditor::markSeparatorLines);
    // Every edit that can be undone leaves the save point; the others TextPane tells of.
    connect(this, &QsciScintilla::modificationChanged, this, [this](bool modified) {
        if (modified) {
            emit textChangedSinceKept();
        }
    });
    // The filter hears the bar's show, hide and resize, so the viewport's top margin keeps
    // matching it.
    findBar_->installEventFilter(this);
}

CodeEditor::~CodeEditor() {
    // The lexer goes before the editor that still points to it.
    setLexer(nullptr);
}

// replaceDocument calls this after every swap as well, so each new document gets these settings.
void CodeEditor::configureDocument() {
    // A line is laid out once and kept until it changes: a line of millions of characters (a
    // long value in an INSERT) takes seconds to lay out, and would again at every key and
    // every paint.
    SendScintilla(SCI_SETLAYOUTCACHE, static_cast<unsigned long>(SC_CACHE_DOCUMENT));
    setUtf8(true);
    // Enter inserts CR LF, the line break the program's texts use.
    setEolMode(EolWindows);
    setTabWidth(kTabColumns);
    // Indentation uses tab characters, each kTabColumns columns wide.
    setIndentationsUseTabs(true);
}

// Only replaceDocument creates documents with SC_DOCUMENTOPTION_STYLES_NONE, and it does so only
// for the large kind.
bool CodeEditor::isLargeDocument() const {
    return (SendScintilla(SCI_GETDOCUMENTOPTIONS) & SC_DOCUMENTOPTION_STYLES_NONE) != 0;
}

// The limit depends on the direction. A normal document moves to the large kind above
// kHighlightLimit characters, and a large one moves back only at half of it or less. With
// 3,000,000 characters, either kind stays as it is.
void CodeEditor::prepareForLength(qsizetype characters, bool keepText) {
    const bool large = isLargeDocument();
    const bool wanted = characters > (large ? kHighlightLimit / 2 : kHighlightLimit);
    if (wanted == large) {
        return;
    }
    // A swap loses the undo history, so while there is any, a text that is being kept stays in the
    // document it is in.
    if (keepText && (SendScintilla(SCI_CANUNDO) != 0 || SendScintilla(SCI_CANREDO) != 0)) {
        return;
    }
    replaceDocument(wanted, keepText);
}

void CodeEditor::replaceDocument(bool large, bool keepText) {
    // The lexer is detached for the swap; the highlight call at the end decides whether it comes
    // back.
    setLexer(nullptr);
    void* old = SendScintillaPtrResult(SCI_GETDOCPOINTER);
    // Length, selection and scroll position are read from the old document now, to be restored on
    // the new one.
    const long bytes = SendScintilla(SCI_GETLENGTH);
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long firstLine = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    // The old document lives on until its text has been copied.
    SendScintilla(SCI_ADDREFDOCUMENT, 0UL, old);
    // This points straight into the old document's buffer, which stays alive through the reference
    // added above until it is released at the end.
    const char* text =
        keepText ? static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER))
                 : nullptr;
    const long options = large ? SC_DOCUMENTOPTION_STYLES_NONE | SC_DOCUMENTOPTION_TEXT_LARGE
                               : SC_DOCUMENTOPTION_DEFAULT;
    // The new document is created with room for the copied text already reserved, and with no
    // styles when large.
    void* fresh = reinterpret_cast<void*>(static_cast<intptr_t>(SendScintilla(
        SCI_CREATEDOCUMENT, static_cast<unsigned long>(keepText ? bytes : 0), options)));
    // Setting the document takes a reference of its own, so releasing the creation reference
    // leaves the editor holding it.
    SendScintilla(SCI_SETDOCPOINTER, 0UL, fresh);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, fresh);
    configureDocument();
    if (keepText) {
        // Undo collection is off while the text is appended, so the copy leaves no undo step and
        // the document starts with nothing to undo.
        SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(bytes), text);
        SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
        SendScintilla(SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
        SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(firstLine));
    }
    // Releases the reference added above, now that the text has been copied.
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, old);
    // Highlighting comes back only for a normal document whose text fits the limit.
    highlight(lexer_ != nullptr && !large && SendScintilla(SCI_GETLENGTH) <= kHighlightLimit);
}

void CodeEditor::muteTextNotifications() {
    // QScintilla turns every announced insertion or deletion into a count of the characters
    // before it, for screen readers: seconds for each piece added to a long text. Nothing
    // here needs those announcements.
    SendScintilla(SCI_SETMODEVENTMASK, 0UL);
}

void CodeEditor::setLanguage(CodeLanguage language) {
    // The editor lets go of the old lexer before lexer_ is reassigned and deletes it.
    setLexer(nullptr);
    language_ = language;
    lexer_ = makeLexer(language);
    highlight(lexer_ != nullptr && SendScintilla(SCI_GETLENGTH) <= kHighlightLimit);
}

// colourLexer runs before setLexer, so the lexer arrives in the current colours and font.
void CodeEditor::highlight(bool on) {
    if (on && lexer_) {
        colourLexer(*lexer_, language_, colors_, font_);
        setLexer(lexer_.get());
    } else {
        setLexer(nullptr);
    }
    muteTextNotifications();
    // Clearing colors_ makes applyLook redo every colour, since attaching or removing a lexer
    // changes where the colours live.
    colors_ = EditorColors{};
    applyLook();
}

// With a lexer, text colours go through the lexer's styles; without one, they go straight onto the
// editor. The early return keeps repeated palette events cheap.
void CodeEditor::applyLook() {
    const EditorColors colors = editorColors(palette());
    if (colors == colors_) {
        return;
    }
    colors_ = colors;
    if (QsciLexer* current = lexer()) {
        colourLexer(*current, language_, colors_, font_);
    } else {
        setFont(font_);
        setColor(colors_.text);
        setPaper(colors_.paper);
    }
    setMarginsFont(font_);
    setMarginsBackgroundColor(colors_.margin);
    setMarginsForegroundColor(colors_.lineNumber);
    setCaretForegroundColor(colors_.text);
    setSelectionBackgroundColor(colors_.selection);
    setSelectionForegroundColor(colors_.selectedText);
    setMatchedBraceBackgroundColor(colors_.braceBackground);
    setMatchedBraceForegroundColor(colors_.text);
    setUnmatchedBraceBackgroundColor(colors_.paper);
    setUnmatchedBraceForegroundColor(colors_.badBrace);
    SendScintilla(SCI_MARKERSETBACK, static_cast<unsigned long>(kSeparatorMarker),
                  colors_.separatorBand);
    SendScintilla(SCI_INDICSETFORE, static_cast<unsigned long>(kErrorIndicator), colors_.badBrace);
    // Zero forces fitToText to size the margin again, in the new margin font.
    lineNumberDigits_ = 0;
    fitToText();
}

// This runs before every paint, so it does little when nothing changed: highlighting switches only
// when the text crosses a limit, and the margin is resized only when the digit count changes.
// Highlighting stays on up to 4,000,000 bytes and, once off, returns only at 2,000,000 bytes or
// less. A large document never gets it back here.
void CodeEditor::fitToText() {
    const long bytes = SendScintilla(SCI_GETLENGTH);
    if (lexer_) {
        const bool on = isHighlighting();
        // Room between the two limits, so that text near one does not switch back and forth.
        const bool wanted =
            !isLargeDocument() && bytes <= (on ? kHighlightLimit : kHighlightLimit / 2);
        if (wanted != on) {
            highlight(wanted);
            // highlight goes on through applyLook, which calls fitToText again to size the margin.
            return;
        }
    }
    // The width fits one more digit than the line count has, with at least three: 1,234 lines
    // gives 4 digits and room for "99999".
    const int digits = qMax(kMinimumDigits, digitsOf(SendScintilla(SCI_GETLINECOUNT)));
    if (digits != lineNumberDigits_) {
        lineNumberDigits_ = digits;
        setMarginWidth(0, QString(digits + 1, QLatin1Char('9')));
    }
}

// Only SQL texts get "**" bands, and only lines near the screen are checked, so the work per
// update does not grow with the length of the text.
void CodeEditor::markSeparatorLines() {
    if (language_ != CodeLanguage::Sql) {
        return;
    }
    // Turns the first line on screen into a document line, since visible lines and document lines
    // can differ.
    const long first =
        SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE));
    // Checks one line past the screen as slack, but never beyond the last line.
    const long last =
        qMin(first + SendScintilla(SCI_LINESONSCREEN) + 1, SendScintilla(SCI_GETLINECOUNT) - 1);
    for (long line = first; line <= last; ++line) {
        const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        bool separator = false;
        if (end - start <= kLongestSeparatorLine) {
            // The range pointer reads the line in place, without copying it.
            const auto* text = reinterpret_cast<const char*>(static_cast<intptr_t>(SendScintilla(
                SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start)));
            separator = isSeparatorText(QByteArrayView(text, end - start));
        }
        // A marker is added or removed only where its state differs, so unchanged lines send
        // nothing.
        if (separator != isMarkedSeparator(static_cast<int>(line))) {
            SendScintilla(separator ? SCI_MARKERADD : SCI_MARKERDELETE,
                          static_cast<unsigned long>(line), static_cast<long>(kSeparatorMarker));
        }
    }
}

bool CodeEditor::isMarkedSeparator(int line) const {
    // SCI_MARKERGET gives one bit per marker number.
    return (SendScintilla(SCI_MARKERGET, static_cast<unsigned long>(line)) &
            (1L << kSeparatorMarker)) != 0;
}

void CodeEditor::markTextKept() {
    // Moves Scintilla's save point here. The next undoable edit leaves it, and
    // modificationChanged(true) then emits textChangedSinceKept.
    setModified(false);
}

void CodeEditor::noteProgramWrite() {
    emit textChangedSinceKept();
}

// The signals are connected, and the setting read, whenever no source is held; a call while one is
// held only swaps it.
void CodeEditor::setCompletionSource(CompletionSource source) {
    if (!completionSource_) {
        connect(this, &QsciScintillaBase::SCN_CHARADDED, this, &CodeEditor::characterAdded);
        connect(this, &QsciScintillaBase::SCN_AUTOCCHARDELETED, this,
                [this] { showCompletions(); });
        connect(this, qOverload<const char*, int>(&QsciScintillaBase::SCN_AUTOCSELECTION), this,
                &CodeEditor::completionChosen);
        // Defaults to on when the setting was never stored.
        completesWhileTyping_ = appSettings().value(kCompletionSetting, true).toBool();
    }
    completionSource_ = std::move(source);
}

void CodeEditor::setCompletesWhileTyping(bool on) {
    completesWhileTyping_ = on;
    // Stored at once, so the choice holds for later runs and for editors set up later.
    appSettings().setValue(kCompletionSetting, on);
}

bool CodeEditor::isCompletionShown() const {
    return SendScintilla(SCI_AUTOCACTIVE) != 0;
}

// Reads up to 16 KiB on each side of the caret, hands both texts to the source, and shows what it
// returns in Scintilla's list, limited to entries that begin with the word typed.
bool CodeEditor::showCompletions() {
    if (!completionSource_) {
        return false;
    }
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long length = SendScintilla(SCI_GETLENGTH);
    // Whole characters only: a window never starts or ends within one.
    long from = qMax(0L, caret - kCompletionWindow);
    while (from > 0 &&
           (SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(from)) & 0xC0) == 0x80) {
        --from;
    }
    long to = qMin(length, caret + kCompletionWindow);
    while (to < length &&
           (SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(to)) & 0xC0) == 0x80) {
        ++to;
    }
    const auto text = [this](long start, long end) {
        const auto* bytes = reinterpret_cast<const char*>(static_cast<intptr_t>(
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start)));
        return QString::fromUtf8(bytes, end - start);
    };
    // The texts before and after the caret, decoded from UTF-8.
    const QString before = text(from, caret);
    const QString after = text(caret, to);
    CompletionList completions = completionSource_(before, after);
    // An empty result also closes any list already open, as when the word no longer matches.
    if (completions.isEmpty()) {
        SendScintilla(SCI_AUTOCCANCEL);
        return false;
    }
    // A list of thousands takes long to fill; the next character typed narrows it anew.
    if (completions.shown.size() > kMostCompletions) {
        // Both lists are cut alike, so entry i of shown still pairs with entry i of inserted.
        completions.shown.resize(kMostCompletions);
        completions.inserted.resize(kMostCompletions);
    }
    // wordLength counts characters at the end of before; turning that tail into UTF-8 gives the
    // byte count Scintilla wants. "né" is 2 characters but 3 bytes.
    const auto entered =
        static_cast<unsigned long>(before.right(completions.wordLength).toUtf8().size());
    // QScintilla places the list on the screen under the word and fails (a crash) where no
    // screen is, as when the window reaches past the screen's edge.
    const long wordStart = caret - static_cast<long>(entered);
    const QPoint wordPoint(static_cast<int>(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, wordStart)),
                           static_cast<int>(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, wordStart)));
    if (QGuiApplication::screenAt(viewport()->mapToGlobal(wordPoint)) == nullptr) {
        SendScintilla(SCI_AUTOCCANCEL);
        return false;
    }
    // Kept so that completionChosen can find the chosen entry's inserted text.
    shownCompletions_ = std::move(completions);
    // Entries are joined with newlines, so a name with a space in it stays one entry.
    SendScintilla(SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>('\n'));
    // No entry carries the image mark that follows this character.
    SendScintilla(SCI_AUTOCSETTYPESEPARATOR, 0x1FUL);
    // Typing matches entries whatever their case.
    SendScintilla(SCI_AUTOCSETIGNORECASE, 1UL);
    // Custom order keeps the source's order instead of requiring a sorted list.
    SendScintilla(SCI_AUTOCSETORDER, static_cast<unsigned long>(SC_ORDER_CUSTOM));
    // The list closes by itself once nothing matches the word.
    SendScintilla(SCI_AUTOCSETAUTOHIDE, 1UL);
    // A single match is still shown rather than inserted at once.
    SendScintilla(SCI_AUTOCSETCHOOSESINGLE, 0UL);
    SendScintilla(SCI_AUTOCSETMAXHEIGHT, static_cast<unsigned long>(kCompletionRows));
    // No character closes the list by being typed.
    SendScintilla(SCI_AUTOCSTOPS, 0UL, "");
    // entered tells Scintilla how many bytes before the caret are already typed, so it matches and
    // replaces from there.
    SendScintilla(SCI_AUTOCSHOW, entered,
                  shownCompletions_.shown.join(QLatin1Char('\n')).toUtf8().constData());
    // With autohide the list may not open at all, so the result is read back.
    return isCompletionShown();
}

void CodeEditor::characterAdded(int character) {
    if (isCompletionShown()) {
        // The list narrows to what begins with the word as it now is.
        if (isWordByte(static_cast<char>(character))) {
            showCompletions();
        }
        return;
    }
    // Nothing is offered while text is selected or while the setting is off.
    if (!completesWhileTyping_ || SendScintilla(SCI_GETSELECTIONEMPTY) == 0) {
        return;
    }
    if (character == '.') {
        showCompletions();
        return;
    }
    // Once a word reaches the threshold: the list then narrows as the word grows.
    long position = SendScintilla(SCI_GETCURRENTPOS);
    int characters = 0;
    // Counts word characters back from the caret, stopping one past the threshold so that a long
    // word is not walked to its start.
    while (position > 0 && characters <= kCompletionThreshold) {
        const long previous =
            SendScintilla(SCI_POSITIONBEFORE, static_cast<unsigned long>(position));
        if (!isWordByte(static_cast<char>(
                SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(previous))))) {
            break;
        }
        position = previous;
        ++characters;
    }
    // Exactly the threshold, so the list opens once, on a word's second character; later
    // characters narrow the open list through the branch above. Typing "se" counts 2 and opens it;
    // "sel" counts 3 and does not.
    if (characters == kCompletionThreshold) {
        showCompletions();
    }
}

// Runs as Scintilla accepts an entry; position is where the typed word starts.
void CodeEditor::completionChosen(const char* selection, int position) {
    const qsizetype index = shownCompletions_.shown.indexOf(QString::fromUtf8(selection));
    // Unknown entries, and entries whose inserted text equals the shown one, are left to
    // Scintilla's own insertion. For the others, the cancel below stops that insertion.
    if (index < 0 || shownCompletions_.inserted.at(index) == shownCompletions_.shown.at(index)) {
        return;
    }
    // A name that needs quotes goes in as SQL writes it, in place of the word typed.
    SendScintilla(SCI_AUTOCCANCEL);
    const QByteArray inserted = shownCompletions_.inserted.at(index).toUtf8();
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    // The target runs from the word's start to the caret, so the typed word is replaced whole, and
    // the caret then moves to the end of what was inserted.
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(position), caret);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(inserted.size()),
                  inserted.constData());
    const long end = SendScintilla(SCI_GETTARGETEND);
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(end), end);
}

void CodeEditor::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is owned here and deleted when exec returns.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (!menu) {
        return;
    }
    if (completionSource_) {
        menu->addSeparator();
        QAction* whileTyping = menu->addAction(QStringLiteral("Complete Names While Typing"));
        whileTyping->setObjectName(QStringLiteral("mnuCompleteWhileTyping"));
        whileTyping->setCheckable(true);
        whileTyping->setChecked(completesWhileTyping_);
        // Toggling stores the setting at once through setCompletesWhileTyping.
        connect(whileTyping, &QAction::toggled, this, &CodeEditor::setCompletesWhileTyping);
    }
    menu->exec(event->globalPos());
}

void CodeEditor::openFindBar(bool withReplace) {
    // The selection seeds the search only when it spans at most kLongestFindText bytes on one
    // line; otherwise the bar opens empty.
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    QString what;
    if (end > start && end - start <= kLongestFindText) {
        what = selectedText();
        if (what.contains(QLatin1Char('\r')) || what.contains(QLatin1Char('\n'))) {
            what.clear();
        }
    }
    findBar_->open(what, withReplace);
}

bool CodeEditor::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == findBar_ &&
        (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Resize)) {
        // The text makes room for the bar rather than hiding under it.
        setViewportMargins(0, findBar_->isVisible() ? findBar_->height() : 0, 0, 0);
    }
    // Every event goes on to the base filter, the bar's included.
    return QsciScintilla::eventFilter(watched, event);
}

void CodeEditor::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier is dropped so that keys act the same from the keypad. Ctrl+H opens the
    // bar with replace only when replace is allowed, and plain find otherwise. F3 and Shift+F3
    // call findAgain with true and false. Escape is taken only while the bar is shown; otherwise
    // the editor gets it.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers == Qt::ControlModifier;
    if (control && event->key() == Qt::Key_Space && completionSource_) {
        showCompletions();
    } else if (control && event->key() == Qt::Key_F) {
        openFindBar(false);
    } else if (control && event->key() == Qt::Key_H) {
        openFindBar(replaceAllowed_);
    } else if (event->key() == Qt::Key_F3 &&
               (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        findBar_->findAgain(modifiers == Qt::NoModifier);
    } else if (event->key() == Qt::Key_Escape && findBar_->isVisible()) {
        findBar_->dismiss();
    } else {
        QsciScintilla::keyPressEvent(event);
    }
}

void CodeEditor::paintEvent(QPaintEvent* event) {
    // Running fitToText first lets highlighting and the margin width catch up with any change to
    // the text before it is drawn.
    fitToText();
    QsciScintilla::paintEvent(event);
}

void CodeEditor::changeEvent(QEvent* event) {
    QsciScintilla::changeEvent(event);
    // A palette change, such as a switch between light and dark, recolours through applyLook.
    if (event->type() == QEvent::PaletteChange) {
        applyLook();
    }
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
    QsciScintilla::resizeEvent(event);
    if (findBar_->isVisible()) {
        // The bar is placed again so that it follows the editor's new size.
        findBar_->place();
    }
}

}  // namespace tabrix::platform
