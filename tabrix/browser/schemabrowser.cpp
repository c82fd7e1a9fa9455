#include "browser/schemabrowser.h"

#include <QListWidget>
#include <QSet>
#include <QSignalBlocker>

#include "browser/catalog.h"
#include "browser/paneops.h"
#include "db/canceller.h"
#include "db/connection.h"
#include "db/dsnregistrar.h"
#include "platform/clicklist.h"
#include "platform/prompts.h"
#include "platform/textpane.h"
#include "ui_frmmain.h"
#include "window/windowservices.h"
#include "window/windowstate.h"

namespace tabrix::browser {

namespace {

constexpr int kTypeRole = Qt::UserRole;
// True for a name that statements write as it stands (a table of another schema).
constexpr int kQualifiedRole = Qt::UserRole + 1;

QString currentText(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item != nullptr ? item->text() : QString();
}

}  // namespace

SchemaBrowser::SchemaBrowser(window::WindowState& state, Ui::frmMain& ui,
                             window::WindowServices& services, QObject* parent)
    : QObject(parent), state_(state), ui_(ui), services_(services) {}

IdentifierStyle SchemaBrowser::identifierStyle() const {
    return browser::identifierStyle(state_.giDbKind, state_.dialect);
}

db::Dbms SchemaBrowser::dbms() const {
    return db::dbmsOf(state_.giDbKind, state_.dialect.dbmsName);
}

QString SchemaBrowser::columnsFailure() const {
    return !unreadableTable_.isEmpty() && unreadableTable_ == currentTableName() ? columnsFailure_
                                                                                 : QString();
}

QString SchemaBrowser::currentTableName() const {
    return currentText(ui_.lsTable);
}

QString SchemaBrowser::currentTableSql() const {
    return tableSql(ui_.lsTable->currentRow());
}

QString SchemaBrowser::tableSql(const QString& table) const {
    if (table == currentTableName()) {
        return currentTableSql();
    }
    return typedNameSql(table, identifierStyle());
}

CatalogEntry SchemaBrowser::tableEntry(int row) const {
    const QListWidgetItem* item = ui_.lsTable->item(row);
    if (item == nullptr) {
        return {QString(), 0, false};
    }
    return {item->text(), item->data(kTypeRole).toInt(), item->data(kQualifiedRole).toBool()};
}

QString SchemaBrowser::tableSql(int row) const {
    const CatalogEntry entry = tableEntry(row);
    return entry.qualified ? entry.name : sqlName(entry.name, identifierStyle());
}

void SchemaBrowser::BuildTableList() {
    if (!services_.openDBConnection()) {
        return;
    }
    fillTableList();
}

void SchemaBrowser::cdRefreshTables_Click() {
    if (!services_.openDBConnection()) {
        return;
    }
    fillTableList();
    // The fields too, when the current table is still there: its columns may have changed.
    if (ui_.lsTable->currentRow() >= 0) {
        const QString table = currentTableName();
        if (table == ui_.txSelTable->text()) {
            cdListFields_Click();
        }
    }
    const QListWidgetItem* shown = ui_.lstObjType->currentItem();
    const QString kind = shown == nullptr                             ? QStringLiteral("entries")
                         : shown->text().startsWith(QLatin1Char('T')) ? QStringLiteral("tables")
                         : shown->text().startsWith(QLatin1Char('Q'))
                             ? QStringLiteral("views")
                             : QStringLiteral("tables and views");
    services_.ShowStatus(QStringLiteral("Listed again: ") + QString::number(ui_.lsTable->count()) +
                         QLatin1Char(' ') + kind);
}

void SchemaBrowser::forgetDatabase() {
    // Emptying a list is no click in it.
    const QSignalBlocker quietTables(ui_.lsTable);
    const QSignalBlocker quietFields(ui_.lsField);
    ui_.lsTable->clear();
    ui_.lsField->clear();
    ui_.txSelTable->clear();
    ui_.lsSelFlds->clear();
    state_.sLastList.clear();
    unreadableTable_.clear();
    columnsFailure_.clear();
}

void SchemaBrowser::fillTableList() {
    const QListWidgetItem* selected = ui_.lstObjType->currentItem();
    const QString objectType =
        selected != nullptr && selected->isSelected() ? selected->text() : QString();
    QList<CatalogEntry> entries;
    db::DbError error;
    if (state_.giDbKind == 0 || state_.giDbKind == 2) {
        state_.gsSql = catalogQuery(state_.giDbKind, filterText(objectType));
        const db::Result result = services_.runStatement(*state_.cnMain, state_.gsSql);
        if (result.ok() && result.hasRows()) {
            const auto named = namedCatalogue(*result.rows);
            if (named) {
                entries = state_.giDbKind == 0 ? withoutAccessSystemObjects(*named) : *named;
            } else {
                error = db::DbError::fromTabrix(
                    QStringLiteral("The catalogue gave no columns Name and Type."));
            }
        } else if (state_.giDbKind == 0 && !filterText(objectType).isEmpty()) {
            // Some Access drivers (mdbtools) cannot parse the query: read the catalogue
            // plainly and filter and sort it here, as the query would.
            const db::Result plain = services_.runStatement(
                *state_.cnMain, QStringLiteral("Select Name, Type, Flags From MSysObjects"));
            if (plain.ok() && plain.hasRows()) {
                entries = accessCatalogue(*plain.rows, objectType);
            } else {
                error = result.error;
            }
        } else {
            error = result.error;
        }
    } else {
        state_.gsSql = standardCatalogueNote();
        const db::Connection& connection = *state_.cnMain;
        db::Result result;
        const bool ran = services_.runWork(
            QStringLiteral(" Reading the table list"),
            [&](const std::shared_ptr<db::Canceller>& canceller) {
                db::FetchOptions options;
                options.canceller = canceller;
                result = connection.tables(options);
            },
            [] {});
        if (!ran) {
            result.error = db::busyError();
        }
        if (result.ok() && result.hasRows()) {
            entries = standardCatalogue(*result.rows, objectType, connection.currentCatalog(),
                                        connection.defaultSchema(), identifierStyle());
        } else {
            error = result.error;
        }
    }
    if (error.isError()) {
        reportCatalogueFailure(error);
        return;
    }
    reportedFailure_.clear();
    // Refilling the list is no click in it. The current and the selected tables stay so
    // while they are still listed, so that the box above the fields keeps telling the truth.
    const QSignalBlocker quiet(ui_.lsTable);
    const QString current = currentTableName();
    QSet<QString> selectedNames;
    for (const QListWidgetItem* item : ui_.lsTable->selectedItems()) {
        selectedNames.insert(item->text());
    }
    ui_.lsTable->clear();
    QListWidgetItem* keptCurrent = nullptr;
    for (const CatalogEntry& entry : entries) {
        auto* item = new QListWidgetItem(entry.name);
        item->setData(kTypeRole, entry.type);
        item->setData(kQualifiedRole, entry.qualified);
        ui_.lsTable->addItem(item);
        if (selectedNames.contains(entry.name)) {
            item->setSelected(true);
        }
        if (keptCurrent == nullptr && !current.isEmpty() && entry.name == current) {
            keptCurrent = item;
        }
    }
    if (keptCurrent != nullptr) {
        ui_.lsTable->setCurrentItem(keptCurrent, QItemSelectionModel::NoUpdate);
    } else {
        ui_.lsTable->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    }
}

void SchemaBrowser::reportCatalogueFailure(const db::DbError& error) {
    if (window::toldAsStop(services_, error)) {
        return;
    }
    // A damaged database is told once; asked again (at a resize, a click in the object-type
    // list), the same failure goes to the status bar.
    const QString failure = db::DsnRegistrar::resolveRegistered(state_.gsConnstring) +
                            QLatin1Char('\n') + error.message;
    if (failure == reportedFailure_) {
        services_.ShowStatus(error.message);
        return;
    }
    reportedFailure_ = failure;
    services_.prompts().message(error.message, QString::number(error.number()),
                                platform::MessageIcon::Exclamation);
}

void SchemaBrowser::lstObjType_Click() {
    BuildTableList();
    if (ui_.lsTable->isVisible() && ui_.lsTable->isEnabled()) {
        ui_.lsTable->setFocus();
    }
}

void SchemaBrowser::lsTable_Click() {
    state_.sLastList = QStringLiteral("T");
    if (!state_.bSelectingAll) {
        cdListFields_Click();
        ui_.lsTable->setFocus();
    }
}

void SchemaBrowser::lsTable_DblClick() {
    platform::TextPane pane(ui_.txOut);
    insertInTextbox(pane, currentText(ui_.lsTable), false);
    ui_.txOut->setFocus();
}

void SchemaBrowser::chSelAllTable_Click() {
    state_.bSelectingAll = true;
    if (ui_.chSelAllTable->isChecked()) {
        CheckAll(ui_.lsTable);
    }
    state_.bSelectingAll = false;
}

void SchemaBrowser::cdListFields_Click() {
    if (!services_.openDBConnection()) {
        return;
    }
    const QString table = currentText(ui_.lsTable);
    ui_.txSelTable->setText(table);
    db::FetchOptions describeOnly;
    describeOnly.fetchRows = false;
    const db::Result result = services_.runStatement(
        *state_.cnMain, QStringLiteral(" Select * from ") + currentTableSql(), describeOnly);
    const QSignalBlocker quiet(ui_.lsField);
    ui_.lsField->clear();
    if (!result.ok() || !result.hasRows()) {
        // The fields shown always belong to the table named above them.
        unreadableTable_.clear();
        if (window::toldAsStop(services_, result.error)) {
            return;
        }
        unreadableTable_ = table;
        columnsFailure_ =
            result.ok() ? QStringLiteral("The table ") + table + QStringLiteral(" gave no columns.")
                        : QStringLiteral("The columns of ") + table +
                              QStringLiteral(" cannot be read: ") + result.error.message;
        services_.ShowStatus(columnsFailure_);
        return;
    }
    unreadableTable_.clear();
    columnsFailure_.clear();
    for (const db::Column& column : result.rows->columns()) {
        ui_.lsField->addItem(column.name);
    }
    ui_.lsField->setFocus();
    services_.ChangeFormColor();
}

void SchemaBrowser::lsField_Click() {
    state_.sLastList = QStringLiteral("F");
    ui_.lsSelFlds->clear();
    for (int row = 0; row < ui_.lsField->count(); ++row) {
        if (ui_.lsField->item(row)->isSelected()) {
            ui_.lsSelFlds->addItem(ui_.lsField->item(row)->text());
        }
    }
}

void SchemaBrowser::lsField_DblClick() {
    platform::TextPane pane(ui_.txOut);
    AddTxoutLine(pane, currentText(ui_.lsField), false);
}

void SchemaBrowser::chSelAllField_Click() {
    if (ui_.chSelAllField->isChecked()) {
        CheckAll(ui_.lsField);
    }
}

void SchemaBrowser::CheckAll(platform::ClickList* LsControl) {
    const int last = LsControl->count() - 1;
    if (last < 0) {
        return;
    }
    {
        // Each entry becomes current and selected in turn, and each step counts as a click in
        // the list; the steps leave what the last click alone leaves, so the list's handler
        // runs once, at the end, not once an entry (over thousands of fields).
        const QSignalBlocker steps(LsControl);
        const QAbstractItemModel* entries = LsControl->model();
        LsControl->selectionModel()->select(
            QItemSelection(entries->index(0, 0), entries->index(last, 0)),
            QItemSelectionModel::Select);
        LsControl->setCurrentRow(last, QItemSelectionModel::NoUpdate);
    }
    LsControl->click();
}

}  // namespace tabrix::browser
