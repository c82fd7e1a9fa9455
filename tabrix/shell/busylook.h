#pragma once

#include <QCursor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace tabrix::shell {

// While work runs the window takes clicks only on a few controls (Stop, Exit): the others
// show the wait cursor, and the buttons among them are greyed, so that a click they refuse
// is no surprise.
class BusyLook {
public:
    using TakesClicks = std::function<bool(const QWidget*)>;
    BusyLook(QWidget& window, TakesClicks takesClicks);

    void show();
    void hide();
    bool isShown() const { return shown_; }

private:
    struct Saved {
        QPointer<QWidget> widget;
        std::optional<QCursor> cursor;  // the widget's own cursor; none when it had none
    };
    void setCursor(QWidget* widget, Qt::CursorShape shape);

    QWidget& window_;
    TakesClicks takesClicks_;
    QList<Saved> saved_;
    QList<QPointer<QWidget>> greyed_;
    bool shown_ = false;
};

}  // namespace tabrix::shell
