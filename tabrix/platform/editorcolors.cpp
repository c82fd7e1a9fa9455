/*
 * Derives a code pane's colours from a palette and keeps each foreground at least kMinimumContrast
 * against what it is drawn on. luminance and contrastRatio use the WCAG relative-luminance
 * formula; readableOn moves a colour towards black or white until it passes. editorColors picks
 * each syntax colour for a light or dark paper and passes it through readableOn against the
 * background it is drawn on.
 */
#include "platform/editorcolors.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace tabrix::platform {

namespace {

double luminance(const QColor& color) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

QColor mixed(const QColor& from, const QColor& to, double share) {
    return QColor::fromRgbF(
        static_cast<float>(from.redF() + (to.redF() - from.redF()) * share),
        static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * share),
        static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * share));
}

// Dark when white text would contrast more with it than black text.
bool isDark(const QColor& background) {
    return contrastRatio(background, Qt::white) > contrastRatio(background, Qt::black);
}

}  // namespace

double contrastRatio(const QColor& first, const QColor& second) {
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableOn(const QColor& wanted, const QColor& background) {
    if (contrastRatio(wanted, background) >= kMinimumContrast) {
        return wanted;
    }
    // Black or white always reaches the mark on one side; the least change that does wins.
    const QColor extreme = isDark(background) ? QColor(Qt::white) : QColor(Qt::black);
    constexpr int kSteps = 20;
    // Each step moves the colour another twentieth of the way, from 5% up to 95%; when none
    // passes, the extreme itself is returned.
    for (int step = 1; step < kSteps; ++step) {
        const QColor candidate = mixed(wanted, extreme, static_cast<double>(step) / kSteps);
        if (contrastRatio(candidate, background) >= kMinimumContrast) {
            return candidate;
        }
    }
    return extreme;
}

// The paper comes first since the other foregrounds are checked against it; line numbers are
// checked against the margin and selected text against the selection, their own backgrounds. The
// bands and the brace background are backgrounds and are only mixed, not checked.
EditorColors editorColors(const QPalette& palette) {
    EditorColors colors;
    colors.paper = palette.color(QPalette::Active, QPalette::Base);
    colors.text = readableOn(palette.color(QPalette::Active, QPalette::Text), colors.paper);
    const bool dark = isDark(colors.paper);
    const auto pick = [&](QRgb light, QRgb onDark) {
        return readableOn(QColor::fromRgb(dark ? onDark : light), colors.paper);
    };
    colors.keyword = pick(0x0000c8, 0x569cd6);
    colors.string = pick(0xa31515, 0xce9178);
    colors.number = pick(0x09734a, 0xb5cea8);
    colors.comment = pick(0x1d7a1d, 0x6a9955);
    colors.quotedName = pick(0x795e26, 0xdcdcaa);
    colors.separatorBand = mixed(colors.paper, colors.text, 0.14);
    colors.margin = mixed(colors.paper, colors.text, 0.06);
    // Line numbers lie 35% of the way from the text colour towards the paper, so they read fainter
    // than code, then are kept readable on the margin.
    colors.lineNumber = readableOn(mixed(colors.text, colors.paper, 0.35), colors.margin);
    colors.selection = palette.color(QPalette::Active, QPalette::Highlight);
    colors.selectedText =
        readableOn(palette.color(QPalette::Active, QPalette::HighlightedText), colors.selection);
    colors.braceBackground = mixed(colors.paper, colors.keyword, 0.25);
    colors.badBrace = pick(0xd00000, 0xf48771);
    return colors;
}

}  // namespace tabrix::platform
