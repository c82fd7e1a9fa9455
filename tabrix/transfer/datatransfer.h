#pragma once

#include <QObject>

#include "window/windowparts.h"

namespace tabrix::transfer {

struct ImportOutcome;

// The "Data Transfer" tab: choosing a comma-separated file and importing it into the table
// named above the chosen columns, as INSERT statements written to the output pane, run on
// the database, or both. The file is read in the delimited format or as CSV, a choice that
// is remembered, and made for a file whose first lines hold quoted fields. A run goes on off
// the window's thread and shows its progress; Escape or "Stop" ends it after the lines in
// hand.
class DataTransfer : public QObject {
    Q_OBJECT

public:
    DataTransfer(window::WindowState& state, Ui::frmMain& ui, window::WindowServices& services,
                 const browser::SchemaBrowser& browser, QObject* parent = nullptr);

    void cdDTLocate_Click();
    void cdDtProcess_Click();
    void chCsv_Click();

private:
    class Handover;
    class RunningState;

    void showLineCount(qint64 lines);
    void showOutcome(const ImportOutcome& outcome);

    window::WindowState& state_;
    Ui::frmMain& ui_;
    window::WindowServices& services_;
    const browser::SchemaBrowser& browser_;
};

}  // namespace tabrix::transfer
