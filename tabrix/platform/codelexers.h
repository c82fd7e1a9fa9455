#pragma once

#include <Qsci/qscilexer.h>

#include <memory>

class QFont;

namespace tabrix::platform {

struct EditorColors;

enum class CodeLanguage { Plain, Sql, VisualBasic };

// Scintilla's own Visual Basic lexer, which QScintilla has no class for.
class VisualBasicLexer : public QsciLexer {
    Q_OBJECT

public:
    using QsciLexer::QsciLexer;

    const char* language() const override;
    const char* lexer() const override;
    QString description(int style) const override;
    const char* keywords(int set) const override;
};

// A lexer for the language, or none for plain text.
std::unique_ptr<QsciLexer> makeLexer(CodeLanguage language);

// Gives every style of the language's lexer the code font and its colour.
void colourLexer(QsciLexer& lexer, CodeLanguage language, const EditorColors& colors,
                 const QFont& font);

}  // namespace tabrix::platform
