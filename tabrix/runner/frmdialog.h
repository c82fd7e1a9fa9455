#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class frmDialog;
}

namespace tabrix::runner {

// The small dialog that asks for a new column's name and type. It shows the two texts it is
// given when it opens and writes them back when it closes: what was typed after OK, two
// empty texts after Cancel (Escape, the window's close box).
class frmDialog : public QDialog {
    Q_OBJECT

public:
    frmDialog(QString& gsFieldName, QString& gsFieldType, QWidget* parent = nullptr);
    ~frmDialog() override;

    Ui::frmDialog& ui() { return *ui_; }

    void cdOKButton_Click();
    void reject() override;
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();

    std::unique_ptr<Ui::frmDialog> ui_;
    QString& gsFieldName_;
    QString& gsFieldType_;
    bool loaded_ = false;
};

}  // namespace tabrix::runner
