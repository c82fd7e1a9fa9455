#pragma once

#include <QObject>

#include "window/windowparts.h"

namespace tabrix::panetools {

// The four buttons of the Code Manager that rewrite the source lines into the result pane.
class ExpressionToolbar : public QObject {
    Q_OBJECT

public:
    ExpressionToolbar(Ui::frmMain& ui, window::WindowServices& services, QObject* parent = nullptr);

    void cdPrefix_Click();
    void cdSuffix_Click();
    void cdStuff_Click();
    void cdSwap_Click();

private:
    Ui::frmMain& ui_;
    window::WindowServices& services_;
};

}  // namespace tabrix::panetools
