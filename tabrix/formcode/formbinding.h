#pragma once

#include <QObject>

#include "db/result.h"
#include "window/windowparts.h"

namespace tabrix::formcode {

// Opens a statement on its own connection made from the connection string, reading only
// the description of its columns.
db::Result OpenRecordset(window::WindowServices& services, const QString& statement,
                         const QString& connectionString);

// "Build assign" and "Build Update": probe the chosen columns of the current table and append
// the form-binding code to the Code Manager's source pane.
class FormBinding : public QObject {
    Q_OBJECT

public:
    FormBinding(window::WindowState& state, Ui::frmMain& ui, window::WindowServices& services,
                const browser::SchemaBrowser& browser, const browser::StatementBuilders& builders,
                QObject* parent = nullptr);

    void cdBuildAssign_Click();
    void cdBuildUpdate_Click();

private:
    enum class Generator { Assign, Update };
    void generate(Generator generator);

    window::WindowState& state_;
    Ui::frmMain& ui_;
    window::WindowServices& services_;
    const browser::SchemaBrowser& browser_;
    const browser::StatementBuilders& builders_;
};

}  // namespace tabrix::formcode
