#pragma once

#include <QObject>

#include "window/windowparts.h"

namespace tabrix::transfer {

struct ImportOutcome;

// The "Data Transfer" tab: choosing a comma-separated file and importing it into the table
// named above the chosen columns, as INSERT statements written to the output pane, run on
// the database, or both. A run keeps the window painted and shows its progress; Escape or
// "Stop" ends it after the lines in hand.
class DataTransfer : public QObject {
    Q_OBJECT

public:
    DataTransfer(window::WindowState& state, Ui::frmMain& ui, window::WindowServices& services,
                 const browser::SchemaBrowser& browser, QObject* parent = nullptr);

    void cdDTLocate_Click();
    void cdDtProcess_Click();
    void cdDtStop_Click();

protected:
    // While a run goes on: Escape stops it, and other input to the program is held back.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class WindowSink;
    class RunningState;

    void showLineCount(qint64 lines);
    QString tableSql(const QString& table) const;
    void showOutcome(const ImportOutcome& outcome, qint64 fileLines);

    window::WindowState& state_;
    Ui::frmMain& ui_;
    window::WindowServices& services_;
    const browser::SchemaBrowser& browser_;
    bool running_ = false;
    bool stopRequested_ = false;
};

}  // namespace tabrix::transfer
