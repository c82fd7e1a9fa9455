#pragma once

#include <QString>

#include <optional>

namespace tabrix::templates {

// Why a template stopped. The number is the title of the build's message box, the
// description its text.
struct TemplateFailure {
    int number = 0;
    QString description;
};

// The numbers of the three ways a template can fail.
inline constexpr int kOverflow = 6;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kTypeMismatch = 13;

// What a template gives back: the text to append to the output box, written up to the point
// where it stopped, and why it stopped, if it did.
struct BuiltText {
    QString text;
    std::optional<TemplateFailure> failure;

    bool ok() const { return !failure.has_value(); }
};

// A line break of generated text, CR LF.
inline const QString kCrLf = QStringLiteral("\r\n");

}  // namespace tabrix::templates
