#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

#include "runner/schemasql.h"
#include "window/windowparts.h"

namespace tabrix::db {
struct DbError;
}

namespace tabrix::runner {

class StatementRunner;

// The commands that change or show the schema: drop the selected tables and views, empty
// the selected tables, drop the chosen columns, add a column, show the current object's
// definition, and copy the first rows of the selected tables into a SQLite file.
class SchemaMaintenance : public QObject {
    Q_OBJECT

public:
    SchemaMaintenance(window::WindowState& state, Ui::frmMain& ui, window::WindowServices& services,
                      StatementRunner& runner, browser::SchemaBrowser& browser,
                      QObject* parent = nullptr);

    void CdDropObject_Click();
    void cdEmptyTable_Click();
    void cdDropCol_Click();
    void cdNewField_Click();
    void cdObjDefn_Click();
    void cdCopyTables_Click();

private:
    // Makes the entries of the table list from `first` on current in turn and calls visit
    // for each selected one, until it returns false. The steps count as clicks in the list;
    // the list's handler runs once, for the entry where the walk ends, as the last click
    // leaves things.
    void walkTables(int first, const std::function<bool(int row)>& visit);
    Dbms dbms() const;
    bool confirmed(const QString& text, const QString& title, bool critical);
    // The selected entries of the table list, each as a confirmation names it ("view v
    // odd"); with onlyViews, the names of the selected views alone.
    QStringList selectedObjects(bool onlyViews) const;
    // Tells the user when a command is refused: on views (false when it is not), and on a
    // read-only database.
    bool refusedOnViews(const QStringList& views, const QString& command,
                        const QString& whatItDoes);
    bool refusedAsReadOnly(const QString& command);
    void showError(const db::DbError& error, const QString& before = {});
    // Runs the statements on one connection, all or none of them; false, after the
    // runner's error box, when one fails. sent receives each statement that was sent.
    bool runInOneTransaction(const QStringList& statements, QStringList* sent);
    void appendToOutput(const QString& text);
    QStringList chosenColumnsSql() const;
    void copyTablesInto(const QString& path);

    window::WindowState& state_;
    Ui::frmMain& ui_;
    window::WindowServices& services_;
    StatementRunner& runner_;
    browser::SchemaBrowser& browser_;
    // What the add-column dialog shows when it opens and gives back when it closes.
    QString gsFieldName;
    QString gsFieldType;
};

}  // namespace tabrix::runner
