#include "windowharness.h"

#include <QListWidget>

#include "platform/textpane.h"
#include "runner/resultview.h"
#include "runner/rowsetmodel.h"
#include "ui_frmmain.h"

namespace tabrix::test {

namespace {

QStringList textsOf(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        texts << list->item(row)->text();
    }
    return texts;
}

}  // namespace

WindowHarness::WindowHarness(shell::StartOptions options) : window(prompts, std::move(options)) {}

std::unique_ptr<WindowHarness> WindowHarness::loadedOn(const QString& connectionString) {
    shell::StartOptions options;
    options.connectionString = connectionString;
    auto harness = std::make_unique<WindowHarness>(options);
    harness->window.Form_Load();
    return harness;
}

void WindowHarness::clickTable(const QString& name) {
    const auto found = ui().lsTable->findItems(name, Qt::MatchExactly);
    if (found.isEmpty()) {
        return;
    }
    ui().lsTable->setCurrentItem(found.first(), QItemSelectionModel::ClearAndSelect);
    ui().lsTable->click();
}

void WindowHarness::selectTables(const QStringList& names) {
    ui().lsTable->clearSelection();
    for (const QString& name : names) {
        const auto found = ui().lsTable->findItems(name, Qt::MatchExactly);
        if (!found.isEmpty()) {
            ui().lsTable->setCurrentItem(found.first(), QItemSelectionModel::Select);
            ui().lsTable->click();
        }
    }
}

void WindowHarness::selectFields(const QStringList& names) {
    ui().lsField->clearSelection();
    for (const QString& name : names) {
        const auto found = ui().lsField->findItems(name, Qt::MatchExactly);
        if (!found.isEmpty()) {
            ui().lsField->setCurrentItem(found.first(), QItemSelectionModel::Select);
        }
    }
    ui().lsField->click();
}

QStringList WindowHarness::tableNames() {
    return textsOf(ui().lsTable);
}

QStringList WindowHarness::fieldNames() {
    return textsOf(ui().lsField);
}

QStringList WindowHarness::chosenColumns() {
    return textsOf(ui().lsSelFlds);
}

void WindowHarness::listTablesAndViews() {
    constexpr int kBothObjectTypes = 2;
    ui().CdDisConnect->click();
    ui().lstObjType->setCurrentRow(kBothObjectTypes);
    ui().lstObjType->click();
}

QString WindowHarness::outputText() {
    return platform::TextPane(ui().txOut).text();
}

QStringList WindowHarness::gridRow(int row) {
    const runner::RowSetModel& model = window.resultView().model();
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column) {
        texts << model.data(model.index(row, column)).toString();
    }
    return texts;
}

}  // namespace tabrix::test
