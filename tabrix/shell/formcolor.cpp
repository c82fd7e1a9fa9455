/*
 * Paints the main window in a random back colour and gives its text black or white, whichever
 * contrasts more. FormColor draws from a random source seeded from the clock, which a caller may
 * replace, and takes three draws per colour. It sets the colour in the window's palette, then
 * gives every listed part a fully resolved copy of the application palette so it keeps the
 * standard look. The kept flag freezes the current colour against later changes.
 */
#include "shell/formcolor.h"

#include <QApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <QWidget>

#include <cmath>

#include "platform/editorcolors.h"

namespace tabrix::shell {

namespace {

// The application's palette with every colour marked as set: a palette left unresolved
// would take the window's colours from its parent, text colour included.
QPalette standardPalette() {
    QPalette palette = QApplication::palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colorGroup = static_cast<QPalette::ColorGroup>(group);
            const auto colorRole = static_cast<QPalette::ColorRole>(role);
            // Setting each brush to its own value changes no colour; it marks every role of every
            // group as set.
            palette.setBrush(colorGroup, colorRole, palette.brush(colorGroup, colorRole));
        }
    }
    return palette;
}

}  // namespace

QColor contrastingTextColor(const QColor& background) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // A tie goes to black, by the >= compare.
    return platform::contrastRatio(black, background) >= platform::contrastRatio(white, background)
               ? black
               : white;
}

FormColor::FormColor(QWidget* window, QList<QWidget*> keepStandard)
    : window_(window), keepStandard_(std::move(keepStandard)) {
    seedFromClock();
}

void FormColor::seedFromClock() {
    // The generator is held by shared pointer so that the lambda capturing it can be copied, as
    // std::function requires.
    auto generator = std::make_shared<QRandomGenerator>(
        static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    random_ = [generator] { return generator->generateDouble(); };
}

// Draws in [0, 1) map onto 0..251. For example, 0.5 gives 125.5, which rounds to the even 126, and
// 0.999 gives 250.749, which rounds to 251.
int FormColor::component(double draw) {
    // nearbyint rounds in the default mode, to nearest with halves to even.
    return static_cast<int>(std::nearbyint(draw * 251.0));
}

void FormColor::ChangeFormColor(int times) {
    // A kept colour, or times of zero or less, leaves the window alone and takes nothing from the
    // random source.
    if (kept_ || times <= 0) {
        return;
    }
    QColor color;
    // Each pass takes three values, so the source advances as far as that many changes would move
    // it; only the last colour is applied.
    for (int draw = 0; draw < times; ++draw) {
        const int red = component(random_());
        const int green = component(random_());
        const int blue = component(random_());
        color = QColor(red, green, blue);
    }
    applyColor(color);
}

void FormColor::applyColor(const QColor& color) {
    current_ = color;
    const QColor text = contrastingTextColor(current_);
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, current_);
    palette.setColor(QPalette::WindowText, text);
    window_->setPalette(palette);
    // Auto-fill makes the window paint its Window colour as its own background.
    window_->setAutoFillBackground(true);
    const QPalette standard = standardPalette();
    // These parts are set again after every change, each to the standard palette, so the window's
    // colour does not show through in them.
    for (QWidget* widget : keepStandard_) {
        widget->setPalette(standard);
    }
}

}  // namespace tabrix::shell
