#include "runner/frmdialog.h"

#include "ui_frmdialog.h"

namespace tabrix::runner {

frmDialog::frmDialog(QString& gsFieldName, QString& gsFieldType, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::frmDialog>()),
      gsFieldName_(gsFieldName),
      gsFieldType_(gsFieldType) {
    ui_->setupUi(this);
    connect(ui_->cdOKButton, &QPushButton::clicked, this, &frmDialog::cdOKButton_Click);
    connect(ui_->cdCancelButton, &QPushButton::clicked, this, &frmDialog::reject);
}

frmDialog::~frmDialog() = default;

void frmDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The caller fills the type list after making the dialog: the texts go in when it shows.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
}

void frmDialog::setVisible(bool visible) {
    QDialog::setVisible(visible);
    // Showing gives the first input the focus as a Tab would, which selects its whole text;
    // the caret goes to the end after that, so that typing adds to the name.
    if (visible) {
        Form_Activate();
    }
}

void frmDialog::Form_Load() {
    ui_->txValue->setText(gsFieldName_);
    ui_->cbType->setCurrentText(gsFieldType_);
}

void frmDialog::Form_Activate() {
    ui_->txValue->setFocus();
    ui_->txValue->setCursorPosition(static_cast<int>(ui_->txValue->text().size()));
}

void frmDialog::cdOKButton_Click() {
    gsFieldName_ = ui_->txValue->text();
    gsFieldType_ = ui_->cbType->currentText();
    accept();
}

void frmDialog::reject() {
    gsFieldName_.clear();
    gsFieldType_.clear();
    QDialog::reject();
}

}  // namespace tabrix::runner
