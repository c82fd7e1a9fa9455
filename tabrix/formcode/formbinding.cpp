#include "formcode/formbinding.h"

#include "browser/schemabrowser.h"
#include "browser/statementbuilders.h"
#include "db/connection.h"
#include "formcode/buildassign.h"
#include "formcode/buildupdate.h"
#include "formcode/probe.h"
#include "platform/prompts.h"
#include "platform/textpane.h"
#include "ui_frmmain.h"
#include "window/windowservices.h"
#include "window/windowstate.h"

namespace tabrix::formcode {

namespace {

constexpr int kCodeManagerTab = 1;

}  // namespace

db::Result OpenRecordset(window::WindowServices& services, const QString& statement,
                         const QString& connectionString) {
    db::Result result;
    const auto connection = db::Connection::open(connectionString, &result.error);
    if (!connection) {
        return result;
    }
    db::FetchOptions describeOnly;
    describeOnly.fetchRows = false;
    return services.runStatement(*connection, statement, describeOnly);
}

FormBinding::FormBinding(window::WindowState& state, Ui::frmMain& ui,
                         window::WindowServices& services, const browser::SchemaBrowser& browser,
                         const browser::StatementBuilders& builders, QObject* parent)
    : QObject(parent),
      state_(state),
      ui_(ui),
      services_(services),
      browser_(browser),
      builders_(builders) {}

void FormBinding::cdBuildAssign_Click() {
    generate(Generator::Assign);
}

void FormBinding::cdBuildUpdate_Click() {
    generate(Generator::Update);
}

void FormBinding::generate(Generator generator) {
    if (!builders_.columnsChosen()) {
        return;
    }
    const QString table = browser_.currentTableName();
    const QString probe =
        probeStatement(builders_.BuildColumnList(QStringLiteral(",")), browser_.currentTableSql());
    if (state_.gsConnstring.isEmpty()) {
        return;
    }
    const db::Result result = OpenRecordset(services_, probe, state_.gsConnstring);
    if (window::toldAsStop(services_, result.error)) {
        return;
    }
    if (!result.ok() || !result.hasRows()) {
        const QString description = result.ok()
                                        ? QStringLiteral("The statement gave no columns: ") + probe
                                        : result.error.message;
        services_.prompts().message(description, {});
        return;
    }
    const QString key = ui_.lsField->count() > 0 ? ui_.lsField->item(0)->text() : QString();
    const FieldDescriptors fields = fieldDescriptorsFrom(result.rows->columns());
    const bool grid = ui_.chDetAxnForm->isChecked();
    platform::TextPane source(ui_.txSource);
    const qsizetype start = source.length();
    source.append(generator == Generator::Assign ? BuildAssignText(table, key, fields, grid)
                                                 : BuildUpdateText(table, key, fields, grid));
    ui_.txSource->setFocus();
    if (generator == Generator::Assign) {
        source.setSelStart(start);
    }
    ui_.SSTab1->setCurrentIndex(kCodeManagerTab);
}

}  // namespace tabrix::formcode
