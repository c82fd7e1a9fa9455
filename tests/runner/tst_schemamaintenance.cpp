/*
 * Checks the schema commands of the main window against a SQLite file that init rebuilds for each
 * test: dropping tables and views, emptying tables, dropping columns, adding a column through a
 * modal dialog, and showing a table's or view's definition in the grid. Questions and dialogs go
 * through the harness's scripted prompts: a test queues an answer or a dialog script before it
 * clicks a command button, then reads the recorded calls. Outcomes are checked in the status
 * panels, in the text the commands write to the output pane, and in the database itself, read
 * through the fixture independently of the window.
 */
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/textpane.h"
#include "runner/resultview.h"
#include "shell/statuspanels.h"
#include "support/sqlitefixture.h"
#include "support/testenvironment.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using Kind = test::ScriptedPrompts::Kind;
using platform::MessageAnswer;

namespace {

// Index of the SSTab1 page where a definition is expected to appear.
constexpr int kDataViewTab = 2;

// What the user does in the add-column dialog: type a name and a type ("" keeps what the
// dialog shows) and press Enter, or press Escape.
test::ScriptedPrompts::DialogScript fillDialog(const QString& name, const QString& type,
                                               bool confirm) {
    // The script runs later, when the dialog is shown, so it captures its arguments by value. It
    // finds the name field and type box by object name, leaves the shown value in place for an
    // empty argument, and ends with Return, taken by the default OK button, or Escape.
    return [=](QDialog& dialog) {
        auto* txValue = dialog.findChild<QLineEdit*>(QStringLiteral("txValue"));
        auto* cbType = dialog.findChild<QComboBox*>(QStringLiteral("cbType"));
        if (!name.isEmpty()) {
            txValue->setText(name);
        }
        if (!type.isEmpty()) {
            cbType->setCurrentText(type);
        }
        QTest::keyClick(txValue, confirm ? Qt::Key_Return : Qt::Key_Escape);
    };
}

}  // namespace

// Dropping tables, views and columns, emptying tables, adding a column and showing an
// object's definition, on SQLite files made for each test.
class TestSchemaMaintenance : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SqliteFixture> fixture_;

    // Connected, with tables and views listed.
    std::unique_ptr<test::WindowHarness> connected() {
        // Views are listed along with the tables, so drop and empty can be given a mix of both.
        auto harness = test::WindowHarness::loadedOn(fixture_->connectionString());
        harness->listTablesAndViews();
        return harness;
    }
    // The whole database as text, compared before and after a cancelled or refused command to
    // prove that nothing changed.
    QString dump() const { return fixture_->run(QStringLiteral(".dump")); }
    // Trimmed so that results compare without the trailing line break of the fixture's output.
    QString query(const QString& sql) const { return fixture_->run(sql).trimmed(); }
    // Panel 3 carries the statement count or the result; panel 1 names the object worked on last.
    static QString status(test::WindowHarness& harness, int panel = 3) {
        return harness.window.statusPanels().panelText(panel);
    }
    // Error boxes are told apart from confirmations by their Ok-only buttons, since a confirmation
    // offers Ok and Cancel. Each must have the exclamation icon and a numeric title, and its text
    // must contain text; an empty text matches any.
    static void verifyErrorBoxes(test::WindowHarness& harness, int count, const QString& text) {
        QList<test::ScriptedPrompts::Call> errors;
        for (const auto& call : harness.prompts.callsOf(Kind::Message)) {
            if (call.buttons == platform::MessageButtons::Ok) {
                errors << call;
            }
        }
        QCOMPARE(errors.size(), count);
        for (const auto& error : errors) {
            QCOMPARE(error.icon, platform::MessageIcon::Exclamation);
            bool numeric = false;
            error.title.toLongLong(&numeric);
            QVERIFY2(numeric, qPrintable(error.title));
            QVERIFY2(error.text.contains(text), qPrintable(error.text));
        }
    }

private slots:
    // Cust_Phone is indexed, so SQLite refuses to drop it. Order Lines has a blank in its name, a
    // column reference to Cust and a column name with double quotes. The view It's has an
    // apostrophe, and BigCust is the view that sits on Cust.
    void init() {
        fixture_ = std::make_unique<test::SqliteFixture>(QStringLiteral(
            "create table Cust (Cust_Id integer primary key,"
            " Cust_Name varchar(20) not null default 'n/a', Cust_City varchar(20),"
            " Cust_Phone text, Cust_Since date, Cust_Note text);"
            "create index CustPhone on Cust (Cust_Phone);"
            "insert into Cust values (1, 'Ann', 'Leeds', '1', '2020-01-02', NULL),"
            " (2, 'Bo', 'York', '2', NULL, 'x');"
            "create table Log (n integer);"
            "insert into Log values (1), (2);"
            "create table \"Order Lines\" (Line integer references Cust (Cust_Id),"
            " \"Qty x\" integer, \"say \"\"hi\"\"\" text);"
            "insert into \"Order Lines\" values (1, 5, 'a');"
            "create view BigCust as select Cust_Id, Cust_Name from Cust where Cust_Id > 1;"
            "create view \"It's\" as select 1 as one;"));
        // Stops the test at once if the fixture's script did not build the database.
        QVERIFY(fixture_->isValid());
    }

    void cancellingAConfirmationChangesNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("title");
        QTest::addColumn<platform::MessageIcon>("icon");
        QTest::addColumn<QString>("named");  // what the question names, before the database
        // The question texts are checked character for character.
        QTest::newRow("drop objects")
            << "CdDropObject"
            << "Are You Sure To Remove The selected  Table(s) Permenantly"
            << "Dropping Table/Views Are You Sure !!!!" << platform::MessageIcon::Critical
            << "table Cust\r\ntable Log";
        // The empty-table question has no title of its own and no icon.
        QTest::newRow("empty tables")
            << "cdEmptyTable"
            << "Are You Sure To Empty The selected  Table(s) \r\nDeleting all records .."
            << "Tabrix" << platform::MessageIcon::None << "table Cust\r\ntable Log";
        // Dropping columns names the column and then its table on the next line.
        QTest::newRow("drop columns")
            << "cdDropCol"
            << "Are You Sure To Remove The selected  Field(s) Permenantly"
            << "Dropping Columns Are You Sure !!!!" << platform::MessageIcon::Critical
            << "column Cust_City\r\nof table Cust";
    }
    // Cancelling a confirmation is expected to be the only prompt, and to leave the database, the
    // output pane and the table list as they were.
    void cancellingAConfirmationChangesNothing() {
        QFETCH(QString, button);
        QFETCH(QString, question);
        QFETCH(QString, title);
        QFETCH(platform::MessageIcon, icon);
        QFETCH(QString, named);
        auto harness = connected();
        // Both tables and a field are selected, so each of the three buttons has something to act
        // on. The question names Cust before Log, the list's order and not the order of selection.
        harness->selectTables({"Log", "Cust"});
        harness->selectFields({"Cust_City"});
        const QString before = dump();
        // Prompts recorded while connecting are dropped, so the single expected call is the
        // confirmation.
        harness->prompts.clearCalls();
        // The queued answer is consumed by the confirmation.
        harness->prompts.answerMessage(MessageAnswer::Cancel);
        harness->window.findChild<QPushButton*>(button)->click();

        const auto calls = harness->prompts.calls();
        QCOMPARE(calls.size(), 1);
        // The question, a blank line, the named objects, then "in" and the database file's path.
        QCOMPARE(calls.first().text, question + QStringLiteral("\r\n\r\n") + named +
                                         QStringLiteral("\r\nin ") + fixture_->path());
        QCOMPARE(calls.first().title, title);
        QCOMPARE(calls.first().icon, icon);
        QCOMPARE(calls.first().buttons, platform::MessageButtons::OkCancel);
        QCOMPARE(dump(), before);
        QCOMPARE(harness->outputText(), QString());
        QCOMPARE(harness->tableNames(),
                 (QStringList{"BigCust", "Cust", "It's", "Log", "Order Lines"}));
    }

    // The progress panel names the last object dropped in list order: BigCust sorts before Log,
    // and It's before Order Lines.
    void dropsTablesAndViewsTogether_data() {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<QString>("progress");
        QTest::newRow("a table and a view")
            << QStringList{"Log", "BigCust"} << QStringList{"Cust", "It's", "Order Lines"}
            << "Removing Table/View  Log";
        QTest::newRow("names with a blank and a quote")
            << QStringList{"It's", "Order Lines"} << QStringList{"BigCust", "Cust", "Log"}
            << "Removing Table/View  Order Lines";
    }
    // One confirmation drops every selected table and view; panel 3 counts the statements, with
    // the spelling the command uses.
    void dropsTablesAndViewsTogether() {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, remaining);
        QFETCH(QString, progress);
        auto harness = connected();
        harness->selectTables(selected);
        harness->prompts.answerMessage(MessageAnswer::Ok);
        harness->ui().CdDropObject->click();

        QCOMPARE(status(*harness), QStringLiteral("2 Statements Succssfull"));
        QCOMPARE(status(*harness, 1), progress);
        QCOMPARE(harness->tableNames(), remaining);
        // sqlite_master, sorted case-insensitively like the list, must hold exactly the remaining
        // names.
        QCOMPARE(query(QStringLiteral("select group_concat(name, '|') from (select name from "
                                      "sqlite_master where type in ('table', 'view') order by "
                                      "name collate nocase);")),
                 remaining.join(QLatin1Char('|')));
        // Only the confirmation was shown; a successful drop writes nothing to the output pane.
        QCOMPARE(harness->prompts.calls().size(), 1);
        QCOMPARE(harness->outputText(), QString());
    }

    // Log is dropped behind the window's back, so dropping it fails. Cust comes first in list
    // order and is dropped, which gives a count of 1 and one error box naming Log.
    void stopsDroppingAtTheFirstFailure() {
        auto harness = connected();
        harness->selectTables({"Cust", "Log"});
        fixture_->run(QStringLiteral("drop table Log;"));
        harness->prompts.answerMessage(MessageAnswer::Ok);
        harness->ui().CdDropObject->click();

        verifyErrorBoxes(*harness, 1, QStringLiteral("Log"));
        QCOMPARE(status(*harness), QStringLiteral("1 Statements Succssfull"));
        // Cust is really gone from the database.
        QCOMPARE(query(QStringLiteral("select count(*) from sqlite_master where name = 'Cust';")),
                 QStringLiteral("0"));
        // The list is not built again: it still shows what the command set out to drop.
        QVERIFY(harness->tableNames().contains(QStringLiteral("Log")));
    }

    // Each table is emptied with its own delete statement, written to the output pane after a "**"
    // separator line in list order, Log then Order Lines, with quoted names. Cust is left with its
    // 2 rows.
    void emptiesTheSelectedTables() {
        auto harness = connected();
        harness->selectTables({"Order Lines", "Log"});
        harness->prompts.answerMessage(MessageAnswer::Ok);
        harness->ui().cdEmptyTable->click();

        QCOMPARE(harness->outputText(),
                 QStringLiteral("**\r\ndelete from \"Log\"**\r\ndelete from \"Order Lines\""));
        QCOMPARE(query(QStringLiteral("select (select count(*) from Log) || ' ' ||"
                                      " (select count(*) from \"Order Lines\") || ' ' ||"
                                      " (select count(*) from Cust);")),
                 QStringLiteral("0 0 2"));
        // The progress panel names the last table emptied.
        QCOMPARE(status(*harness, 1), QStringLiteral("Deleting Table Records Order Lines"));
        QCOMPARE(harness->prompts.calls().size(), 1);
        // After emptying, the window state is expected to hold no main connection.
        QVERIFY(!harness->state().cnMain);
    }

    // The first table that refuses to be emptied ends the command; those before it stay empty.
    void reportsAFailingEmptyAndStops() {
        // The trigger makes every delete from Log fail with the given message.
        fixture_->run(
            QStringLiteral("create trigger KeepLog before delete on Log"
                           " begin select raise(abort, 'Log keeps its rows'); end;"));
        auto harness = connected();
        // In list order Cust is emptied first and Log then fails, so Order Lines is never reached
        // and keeps its row: counts 0, 2 and 1.
        harness->selectTables({"Cust", "Log", "Order Lines"});
        harness->prompts.answerMessage(MessageAnswer::Ok);
        harness->ui().cdEmptyTable->click();

        verifyErrorBoxes(*harness, 1, QStringLiteral("Log keeps its rows"));
        // Only the delete that succeeded is written to the output pane.
        QCOMPARE(harness->outputText(), QStringLiteral("**\r\ndelete from \"Cust\""));
        QCOMPARE(query(QStringLiteral("select (select count(*) from Cust) || ' ' ||"
                                      " (select count(*) from Log) || ' ' ||"
                                      " (select count(*) from \"Order Lines\");")),
                 QStringLiteral("0 2 1"));
        // Panel 1 names the table that stopped the command.
        QCOMPARE(status(*harness, 1), QStringLiteral("Deleting Table Records Log"));
    }

    // A view among the selected tables: emptying it would empty the tables behind it, so
    // nothing is emptied, and no question is asked.
    void leavesEveryTableWhenAViewIsSelected() {
        // No answer is queued, since no question is expected; the only prompt is an Ok-only
        // message that lists the views and the file.
        auto harness = connected();
        harness->selectTables({"Cust", "BigCust", "It's", "Log"});
        const QString before = dump();
        harness->ui().cdEmptyTable->click();
        const auto calls = harness->prompts.calls();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().buttons, platform::MessageButtons::Ok);
        QVERIFY2(calls.first().text.startsWith(QStringLiteral("The views BigCust, It's in ") +
                                               fixture_->path() +
                                               QStringLiteral(" are not tables: Empty Table")),
                 qPrintable(calls.first().text));
        // The dump proves that not even Cust and Log, the selected tables, were emptied.
        QCOMPARE(dump(), before);
        QCOMPARE(harness->outputText(), QString());
    }

    void dropsTheChosenColumns_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("fieldsAfter");
        QTest::addColumn<int>("errors");
        // One ALTER statement per column, each on its own line in the output pane.
        QTest::newRow("three columns, one statement each")
            << "Cust" << QStringList{"Cust_City", "Cust_Since", "Cust_Note"}
            << "\r\n Alter Table Cust Drop Column Cust_City"
               "\r\n Alter Table Cust Drop Column Cust_Since"
               "\r\n Alter Table Cust Drop Column Cust_Note"
            << QStringList{"Cust_Id", "Cust_Name", "Cust_Phone"} << 0;
        // Cust_Phone is indexed, so its drop fails, and Cust_City, dropped before it, is restored
        // as well: all six columns remain and one error box is shown.
        QTest::newRow("all or none: an indexed column stops both")
            << "Cust" << QStringList{"Cust_City", "Cust_Phone"}
            << "\r\n Alter Table Cust Drop Column Cust_City"
               "\r\n Alter Table Cust Drop Column Cust_Phone"
            << QStringList{"Cust_Id",    "Cust_Name",  "Cust_City",
                           "Cust_Phone", "Cust_Since", "Cust_Note"}
            << 1;
        // Names with blanks or quotes are double-quoted, with inner double quotes doubled.
        QTest::newRow("names with blanks and quotes")
            << "Order Lines" << QStringList{"Qty x", "say \"hi\""}
            << "\r\n Alter Table \"Order Lines\" Drop Column \"Qty x\""
               "\r\n Alter Table \"Order Lines\" Drop Column \"say \"\"hi\"\"\""
            << QStringList{"Line"} << 0;
        QTest::newRow("one column")
            << "Cust" << QStringList{"Cust_Since"} << "\r\n Alter Table Cust Drop Column Cust_Since"
            << QStringList{"Cust_Id", "Cust_Name", "Cust_City", "Cust_Phone", "Cust_Note"} << 0;
        // Log's only column cannot be dropped, so the ALTER fails and the field list still shows
        // n.
        QTest::newRow("the last column fails and is still shown")
            << "Log" << QStringList{"n"} << "\r\n Alter Table \"Log\" Drop Column n"
            << QStringList{"n"} << 1;
    }
    // Checks the output pane, the field list, the error boxes, the status line and the table's
    // real columns after one confirmation.
    void dropsTheChosenColumns() {
        QFETCH(QString, table);
        QFETCH(QStringList, chosen);
        QFETCH(QString, output);
        QFETCH(QStringList, fieldsAfter);
        QFETCH(int, errors);
        auto harness = connected();
        // Clicking the table fills the field list the columns are chosen from.
        harness->clickTable(table);
        harness->selectFields(chosen);
        harness->prompts.answerMessage(MessageAnswer::Ok);
        harness->ui().cdDropCol->click();

        QCOMPARE(harness->outputText(), output);
        QCOMPARE(harness->fieldNames(), fieldsAfter);
        verifyErrorBoxes(*harness, errors, QString());
        // The status lists the dropped columns after the table name, or says that none was
        // dropped.
        QCOMPARE(status(*harness), errors > 0 ? QStringLiteral("No column was dropped")
                                              : QStringLiteral("Dropped from ") + table +
                                                    QStringLiteral(": ") +
                                                    chosen.join(QStringLiteral(", ")));
        const QString columns =
            query(QStringLiteral("select group_concat(name, '|') from pragma_table_info(%1);")
                      .arg(QStringLiteral("'") + QString(table).replace("'", "''") + "'"));
        QCOMPARE(columns, fieldsAfter.join(QLatin1Char('|')));
    }

    // Without chosen columns the command only shows an Ok message and asks nothing.
    void asksForColumnsBeforeDroppingNone() {
        auto harness = connected();
        harness->clickTable(QStringLiteral("Cust"));
        const QString before = dump();
        harness->ui().cdDropCol->click();
        const auto calls = harness->prompts.calls();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().buttons, platform::MessageButtons::Ok);
        QVERIFY(calls.first().text.contains(QLatin1String("No columns are chosen")));
        QCOMPARE(dump(), before);
    }

    // The add-column dialog is checked inside the script, while it is open: title, modality,
    // labels, buttons, the name field and the type list.
    void showsTheAddColumnDialog() {
        auto harness = connected();
        harness->clickTable(QStringLiteral("Cust"));
        harness->selectFields({"Cust_Name"});
        bool looked = false;
        // looked records that the script really ran, since a script that never runs would check
        // nothing.
        harness->prompts.answerDialog([&](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(),
                     QStringLiteral("Add a column to the table Cust in ") + fixture_->path());
            QVERIFY(dialog.isModal());
            QVERIFY(dialog.findChild<QGroupBox*>(QStringLiteral("frdialog")));
            QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                     QStringLiteral("Name"));
            QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                     QStringLiteral("Data "));
            auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cdOKButton"));
            QCOMPARE(ok->text(), QStringLiteral("OK"));
            QVERIFY(ok->isDefault());
            QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("cdCancelButton"))->text(),
                     QStringLiteral("Cancel"));
            auto* txValue = dialog.findChild<QLineEdit*>(QStringLiteral("txValue"));
            auto* cbType = dialog.findChild<QComboBox*>(QStringLiteral("cbType"));
            // The name field starts as the table's column prefix, with the caret after its 5
            // characters and nothing selected, so typing "Age" gives "Cust_Age".
            QCOMPARE(txValue->text(), QStringLiteral("Cust_"));
            QCOMPARE(dialog.focusWidget(), txValue);
            QCOMPARE(txValue->cursorPosition(), 5);
            QVERIFY(!txValue->hasSelectedText());
            QStringList types;
            for (int i = 0; i < cbType->count(); ++i) {
                types << cbType->itemText(i);
            }
            // Seven types; index 6, chosen below, is "Integer".
            QCOMPARE(types, (QStringList{"Numeric", "Currency", "DateTime", "String(50)", "Boolean",
                                         "Long Integer", "Integer"}));
            QCOMPARE(cbType->currentText(), QStringLiteral("Numeric"));
            QTest::keyClicks(txValue, QStringLiteral("Age"));
            cbType->setCurrentIndex(6);
            QTest::keyClick(txValue, Qt::Key_Return);
            looked = true;
        });
        harness->ui().cdNewField->click();
        QVERIFY(looked);
        // The column is added with two blanks before the type, then filled with 0 in a separate
        // statement after another separator line.
        QCOMPARE(harness->outputText(),
                 QStringLiteral("**\r\nAlter Table Cust Add Column Cust_Age  Integer\r\n"
                                "\r\n**\r\nUpdate Cust set Cust_Age  = 0 "));

        // Cancel, Escape and the close box all give nothing back.
        const QList<test::ScriptedPrompts::DialogScript> cancels = {
            [](QDialog& dialog) {
                // Cancel button, Escape and closing the window are each expected to add nothing.
                dialog.findChild<QPushButton*>(QStringLiteral("cdCancelButton"))->click();
            },
            [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
            [](QDialog& dialog) { dialog.close(); }};
        for (const auto& cancel : cancels) {
            harness->prompts.answerDialog(cancel);
            harness->ui().cdNewField->click();
        }
        // Every queued script was used, so each click did open the dialog.
        QVERIFY(harness->prompts.allAnswered());
        // Only the first, confirmed, use of the dialog wrote an ALTER.
        QCOMPARE(harness->outputText().count(QLatin1String("Alter Table")), 1);
    }

    void addsAColumn_data() {
        QTest::addColumn<QString>("table");
        // Empty keeps the prefix shown in the dialog.
        QTest::addColumn<QString>("name");  // "" keeps the default prefix
        QTest::addColumn<QString>("type");  // "" keeps "Numeric"
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("status");
        // The new column's values in row order as quote() shows them.
        QTest::addColumn<QString>("stored");  // "" when no column is added
        QTest::addColumn<int>("errors");

        // Confirming the bare prefix adds a column named "Cust_", and each of Cust's two rows gets
        // 0.
        QTest::newRow("the default prefix only")
            << "Cust"
            << ""
            << "" << true
            << "**\r\nAlter Table Cust Add Column Cust_  Numeric\r\n"
               "\r\n**\r\nUpdate Cust set Cust_  = 0 "
            << "New Field Added"
            << "0,0" << 0;
        // The click clears the last command's message; a cancel writes none of its own.
        QTest::newRow("cancelled") << "Cust"
                                   << "Cust_Age"
                                   << "" << false << ""
                                   << ""
                                   << "" << 0;
        // Numeric rows are filled with 0; the statement ends with a blank after the 0.
        QTest::newRow("Numeric") << "Cust"
                                 << "Cust_Score"
                                 << "Numeric" << true
                                 << "**\r\nAlter Table Cust Add Column Cust_Score  Numeric\r\n"
                                    "\r\n**\r\nUpdate Cust set Cust_Score  = 0 "
                                 << "New Field Added"
                                 << "0,0" << 0;
        // The String(50) choice becomes varchar(50) and the rows are filled with a single blank in
        // quotes.
        QTest::newRow("String(50)")
            << "Cust"
            << "Cust_Nick"
            << "String(50)" << true
            << "**\r\nAlter Table Cust Add Column Cust_Nick  varchar(50)\r\n"
               "\r\n**\r\nUpdate Cust set Cust_Nick  = ' '"
            << "New Field Added"
            << "' ',' '" << 0;
        // DateTime gets no update statement, so every row keeps NULL and the status says so.
        QTest::newRow("DateTime stays NULL")
            << "Cust"
            << "Cust_Seen"
            << "DateTime" << true << "**\r\nAlter Table Cust Add Column Cust_Seen  DateTime\r\n"
            << "New Field Added, NULL in every row"
            << "NULL,NULL" << 0;
        // Boolean is treated like DateTime: no fill, NULL in every row.
        QTest::newRow("Boolean stays NULL")
            << "Cust"
            << "Cust_Vip"
            << "Boolean" << true << "**\r\nAlter Table Cust Add Column Cust_Vip  Boolean\r\n"
            << "New Field Added, NULL in every row"
            << "NULL,NULL" << 0;
        // The table and column names are double-quoted with inner quotes doubled, while "Long
        // Integer" is written as chosen.
        QTest::newRow("names with a blank and quotes")
            << "Order Lines"
            << "Note \"x\""
            << "Long Integer" << true
            << "**\r\nAlter Table \"Order Lines\" Add Column \"Note \"\"x\"\"\"  Long Integer\r\n"
               "\r\n**\r\nUpdate \"Order Lines\" set \"Note \"\"x\"\"\"  = 0 "
            << "New Field Added"
            << "0" << 0;
        // A name the table already has makes the ALTER fail: no update follows, the status says
        // "Failed" and one error box is shown.
        QTest::newRow("a name the table has")
            << "Cust"
            << "Cust_City"
            << "" << true << "**\r\nAlter Table Cust Add Column Cust_City  Numeric\r\n"
            << "Failed"
            << "" << 1;
    }
    // Each row opens the dialog on a table with its second field selected, runs the row's dialog
    // script and checks output, status, error boxes, the field list and the stored values.
    void addsAColumn() {
        QFETCH(QString, table);
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(bool, confirm);
        QFETCH(QString, output);
        QFETCH(QString, status);
        QFETCH(QString, stored);
        QFETCH(int, errors);
        auto harness = connected();
        harness->clickTable(table);
        // Index 1 is the second field of the clicked table, Cust_Name for Cust or "Qty x" for
        // Order Lines.
        harness->selectFields({harness->fieldNames().at(1)});
        // Made behind the window's back: the field list shows it only when listed again.
        const QString tableLiteral = QStringLiteral("'") + QString(table).replace("'", "''") + "'";
        // Outside is added behind the window's back; the data rows expect it in the field list
        // after a success or a cancel, and not after a failed add.
        fixture_->run(QStringLiteral("alter table \"%1\" add column Outside;").arg(table));
        harness->prompts.answerDialog(fillDialog(name, type, confirm));
        // A status written beforehand, so the cancelled row can show that the click clears it.
        harness->window.ShowStatus(QStringLiteral("before"));
        harness->ui().cdNewField->click();

        QCOMPARE(harness->outputText(), output);
        QCOMPARE(this->status(*harness), status);
        verifyErrorBoxes(*harness, errors, QString());
        QCOMPARE(harness->fieldNames().contains(QStringLiteral("Outside")), errors == 0);
        if (!stored.isEmpty()) {
            // An empty name means the dialog's prefix "Cust_" became the column name.
            const QString column = name.isEmpty() ? QStringLiteral("Cust_") : name;
            // quote() shows NULL as NULL and strings in quotes, so a blank, a 0 and a NULL stay
            // distinguishable.
            QCOMPARE(query(QStringLiteral("select group_concat(quote(\"%1\"), ',') from \"%2\";")
                               .arg(QString(column).replace("\"", "\"\""), table)),
                     stored);
        }
        // The table still has columns after every outcome.
        QVERIFY(
            !query(QStringLiteral("select count(*) from pragma_table_info(%1);").arg(tableLiteral))
                 .isEmpty());
    }

    void showsTheDefinitionOfATableOrView_data() {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QList<QStringList>>("rows");
        // Size comes from a declared length such as varchar(20), and is NULL otherwise; a default
        // keeps its quotes, and the key column names a primary key or a reference.
        QTest::newRow("table") << "Cust"
                               << QList<QStringList>{
                                      {"Name", "Type", "Size", "Nullable", "Default", "Key"},
                                      {"Cust_Id", "INTEGER", "NULL", "Yes", "NULL", "Primary key"},
                                      {"Cust_Name", "varchar(20)", "20", "No", "'n/a'", ""},
                                      {"Cust_City", "varchar(20)", "20", "Yes", "NULL", ""},
                                      {"Cust_Phone", "TEXT", "NULL", "Yes", "NULL", ""},
                                      {"Cust_Since", "date", "NULL", "Yes", "NULL", ""},
                                      {"Cust_Note", "TEXT", "NULL", "Yes", "NULL", ""}};
        // A column reference shows as "References" followed by the table and column.
        QTest::newRow("table with a blank and a reference")
            << "Order Lines"
            << QList<QStringList>{
                   {"Name", "Type", "Size", "Nullable", "Default", "Key"},
                   {"Line", "INTEGER", "NULL", "Yes", "NULL", "References Cust (Cust_Id)"},
                   {"Qty x", "INTEGER", "NULL", "Yes", "NULL", ""},
                   {"say \"hi\"", "TEXT", "NULL", "Yes", "NULL", ""}};
        // A view's text a line a row, one written on one line broken before its clauses.
        QTest::newRow("view") << "BigCust"
                              << QList<QStringList>{{"Text"},
                                                    {"CREATE VIEW BigCust as"},
                                                    {"select Cust_Id, Cust_Name"},
                                                    {"from Cust"},
                                                    {"where Cust_Id > 1"}};
        // A quoted view name keeps its quotes in the shown text.
        QTest::newRow("view with a quote")
            << "It's"
            << QList<QStringList>{{"Text"}, {"CREATE VIEW \"It's\" as"}, {"select 1 as one"}};
    }
    // The definition is expected in the Data View grid without any prompt: the header must equal
    // the first expected row, and each grid row the rows after it.
    void showsTheDefinitionOfATableOrView() {
        QFETCH(QString, object);
        QFETCH(QList<QStringList>, rows);
        auto harness = connected();
        harness->clickTable(object);
        harness->ui().cdObjDefn->click();

        QVERIFY(harness->prompts.calls().isEmpty());
        QCOMPARE(harness->ui().SSTab1->currentIndex(), kDataViewTab);
        const runner::RowSetModel& model = harness->window.resultView().model();
        QStringList header;
        for (int column = 0; column < model.columnCount(); ++column) {
            header << model.headerData(column, Qt::Horizontal).toString();
        }
        QCOMPARE(header, rows.first());
        // One fewer model row than expected rows, because the first expected row is the header.
        QCOMPARE(model.rowCount(), rows.size() - 1);
        for (int row = 1; row < rows.size(); ++row) {
            QCOMPARE(harness->gridRow(row - 1), rows.at(row));
        }
    }

    // On an Access database, Defn. is expected to do nothing: no prompt, no page change, no grid
    // statement and an empty grid.
    void showsNoDefinitionOnAccess() {
        // accessFixture gives an empty path when the sample file is absent, and the test is
        // skipped then.
        const QString nwind = test::accessFixture(QStringLiteral("nwind.mdb"));
        if (nwind.isEmpty()) {
            QSKIP("the Access sample files (../shared/fixtures) are absent");
        }
        auto harness = test::WindowHarness::loadedOn(
            QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};DBQ=") + nwind);
        harness->ui().CdDisConnect->click();
        // giDbKind is expected to be 0 on this connection.
        QCOMPARE(harness->state().giDbKind, 0);
        harness->clickTable(QStringLiteral("Order Details"));
        const int tab = harness->ui().SSTab1->currentIndex();
        harness->ui().cdObjDefn->click();
        QVERIFY(harness->prompts.calls().isEmpty());
        QCOMPARE(harness->ui().SSTab1->currentIndex(), tab);
        QCOMPARE(harness->state().sGridQuery, QString());
        QCOMPARE(harness->window.resultView().model().rowCount(), 0);
    }
};

// Registers the class with the suite's test registry so the runner includes it.
TABRIX_TEST_CLASS(TestSchemaMaintenance)
#include "tst_schemamaintenance.moc"
