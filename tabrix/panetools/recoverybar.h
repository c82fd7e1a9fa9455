#pragma once

#include <QFrame>

class QPushButton;

namespace tabrix::panetools {

// The bar above the output pane that offers the text a session which ended abnormally left:
// "Text from the last session was recovered:" with Restore and Discard.
class RecoveryBar : public QFrame {
    Q_OBJECT

public:
    explicit RecoveryBar(QWidget* parent = nullptr);

    QPushButton* restoreButton() const { return restore_; }
    QPushButton* discardButton() const { return discard_; }

signals:
    void restoreRequested();
    void discardRequested();

private:
    QPushButton* restore_;
    QPushButton* discard_;
};

}  // namespace tabrix::panetools
