#pragma once

#include <QColor>

#include <functional>

class QWidget;

namespace tabrix::shell {

// Gives the window a random back colour: three draws in [0, 1), each times 251, rounded to
// the nearest whole number with halves to even.
class FormColor {
public:
    using RandomSource = std::function<double()>;

    FormColor(QWidget* window, QWidget* keepStandard);
    void setRandomSource(RandomSource source) { random_ = std::move(source); }
    void seedFromClock();

    void ChangeFormColor();
    QColor current() const { return current_; }

    static int component(double draw);

private:
    QWidget* window_;
    QWidget* keepStandard_;
    RandomSource random_;
    QColor current_;
};

}  // namespace tabrix::shell
