#pragma once

#include <QColor>
#include <QList>

#include <functional>

class QWidget;

namespace tabrix::shell {

// The text colour, black or white, that stands out most on a background.
QColor contrastingTextColor(const QColor& background);

// Gives the window a random back colour: three draws in [0, 1), each times 251, rounded to
// the nearest whole number with halves to even. Captions that stand on that colour take
// the contrasting text colour; the tab pages and the
// toolbar keep the standard colours throughout.
class FormColor {
public:
    using RandomSource = std::function<double()>;

    // keepStandard: the parts of the window that keep the standard colours, with all they hold.
    FormColor(QWidget* window, QList<QWidget*> keepStandard);
    void setRandomSource(RandomSource source) { random_ = std::move(source); }
    void seedFromClock();

    // A new random colour, unless the colour is kept: drawn that many times over, the last
    // one painted, as that many changes in a row would leave it.
    void ChangeFormColor(int times = 1);
    void setKept(bool kept) { kept_ = kept; }
    bool isKept() const { return kept_; }
    // Paints the window in this colour, as a draw that gave it would.
    void applyColor(const QColor& color);
    QColor current() const { return current_; }

    static int component(double draw);

private:
    QWidget* window_;
    QList<QWidget*> keepStandard_;
    RandomSource random_;
    QColor current_;
    bool kept_ = false;
};

}  // namespace tabrix::shell
