#include "panetools/expressiontoolbar.h"

#include "panetools/expressiontools.h"
#include "platform/textpane.h"
#include "ui_frmmain.h"
#include "window/windowservices.h"

namespace tabrix::panetools {

ExpressionToolbar::ExpressionToolbar(Ui::frmMain& ui, window::WindowServices& services,
                                     QObject* parent)
    : QObject(parent), ui_(ui), services_(services) {}

void ExpressionToolbar::cdPrefix_Click() {
    platform::TextPane(ui_.txDest)
        .setText(prefixLines(platform::TextPane(ui_.txSource).text(), ui_.TxPrefix->text()));
}

void ExpressionToolbar::cdSuffix_Click() {
    platform::TextPane(ui_.txDest)
        .setText(suffixLines(platform::TextPane(ui_.txSource).text(), ui_.TxPrefix->text()));
}

void ExpressionToolbar::cdStuff_Click() {
    platform::TextPane(ui_.txDest)
        .setText(stuffLines(platform::TextPane(ui_.txSource).text(), ui_.TxPrefix->text(),
                            ui_.TxString2->text()));
}

void ExpressionToolbar::cdSwap_Click() {
    services_.ShowStatus(QStringLiteral(" "));
    // Swap adds below what the result pane holds: only the new lines go in.
    platform::TextPane(ui_.txDest)
        .append(swapAssignments(platform::TextPane(ui_.txSource).text(), QString()));
}

}  // namespace tabrix::panetools
