/*
 * Makes the lexer for each code language and colours it from EditorColors. SQL uses QScintilla's
 * own lexer. Visual Basic uses a small QsciLexer subclass that names Scintilla's built-in "vb"
 * lexer, describes its styles and gives its keyword list. colourLexer first sets the font, paper
 * and text colour of every style, then overrides the colour of the language's keyword, string,
 * number and comment styles.
 */
#include "platform/codelexers.h"

#include <Qsci/qscilexersql.h>
#include <QFont>

#include <array>
#include <initializer_list>

#include "platform/editorcolors.h"

namespace tabrix::platform {

namespace {

// Scintilla's style numbers of its Visual Basic lexer.
enum VisualBasicStyle {
    // The order matters: each name's position is its style number, and also its index into
    // kVisualBasicStyleNames.
    Default,
    Comment,
    Number,
    Keyword,
    String,
    Preprocessor,
    Operator,
    Identifier,
    Date,
    StringEol,
    Keyword2,
    Keyword3,
    Keyword4,
    Constant,
    Asm,
    Label,
    Error,
    HexNumber,
    BinNumber,
    CommentBlock,
    DocLine,
    DocBlock,
    DocKeyword,
    // Not a style: one past the last, it sizes the name table and bounds description.
    StyleCount
};

// One name per style, in the enum's order, as description returns them.
constexpr std::array<const char*, StyleCount> kVisualBasicStyleNames = {
    "Default",       "Comment",       "Number",    "Keyword",         "String",     "Preprocessor",
    "Operator",      "Identifier",    "Date",      "Unclosed string", "Keyword 2",  "Keyword 3",
    "Keyword 4",     "Constant",      "Assembler", "Label",           "Error",      "Hex number",
    "Binary number", "Block comment", "Doc line",  "Doc block",       "Doc keyword"};

// Scintilla looks words up in lower case.
constexpr const char* kVisualBasicKeywords =
    "addressof alias and as attribute base begin binary boolean byref byte byval call case "
    "cbool cbyte ccur cdate cdbl cdec cint clng close compare const csng cstr currency cvar "
    "cverr date debug decimal declare dim do double each else elseif empty end enum eqv erase "
    "error event exit explicit false for friend function get global gosub goto if imp "
    "implements in input integer is len let lib like load lock long loop lset me mid mod "
    "module new next not nothing null object on open option optional or paramarray preserve "
    "print private property public put raiseevent randomize redim rem resume return rset seek "
    "select set single static step stop string sub then to true type typeof unload until "
    "variant wend while with withevents write xor";

// Gives one colour to each listed style number.
void colourStyles(QsciLexer& lexer, const QColor& color, std::initializer_list<int> styles) {
    for (const int style : styles) {
        lexer.setColor(color, style);
    }
}

}  // namespace

const char* VisualBasicLexer::language() const {
    return "Visual Basic";
}

const char* VisualBasicLexer::lexer() const {
    return "vb";
}

QString VisualBasicLexer::description(int style) const {
    // Numbers outside the table give an empty string, which QScintilla takes as no such style.
    if (style < 0 || style >= StyleCount) {
        return {};
    }
    return QString::fromLatin1(kVisualBasicStyleNames[static_cast<std::size_t>(style)]);
}

const char* VisualBasicLexer::keywords(int set) const {
    // Only set 1 has words; the other sets get null, so the Keyword2 to Keyword4 styles match no
    // words.
    return set == 1 ? kVisualBasicKeywords : nullptr;
}

std::unique_ptr<QsciLexer> makeLexer(CodeLanguage language) {
    // Plain text gets no lexer, so the editor shows it without highlighting.
    switch (language) {
        case CodeLanguage::Sql:
            return std::make_unique<QsciLexerSQL>();
        case CodeLanguage::VisualBasic:
            return std::make_unique<VisualBasicLexer>();
        case CodeLanguage::Plain:
            break;
    }
    return nullptr;
}

void colourLexer(QsciLexer& lexer, CodeLanguage language, const EditorColors& colors,
                 const QFont& font) {
    lexer.setDefaultFont(font);
    // Style -1 stands for every style, so these defaults reach the styles that are not coloured
    // below.
    lexer.setFont(font, -1);
    lexer.setDefaultPaper(colors.paper);
    lexer.setPaper(colors.paper, -1);
    lexer.setDefaultColor(colors.text);
    lexer.setColor(colors.text, -1);
    if (language == CodeLanguage::Sql) {
        using Sql = QsciLexerSQL;
        colourStyles(lexer, colors.keyword,
                     {Sql::Keyword, Sql::PlusKeyword, Sql::KeywordSet5, Sql::KeywordSet6,
                      Sql::KeywordSet7, Sql::KeywordSet8});
        colourStyles(lexer, colors.string, {Sql::SingleQuotedString});
        // Double-quoted text and quoted identifiers are names in SQL, so they take the quoted-name
        // colour rather than the string one.
        colourStyles(lexer, colors.quotedName, {Sql::DoubleQuotedString, Sql::QuotedIdentifier});
        colourStyles(lexer, colors.number, {Sql::Number});
        colourStyles(lexer, colors.comment,
                     {Sql::Comment, Sql::CommentLine, Sql::CommentDoc, Sql::PlusComment,
                      Sql::CommentLineHash, Sql::CommentDocKeyword, Sql::CommentDocKeywordError});
    } else if (language == CodeLanguage::VisualBasic) {
        // Preprocessor lines share the keyword colour, and dates and hex and binary numbers share
        // the number colour.
        colourStyles(lexer, colors.keyword, {Keyword, Keyword2, Keyword3, Keyword4, Preprocessor});
        colourStyles(lexer, colors.string, {String, StringEol});
        colourStyles(lexer, colors.number, {Number, Date, HexNumber, BinNumber});
        colourStyles(lexer, colors.comment, {Comment, CommentBlock, DocLine, DocBlock, DocKeyword});
    }
}

}  // namespace tabrix::platform
