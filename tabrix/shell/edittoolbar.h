#pragma once

#include <QObject>

#include "window/windowparts.h"

class QAction;
class QPoint;
class QWidget;

namespace tabrix::shell {

// The edit toolbar tbEdit and the pop-up "Edit" menu of the table list. The clipboard
// buttons act on the window's active control, the one that had the focus when the button
// was pressed: the toolbar's buttons never take it.
class EditToolbar : public QObject {
    Q_OBJECT

public:
    EditToolbar(QWidget& window, Ui::frmMain& ui, QObject* parent = nullptr);

    // The command of a toolbar button, chosen by its key (the action's object name).
    void tbEdit_ButtonClick(QAction* button);
    void lsTable_ContextMenu(const QPoint& position);
    void mnucopy_Click();

private:
    QWidget* activeControl() const;
    void copy();
    void cut();
    void paste();
    void clear();
    void selectAll();

    QWidget& window_;
    Ui::frmMain& ui_;
};

}  // namespace tabrix::shell
