#pragma once

#include <QObject>

#include "browser/catalog.h"
#include "browser/identifiers.h"
#include "db/dbms.h"
#include "window/windowparts.h"

namespace tabrix::db {
struct DbError;
}
namespace tabrix::platform {
class ClickList;
}

namespace tabrix::browser {

// The table and view list with its object-type filter, and the field list of the current
// table, mirrored into the chosen-column list.
class SchemaBrowser : public QObject {
    Q_OBJECT

public:
    SchemaBrowser(window::WindowState& state, Ui::frmMain& ui, window::WindowServices& services,
                  QObject* parent = nullptr);

    void BuildTableList();
    // Refresh: the table list as the database has it now, and the current table's fields.
    void cdRefreshTables_Click();
    // The window works on another database: the tables, the fields, the table name and the
    // chosen columns of the last one go.
    void forgetDatabase();
    void lstObjType_Click();
    void lsTable_Click();
    void lsTable_DblClick();
    void chSelAllTable_Click();

    void cdListFields_Click();
    void lsField_Click();
    void lsField_DblClick();
    void chSelAllField_Click();

    // Selects every entry, making each current in turn; each step counts as a click.
    void CheckAll(platform::ClickList* LsControl);

    // Why the current table's columns could not be read when it was last listed; "" when they
    // were.
    QString columnsFailure() const;

    // How the connected database quotes names, and which DBMS it is.
    IdentifierStyle identifierStyle() const;
    db::Dbms dbms() const;
    // The current table's name as the list shows it, and as statements write it.
    QString currentTableName() const;
    QString currentTableSql() const;
    // The entry of the table list at that row: its name as listed, its type code, and
    // whether the name carries its schema; and that name as statements write it.
    CatalogEntry tableEntry(int row) const;
    QString tableSql(int row) const;
    // A table named in the Table box as statements write it: as its list entry writes it
    // when it names the current table (which may be one of another schema), else quoted
    // where it needs to be.
    QString tableSql(const QString& table) const;

private:
    void fillTableList();
    void reportCatalogueFailure(const db::DbError& error);

    window::WindowState& state_;
    Ui::frmMain& ui_;
    window::WindowServices& services_;
    // The catalogue failure last reported in a box, with the connection it came from.
    QString reportedFailure_;
    // The table whose columns could not be read when listed last, and why.
    QString unreadableTable_;
    QString columnsFailure_;
};

}  // namespace tabrix::browser
