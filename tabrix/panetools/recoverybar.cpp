#include "panetools/recoverybar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tabrix::panetools {

RecoveryBar::RecoveryBar(QWidget* parent)
    : QFrame(parent),
      restore_(new QPushButton(QStringLiteral("Restore"), this)),
      discard_(new QPushButton(QStringLiteral("Discard"), this)) {
    setObjectName(QStringLiteral("frRecovery"));
    setFrameShape(QFrame::StyledPanel);
    // The bar stands out from the window's changing colour.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    restore_->setObjectName(QStringLiteral("cdRestore"));
    discard_->setObjectName(QStringLiteral("cdDiscard"));
    auto* label = new QLabel(QStringLiteral("Text from the last session was recovered:"), this);
    label->setForegroundRole(QPalette::ToolTipText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(label);
    layout->addWidget(restore_);
    layout->addWidget(discard_);
    layout->addStretch(1);
    connect(restore_, &QPushButton::clicked, this, &RecoveryBar::restoreRequested);
    connect(discard_, &QPushButton::clicked, this, &RecoveryBar::discardRequested);
}

}  // namespace tabrix::panetools
