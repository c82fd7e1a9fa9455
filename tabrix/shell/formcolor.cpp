#include "shell/formcolor.h"

#include <QApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <QWidget>

#include <cmath>

namespace tabrix::shell {

FormColor::FormColor(QWidget* window, QWidget* keepStandard)
    : window_(window), keepStandard_(keepStandard) {
    seedFromClock();
}

void FormColor::seedFromClock() {
    auto generator = std::make_shared<QRandomGenerator>(
        static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    random_ = [generator] { return generator->generateDouble(); };
}

int FormColor::component(double draw) {
    // nearbyint rounds in the default mode, to nearest with halves to even.
    return static_cast<int>(std::nearbyint(draw * 251.0));
}

void FormColor::ChangeFormColor() {
    const int red = component(random_());
    const int green = component(random_());
    const int blue = component(random_());
    current_ = QColor(red, green, blue);
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, current_);
    // Captions on the coloured surface stay readable.
    palette.setColor(QPalette::WindowText, current_.lightnessF() < 0.5 ? Qt::white : Qt::black);
    window_->setPalette(palette);
    window_->setAutoFillBackground(true);
    if (keepStandard_ != nullptr) {
        keepStandard_->setPalette(QApplication::palette());
    }
}

}  // namespace tabrix::shell
