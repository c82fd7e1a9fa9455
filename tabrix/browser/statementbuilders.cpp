#include "browser/statementbuilders.h"

#include <QListWidget>

#include "browser/paneops.h"
#include "browser/schemabrowser.h"
#include "platform/prompts.h"
#include "platform/textpane.h"
#include "ui_frmmain.h"
#include "window/windowservices.h"
#include "window/windowstate.h"

namespace tabrix::browser {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kCodeManagerTab = 1;

QStringList textsOf(const QListWidget* list) {
    QStringList texts;
    texts.reserve(list->count());
    for (int row = 0; row < list->count(); ++row) {
        texts << list->item(row)->text();
    }
    return texts;
}

}  // namespace

StatementBuilders::StatementBuilders(window::WindowState& state, Ui::frmMain& ui,
                                     window::WindowServices& services, const SchemaBrowser& browser,
                                     QObject* parent)
    : QObject(parent), state_(state), ui_(ui), services_(services), browser_(browser) {}

QString StatementBuilders::BuildFieldList(const QString& sSepString) const {
    return browser::BuildFieldList(textsOf(ui_.lsSelFlds), sSepString);
}

QString StatementBuilders::BuildColumnList(const QString& sSepString) const {
    return browser::BuildFieldList(
        sqlColumnEntries(textsOf(ui_.lsSelFlds), textsOf(ui_.lsField), browser_.identifierStyle()),
        sSepString);
}

bool StatementBuilders::columnsChosen() const {
    for (int row = 0; row < ui_.lsSelFlds->count(); ++row) {
        if (!ui_.lsSelFlds->item(row)->text().trimmed().isEmpty()) {
            return true;
        }
    }
    const QString failure = browser_.columnsFailure();
    if (failure.isEmpty()) {
        return true;
    }
    services_.ShowStatus(failure);
    return false;
}

void StatementBuilders::cdBldSel_Fields_Click() {
    if (!columnsChosen()) {
        return;
    }
    platform::TextPane pane(ui_.txOut);
    AddTxoutLine(pane,
                 QStringLiteral("Select ") + BuildColumnList(QStringLiteral(", ")) +
                     QStringLiteral(" from ") + browser_.currentTableSql(),
                 false);
    pane.select(0, pane.length());
}

void StatementBuilders::cdBldSel_Table_Click() {
    builtTableSelect_ = false;
    if (ui_.lsTable->currentRow() < 0) {
        services_.ShowStatus(QStringLiteral("No table is chosen: click the table to select from."));
        return;
    }
    if (!services_.openDBConnection()) {
        return;
    }
    const IdentifierStyle style = browser_.identifierStyle();
    const QString table = browser_.currentTableSql();
    db::FetchOptions describeOnly;
    describeOnly.fetchRows = false;
    const db::Result result = services_.runStatement(
        *state_.cnMain, QStringLiteral(" Select * from ") + table, describeOnly);
    if (!result.ok() || !result.hasRows()) {
        const db::DbError error =
            result.ok() ? db::DbError::fromTabrix(QStringLiteral("The table gave no columns."))
                        : result.error;
        if (!window::toldAsStop(services_, error)) {
            services_.prompts().message(error.message,
                                        error.source() + QString::number(error.number()),
                                        platform::MessageIcon::Exclamation);
        }
        return;
    }
    QStringList names;
    for (const db::Column& column : result.rows->columns()) {
        names << sqlName(column.name, style);
    }
    platform::TextPane pane(ui_.txOut);
    AddTxoutLine(
        pane,
        QStringLiteral("Select ") + names.join(QLatin1Char(',')) + QStringLiteral(" From ") + table,
        false);
    ui_.txOut->setFocus();
    builtTableSelect_ = true;
}

void StatementBuilders::cdListFldName_Click() {
    platform::TextPane pane(ui_.txOut);
    AddTxoutLine(pane, BuildFieldList(kCrLf), false);
}

void StatementBuilders::cdListTabName_Click() {
    platform::TextPane pane(ui_.txOut);
    for (int row = 0; row < ui_.lsTable->count(); ++row) {
        if (ui_.lsTable->item(row)->isSelected()) {
            AddTxoutLine(pane, ui_.lsTable->item(row)->text(), false);
        }
    }
    ui_.txOut->setFocus();
}

void StatementBuilders::cd2Codemgr_Click() {
    platform::TextPane(ui_.txSource).setText(BuildFieldList(kCrLf));
    ui_.SSTab1->setCurrentIndex(kCodeManagerTab);
}

}  // namespace tabrix::browser
