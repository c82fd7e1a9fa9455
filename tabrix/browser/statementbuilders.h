#pragma once

#include <QObject>

#include "window/windowparts.h"

namespace tabrix::browser {

// SELECT statements and name lists written into the output pane, and the chosen columns
// copied to the Code Manager.
class StatementBuilders : public QObject {
    Q_OBJECT

public:
    StatementBuilders(window::WindowState& state, Ui::frmMain& ui, window::WindowServices& services,
                      const SchemaBrowser& browser, QObject* parent = nullptr);

    void cdBldSel_Fields_Click();
    void cdBldSel_Table_Click();
    void cdListFldName_Click();
    void cdListTabName_Click();
    void cd2Codemgr_Click();

    // The entries of the chosen-column list, joined.
    QString BuildFieldList(const QString& sSepString) const;
    // The same, as a statement writes them: the entries that are columns of the listed table
    // quoted where they need it.
    QString BuildColumnList(const QString& sSepString) const;
    // False, with the reason in the status bar, when no column is chosen because the current
    // table's columns could not be read: no statement is built with an empty column list then.
    bool columnsChosen() const;
    // Whether the last Select (^,^F2) wrote its statement: Ctrl+F2 runs the pane only then.
    bool builtTableSelect() const { return builtTableSelect_; }

private:
    window::WindowState& state_;
    Ui::frmMain& ui_;
    window::WindowServices& services_;
    const SchemaBrowser& browser_;
    bool builtTableSelect_ = false;
};

}  // namespace tabrix::browser
