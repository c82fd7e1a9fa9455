#pragma once

#include <QObject>

#include "window/windowparts.h"

namespace tabrix::transfer {

// Editing the chosen-column list by hand: add, remove, move, rename, and typing into the
// selected entry.
class ColumnListEditor : public QObject {
    Q_OBJECT

public:
    ColumnListEditor(Ui::frmMain& ui, platform::Prompts& prompts, QObject* parent = nullptr);

    void cdAddtoList_Click();
    void cdListRemovwe_Click();
    void cdlistUp_Click();
    void cdListDown_Click();
    void lsSelFlds_DblClick();
    // A typed character: code 8 empties the selected entry, any other is appended to it.
    void lsSelFlds_KeyPress(const QString& KeyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int selectedRow() const;
    void swapWith(int row, int other);

    Ui::frmMain& ui_;
    platform::Prompts& prompts_;
};

}  // namespace tabrix::transfer
