#pragma once

#include <QListWidget>

namespace tabrix::platform {

// A list box whose handlers hear every click, not only the clicks that change the
// selection: a mouse click on an entry (also on the current one), a drag that selects, and
// every key that moves the current entry or changes the selection.
class ClickList : public QListWidget {
    Q_OBJECT

public:
    explicit ClickList(QWidget* parent = nullptr);

    // A click made by the program, as setting the list's index does.
    void click() { emit clicked(); }

signals:
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool changed_ = false;
    bool pressed_ = false;
    bool afterDoubleClick_ = false;
};

}  // namespace tabrix::platform
