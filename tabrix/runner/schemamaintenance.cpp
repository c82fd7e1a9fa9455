/*
 * Runs the schema commands of the main window's table list: dropping objects, emptying tables,
 * dropping and adding columns, showing a definition, and copying tables into a SQLite file.
 * Commands over several tables walk the selected rows of lsTable through walkTables, which makes
 * each row current before visiting it so that browser_ calls see that table. Each command first
 * passes its refusals (views, read-only) and confirmation, then opens the connection through
 * services_, runs SQL through services_.runStatement or runner_, echoes it to txOut and reports in
 * the status bar. Errors go through showError, which adds nothing when toldAsStop already handled
 * them.
 */
#include "runner/schemamaintenance.h"

#include <QFileInfo>
#include <QListWidget>

#include "browser/schemabrowser.h"
#include "db/connectionstring.h"
#include "db/transaction.h"
#include "platform/clicklist.h"
#include "platform/prompts.h"
#include "platform/textpane.h"
#include "runner/copysql.h"
#include "runner/copytarget.h"
#include "runner/filllist.h"
#include "runner/frmdialog.h"
#include "runner/statementrunner.h"
#include "runner/writeguard.h"
#include "ui_frmdialog.h"
#include "ui_frmmain.h"
#include "window/windowservices.h"
#include "window/windowstate.h"

namespace tabrix::runner {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kCopyTitle = QStringLiteral("Copy Tables");
const QString kNoColumnsChosen =
    QStringLiteral("No columns are chosen: select the columns to drop in the field list.");
const QString kNoTableChosen =
    QStringLiteral("No table is chosen: click the table to add the column to.");

QStringList textsOf(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        texts << list->item(row)->text();
    }
    return texts;
}

}  // namespace

SchemaMaintenance::SchemaMaintenance(window::WindowState& state, Ui::frmMain& ui,
                                     window::WindowServices& services, StatementRunner& runner,
                                     browser::SchemaBrowser& browser, QObject* parent)
    : QObject(parent),
      state_(state),
      ui_(ui),
      services_(services),
      runner_(runner),
      browser_(browser) {}

// Visits selected rows from first on, making each current with NoUpdate so the selection survives
// the walk; a visit returning false ends it. The list is clicked once afterwards when first lies
// inside the list.
void SchemaMaintenance::walkTables(int first, const std::function<bool(int row)>& visit) {
    platform::ClickList* list = ui_.lsTable;
    for (int row = first; row < list->count(); ++row) {
        list->setCurrentRow(row, QItemSelectionModel::NoUpdate);
        if (list->item(row)->isSelected() && !visit(row)) {
            break;
        }
    }
    if (first < list->count()) {
        list->click();
    }
}

Dbms SchemaMaintenance::dbms() const {
    return browser_.dbms();
}

// With onlyViews false each selected object is listed as its kind from objectKind, a space and its
// name; with onlyViews true only the names of selected views are listed.
QStringList SchemaMaintenance::selectedObjects(bool onlyViews) const {
    const Dbms kind = dbms();
    QStringList objects;
    for (int row = 0; row < ui_.lsTable->count(); ++row) {
        if (!ui_.lsTable->item(row)->isSelected()) {
            continue;
        }
        const browser::CatalogEntry entry = browser_.tableEntry(row);
        if (!onlyViews) {
            objects << objectKind(entry, kind) + QLatin1Char(' ') + entry.name;
        } else if (entry.type == browser::kTypeView) {
            objects << entry.name;
        }
    }
    return objects;
}

bool SchemaMaintenance::refusedOnViews(const QStringList& views, const QString& command,
                                       const QString& whatItDoes) {
    // No views means no refusal; otherwise the user is told and true stops the command.
    if (views.isEmpty()) {
        return false;
    }
    services_.prompts().message(notATableMessage(views, state_.databaseName, command, whatItDoes),
                                command, platform::MessageIcon::Exclamation);
    return true;
}

bool SchemaMaintenance::refusedAsReadOnly(const QString& command) {
    if (!state_.readOnly) {
        return false;
    }
    services_.prompts().message(readOnlyCommandMessage(state_.databaseName, command), command,
                                platform::MessageIcon::Exclamation);
    return true;
}

bool SchemaMaintenance::confirmed(const QString& text, const QString& title, bool critical) {
    // Only Ok confirms; critical only picks the icon.
    return services_.prompts().message(
               text, title,
               critical ? platform::MessageIcon::Critical : platform::MessageIcon::None,
               platform::MessageButtons::OkCancel) == platform::MessageAnswer::Ok;
}

void SchemaMaintenance::showError(const db::DbError& error, const QString& before) {
    if (window::toldAsStop(services_, error)) {
        return;
    }
    // The error number serves as the message title; before is put in front of the error text.
    services_.prompts().message(before + error.message, QString::number(error.number()),
                                platform::MessageIcon::Exclamation);
}

void SchemaMaintenance::appendToOutput(const QString& text) {
    platform::TextPane(ui_.txOut).append(text);
}

QStringList SchemaMaintenance::chosenColumnsSql() const {
    QStringList chosen = textsOf(ui_.lsSelFlds);
    // Blank entries of lsSelFlds are dropped before the names are turned into SQL column entries.
    chosen.removeAll(QString());
    return browser::sqlColumnEntries(chosen, textsOf(ui_.lsField), browser_.identifierStyle());
}

void SchemaMaintenance::CdDropObject_Click() {
    // The read-only refusal comes before the question, so nobody confirms a drop that cannot run.
    if (refusedAsReadOnly(QStringLiteral("Drop Objects")) ||
        !confirmed(
            confirmationText(kDropObjectsQuestion, selectedObjects(false), state_.databaseName),
            kDropObjectsTitle, true)) {
        return;
    }
    // An empty table list is rebuilt instead of walked.
    if (ui_.lsTable->count() == 0) {
        browser_.BuildTableList();
        return;
    }
    if (!services_.openDBConnection()) {
        return;
    }
    const Dbms kind = dbms();
    const browser::IdentifierStyle names = browser_.identifierStyle();
    int dropped = 0;
    db::DbError failure;
    // Each selected object is dropped in turn; the first failure ends the walk and is kept for
    // showError.
    walkTables(0, [&](int row) {
        const browser::CatalogEntry entry = browser_.tableEntry(row);
        services_.ShowProgress(QStringLiteral("Removing Table/View  ") + entry.name);
        const db::Result result =
            services_.runStatement(*state_.cnMain, dropObjectStatement(entry, kind, names));
        if (!result.ok()) {
            failure = result.error;
            return false;
        }
        ++dropped;
        return true;
    });
    // The table list is rebuilt only when every drop succeeded; the status counts the objects
    // dropped before any failure.
    if (failure.isError()) {
        showError(failure);
    } else {
        browser_.BuildTableList();
    }
    services_.ShowStatus(droppedStatus(dropped));
}

void SchemaMaintenance::cdEmptyTable_Click() {
    // On a view, deleting its rows would delete them from the tables behind it.
    if (refusedOnViews(selectedObjects(true), QStringLiteral("Empty Table"),
                       QStringLiteral("empties tables only")) ||
        refusedAsReadOnly(QStringLiteral("Empty Table")) ||
        !confirmed(
            confirmationText(kEmptyTablesQuestion, selectedObjects(false), state_.databaseName),
            QString(), false)) {
        return;
    }
    if (ui_.lsTable->count() == 0) {
        browser_.BuildTableList();
        return;
    }
    if (!services_.openDBConnection()) {
        return;
    }
    const browser::IdentifierStyle names = browser_.identifierStyle();
    db::DbError failure;
    walkTables(0, [&](int row) {
        const browser::CatalogEntry entry = browser_.tableEntry(row);
        services_.ShowProgress(QStringLiteral("Deleting Table Records ") + entry.name);
        const QString statement = emptyTableStatement(entry, names);
        const db::Result result = services_.runStatement(*state_.cnMain, statement);
        if (!result.ok()) {
            failure = result.error;
            return false;
        }
        // A statement is echoed only after it succeeded, so the output lists what was emptied.
        appendToOutput(QStringLiteral("**") + kCrLf + statement);
        return true;
    });
    if (failure.isError()) {
        showError(failure);
        return;
    }
    // Emptying leaves nothing to show, so the connection is let go.
    state_.cnMain.reset();
}

// Runs the statements one by one inside one transaction; the first failure shows its error and
// returns false without committing.
bool SchemaMaintenance::runInOneTransaction(const QStringList& statements, QStringList* sent) {
    if (!services_.openDBConnection()) {
        return false;
    }
    const db::Connection& connection = *state_.cnMain;
    db::Transaction transaction(connection);
    if (transaction.error().isError()) {
        showError(transaction.error());
        return false;
    }
    for (const QString& statement : statements) {
        *sent << statement;
        const db::Result result = services_.runStatement(connection, statement);
        if (!result.ok()) {
            showError(result.error);
            return false;
        }
    }
    if (!transaction.commit()) {
        showError(transaction.error());
        return false;
    }
    return true;
}

void SchemaMaintenance::cdDropCol_Click() {
    // This call only tests that some column is chosen; the statements are built from a second call
    // below.
    if (chosenColumnsSql().isEmpty()) {
        services_.prompts().message(kNoColumnsChosen, QString(),
                                    platform::MessageIcon::Exclamation);
        return;
    }
    const int row = ui_.lsTable->currentRow();
    const browser::CatalogEntry current = browser_.tableEntry(row);
    if (refusedOnViews(
            current.type == browser::kTypeView ? QStringList{current.name} : QStringList(),
            QStringLiteral("Drop Cols"), QStringLiteral("drops the columns of tables only")) ||
        refusedAsReadOnly(QStringLiteral("Drop Cols"))) {
        return;
    }
    QStringList columns = textsOf(ui_.lsSelFlds);
    columns.removeAll(QString());
    // Example: chosen columns id and name give "columns id, name", a single id gives "column id",
    // followed by "of", the object's kind and its name.
    const QString question = confirmationText(
        kDropColumnsQuestion,
        {(columns.size() == 1 ? QStringLiteral("column ") : QStringLiteral("columns ")) +
             columns.join(QStringLiteral(", ")),
         QStringLiteral("of ") + objectKind(current, dbms()) + QLatin1Char(' ') + current.name},
        state_.databaseName);
    if (!confirmed(question, kDropColumnsTitle, true)) {
        return;
    }
    if (!services_.openDBConnection()) {
        return;
    }
    const QStringList statements =
        dropColumnStatements(browser_.currentTableSql(), chosenColumnsSql(), dbms());
    QStringList sent;
    bool dropped = false;
    // A single statement runs as an ordinary query; several go through runInOneTransaction so that
    // a failure part way commits none of them.
    if (statements.size() == 1) {
        dropped = runner_.RunAQuery(statements.first());
        sent = statements;
    } else {
        dropped = runInOneTransaction(statements, &sent);
    }
    // The sent statements are echoed whether or not the drop succeeded.
    for (const QString& statement : sent) {
        appendToOutput(kCrLf + statement);
    }
    // The name is taken before the field list is rebuilt.
    const QString table = browser_.currentTableName();
    browser_.cdListFields_Click();
    // Said last, so that it is what the status bar shows once the fields are listed again.
    services_.ShowStatus(dropped ? QStringLiteral("Dropped from ") + table + QStringLiteral(": ") +
                                       textsOf(ui_.lsSelFlds).join(QStringLiteral(", "))
                                 : QStringLiteral("No column was dropped"));
}

void SchemaMaintenance::cdNewField_Click() {
    // Without a current table there is nothing to add a column to.
    if (ui_.lsTable->currentRow() < 0) {
        services_.prompts().message(kNoTableChosen, QString(), platform::MessageIcon::Exclamation);
        return;
    }
    const browser::CatalogEntry current = browser_.tableEntry(ui_.lsTable->currentRow());
    if (refusedOnViews(
            current.type == browser::kTypeView ? QStringList{current.name} : QStringList(),
            QStringLiteral("Add a field"), QStringLiteral("adds columns to tables only")) ||
        refusedAsReadOnly(QStringLiteral("Add a field"))) {
        return;
    }
    const QListWidgetItem* field = ui_.lsField->currentItem();
    // The dialog is handed gsFieldName and gsFieldType, proposed from the current field and the
    // first type; an empty name after it closes means nothing is added.
    gsFieldName = defaultFieldName(field != nullptr ? field->text() : QString());
    gsFieldType = newColumnTypes().first();
    {
        frmDialog dialog(gsFieldName, gsFieldType);
        // The dialog names the table it adds to, and the database.
        dialog.setWindowTitle(QStringLiteral("Add a column to the table ") + current.name +
                              (state_.databaseName.isEmpty()
                                   ? QString()
                                   : QStringLiteral(" in ") + state_.databaseName));
        // Wide enough for the caption to be read whole: the window manager would cut it.
        constexpr int kCaptionButtons = 140;
        dialog.setMinimumWidth(dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) +
                               kCaptionButtons);
        FillList(dialog.ui().cbType, newColumnTypes());
        services_.prompts().showDialog(dialog);
    }
    if (!gsFieldName.isEmpty() && services_.openDBConnection()) {
        const QString table = browser_.currentTableSql();
        const QString column = browser::sqlName(gsFieldName, browser_.identifierStyle());
        const QString addition = addColumnStatement(table, column, gsFieldType, dbms());
        // The ADD statement is echoed before it runs, so a failing one still shows in the output.
        appendToOutput(QStringLiteral("**") + kCrLf + addition + kCrLf);
        if (!runner_.RunAQuery(addition)) {
            services_.ShowStatus(QStringLiteral("Failed"));
            return;
        }
        services_.ChangeFormColor();
        services_.ShowStatus(QStringLiteral("New Field Added"));
        // When a fill statement exists, it runs after the column is added; its failure leaves the
        // new column in place and only changes the status.
        if (const auto fill = fillColumnStatement(table, column, gsFieldType)) {
            if (!runner_.RunAQuery(*fill)) {
                services_.ShowStatus(QStringLiteral("value Updation failed"));
            }
            appendToOutput(kCrLf + QStringLiteral("**") + kCrLf + *fill);
        } else {
            services_.ShowStatus(QStringLiteral("New Field Added, NULL in every row"));
        }
    }
    // The field list is relisted in every case, also after a cancel or a failure.
    browser_.cdListFields_Click();
}

void SchemaMaintenance::cdObjDefn_Click() {
    const int row = ui_.lsTable->currentRow();
    // Returns without a current table, with a giDbKind of 0, or when the connection does not open.
    if (row < 0 || state_.giDbKind == 0 || !services_.openDBConnection()) {
        return;
    }
    const browser::CatalogEntry entry = browser_.tableEntry(row);
    const QString statement = definitionStatement(entry, browser_.tableSql(row), dbms());
    // An empty statement means there is no definition to ask this kind of database for.
    if (statement.isEmpty()) {
        return;
    }
    // A catalogue gives a view's text whole, in one value: it is shown a line a row, as SQL
    // Server's help procedure gives it. MySQL's SHOW CREATE VIEW is shown as the server tells
    // it, with its other columns.
    const Dbms kind = dbms();
    if (entry.type == browser::kTypeView && kind != Dbms::SqlServer && kind != Dbms::MySql) {
        runner_.RunDefinitionQuery(statement);
    } else {
        runner_.RunAQuery(statement);
    }
}

void SchemaMaintenance::cdCopyTables_Click() {
    platform::FileDialogOptions options;
    options.title = QStringLiteral("Copy the selected tables into a SQLite file");
    options.defaultExtension = QStringLiteral("db");
    options.filters = {QStringLiteral("SQLite files (*.db *.sqlite *.sqlite3)"),
                       QStringLiteral("All files (*)")};
    // The file may not exist yet: naming a new one creates the target.
    options.mayBeNew = true;
    const auto chosen = services_.prompts().openFile(options);
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    const QString& path = *chosen;
    // Only a SQLite target goes on; an Access or other file is refused with a message.
    switch (copyTargetKind(path)) {
        case CopyTargetKind::Access:
            services_.prompts().message(
                QStringLiteral("Access files can be read but not written here, so nothing was "
                               "copied into\r\n") +
                    path + QStringLiteral("\r\nPick a SQLite file, or name a new one."),
                kCopyTitle, platform::MessageIcon::Exclamation);
            return;
        case CopyTargetKind::Other:
            services_.prompts().message(
                path + QStringLiteral("\r\nis no SQLite database, so nothing was copied into it. "
                                      "Pick a SQLite file, or name a new one."),
                kCopyTitle, platform::MessageIcon::Exclamation);
            return;
        case CopyTargetKind::Sqlite:
            break;
    }
    if (!services_.openDBConnection()) {
        return;
    }
    // The connection is opened first so that the source database's file can be compared with the
    // chosen one.
    if (isSameFile(path, db::databaseFileOf(state_.gsConnstring))) {
        services_.prompts().message(
            QStringLiteral("The tables would be copied into the database they come from:\r\n") +
                path + QStringLiteral("\r\nPick another file."),
            kCopyTitle, platform::MessageIcon::Exclamation);
        return;
    }
    copyTablesInto(path);
}

void SchemaMaintenance::copyTablesInto(const QString& path) {
    db::DbError error;
    const auto target = CopyTarget::open(path, &error);
    if (!target) {
        showError(error, path + kCrLf);
        return;
    }
    const QString targetName = QFileInfo(path).fileName();
    // The copy starts at the current table, or the first row when none is current. Example:
    // selected rows 1, 4 and 6 with row 4 current: row 1 is reported as not copied, rows 4 and 6
    // are copied.
    const int first = qMax(0, ui_.lsTable->currentRow());
    QStringList notCopied;
    for (int row = 0; row < first; ++row) {
        if (ui_.lsTable->item(row)->isSelected()) {
            notCopied << browser_.tableEntry(row).name;
        }
    }
    int tables = 0;
    qsizetype rows = 0;
    qsizetype writtenAsNull = 0;
    // A table that fails is told at the end, and the tables after it are still copied; a stop
    // ends the copy.
    QStringList failed;
    QStringList failures;
    bool stopped = false;
    // Returns what walkTables should do next: false ends the walk on a stop, true after any other
    // failure, which is recorded for the summary.
    const auto fail = [&](const QString& table, const QString& step, const db::DbError& why) {
        stopped = db::isStopped(why);
        if (!stopped) {
            failed << table;
            failures << step + QStringLiteral(" the table ") + table +
                            QStringLiteral(" failed:\r\n") + why.message;
        }
        return !stopped;
    };
    walkTables(first, [&](int row) {
        const browser::CatalogEntry entry = browser_.tableEntry(row);
        const db::Result read = services_.runStatement(
            *state_.cnMain, firstRowsStatement(browser_.tableSql(row), state_.giDbKind));
        // A read that succeeded but gave no row set counts as a failure of the reading step.
        if (!read.ok() || !read.hasRows()) {
            return fail(entry.name, QStringLiteral("Reading"),
                        read.ok() ? db::DbError::fromTabrix(QStringLiteral("It gave no rows."))
                                  : read.error);
        }
        switch (target->copy(entry.name, *read.rows, &error, &writtenAsNull)) {
            case CopyTarget::Outcome::Copied:
                ++tables;
                rows += read.rows->rowCount();
                return true;
            // A target table with other columns is told at once and counts neither as copied nor
            // as failed; the walk goes on.
            case CopyTarget::Outcome::OtherColumns:
                services_.prompts().message(
                    QStringLiteral("The table ") + entry.name + QStringLiteral(" of ") +
                        targetName +
                        QStringLiteral(" has other columns than the table copied into it, so it "
                                       "was left as it was."),
                    kCopyTitle, platform::MessageIcon::Exclamation);
                return true;
            case CopyTarget::Outcome::Failed:
                break;
        }
        return fail(entry.name, QStringLiteral("Copying"), error);
    });
    // All failures are shown together in one message, each separated by a blank line.
    if (!failures.isEmpty()) {
        services_.prompts().message(failures.join(kCrLf + kCrLf), kCopyTitle,
                                    platform::MessageIcon::Exclamation);
    }
    const QString status = copiedStatus(tables, rows, path, notCopied, writtenAsNull, failed);
    // After a stop the status starts with the stop text, then still says what was copied before
    // it.
    services_.ShowStatus(stopped ? services_.stoppedStatus() + QStringLiteral(": ") + status
                                 : status);
}

}  // namespace tabrix::runner
