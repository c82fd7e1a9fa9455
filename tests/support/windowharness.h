#pragma once

#include <memory>

#include "scriptedprompts.h"
#include "shell/frmmain.h"

namespace tabrix::test {

// A main window driven by scripted prompts, not shown.
struct WindowHarness {
    explicit WindowHarness(shell::StartOptions options = {});

    // Loads the window on a connection string, answering no prompt.
    static std::unique_ptr<WindowHarness> loadedOn(const QString& connectionString);

    ScriptedPrompts prompts;
    shell::frmMain window;

    Ui::frmMain& ui() { return window.ui(); }
    window::WindowState& state() { return window.state(); }
    // Makes the named table current (and selected), as a click would.
    void clickTable(const QString& name);
    // Selects exactly these tables, as Ctrl+clicks would: the last one named is current.
    void selectTables(const QStringList& names);
    // Selects exactly these fields, as clicks would.
    void selectFields(const QStringList& names);
    QStringList tableNames();
    QStringList fieldNames();
    QStringList chosenColumns();
    // Connects afresh and lists both tables and views.
    void listTablesAndViews();
    // The output pane's text, and the texts of one row of the result grid.
    QString outputText();
    QStringList gridRow(int row);
};

}  // namespace tabrix::test
