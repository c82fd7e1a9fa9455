#include "formatrewrite.h"

#include "vexanumbers.h"

namespace textvexa4 {

std::optional<QString> rewriteForDataFormat(const QString& text, VexaTextBox::DataFormat format) {
    switch (format) {
        case VexaTextBox::UPPER:
            return text.toUpper();
        case VexaTextBox::lower:
            return text.toLower();
        case VexaTextBox::Twodigit:
            return formatNumberText(text, NumberPattern::TwoDecimals);
        case VexaTextBox::Threedigit:
            return formatNumberText(text, NumberPattern::TwoOrThreeDecimals);
        case VexaTextBox::Number:
            return numberText(Val(text));
        default:
            return std::nullopt;
    }
}

}  // namespace textvexa4
