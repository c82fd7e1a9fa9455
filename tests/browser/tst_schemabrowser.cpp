/*
 * Tests the schema browser's table list, field list and chosen-column list, mostly against one
 * SQLite fixture shared by the class. connected() gives each test a window connected to that
 * fixture. chooseObjectType switches between tables, queries or both, and clickTable and
 * selectFields act as clicks in the lists. The checks read the lists back and look at the window
 * state: sLastList records which list was clicked last, while bSelectingAll and gsSql are also
 * inspected. Tests that change a database either use a fixture of their own or restore the shared
 * one before returning.
 */
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include "browser/schemabrowser.h"
#include "platform/textpane.h"
#include "shell/formcolor.h"
#include "shell/statuspanels.h"
#include "support/sqlitefixture.h"
#include "support/testenvironment.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;

// The table list by object type, the field list of the current table, and the selections.
class TestSchemaBrowser : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SqliteFixture> fixture_;

    // Clicking CdDisConnect on a freshly loaded window connects it. The same click later in
    // keepsTheChosenColumnsWhenTheListsAreRebuilt disconnects.
    std::unique_ptr<test::WindowHarness> connected() {
        auto harness = test::WindowHarness::loadedOn(fixture_->connectionString());
        harness->ui().CdDisConnect->click();
        return harness;
    }

    // Setting the row alone does not rebuild the table list; the click that follows does.
    static void chooseObjectType(test::WindowHarness& harness, int row) {
        harness.ui().lstObjType->setCurrentRow(row);
        harness.ui().lstObjType->click();
    }

private slots:
    void initTestCase() {
        // The names cover a blank inside a name, a reserved word as both table and column, and
        // views. The single Orders row lets views read data.
        fixture_ = std::make_unique<test::SqliteFixture>(QStringLiteral(
            "create table Cust (ID integer, Name varchar(20), City varchar(20), Phone text);"
            "create table Orders (O_No integer primary key autoincrement, Cust_Id integer);"
            "create table \"Order Details\" (Line integer, \"Unit Price\" double);"
            "create table \"select\" (\"from\" integer);"
            "create view \"Big Spenders\" as select * from Cust;"
            "create view active as select * from Orders;"
            "insert into Orders (Cust_Id) values (1);"));
    }

    void listsByObjectType_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("types");
        // Rows 0, 1 and 2 of lstObjType list tables, queries, or both. Each item stores its kind
        // under Qt::UserRole: 1 for tables and 5 for views. The lists are sorted without regard to
        // case, so active comes before Big Spenders.
        QTest::newRow("Table") << 0 << QStringList{"Cust", "Order Details", "Orders", "select"}
                               << QList<int>{1, 1, 1, 1};
        QTest::newRow("Query") << 1 << QStringList{"active", "Big Spenders"} << QList<int>{5, 5};
        QTest::newRow("Both") << 2 << QStringList{"active",        "Big Spenders", "Cust",
                                                  "Order Details", "Orders",       "select"}
                              << QList<int>{5, 5, 1, 1, 1, 1};
    }
    void listsByObjectType() {
        QFETCH(int, row);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, types);
        auto harness = connected();
        chooseObjectType(*harness, row);
        QCOMPARE(harness->tableNames(), names);
        // The kind is read from every item, so a view listed among tables, or a table among views,
        // shows up as a mismatch.
        QList<int> listed;
        for (int index = 0; index < harness->ui().lsTable->count(); ++index) {
            listed << harness->ui().lsTable->item(index)->data(Qt::UserRole).toInt();
        }
        QCOMPARE(listed, types);
        // A rebuilt list has no current table, and the catalogue statement stays in gsSql.
        QCOMPARE(harness->ui().lsTable->currentRow(), -1);
        QVERIFY(!harness->state().gsSql.isEmpty());
    }

    void listsTheFieldsOfTheClickedTable() {
        auto harness = connected();
        const QColor before = harness->window.palette().color(QPalette::Window);
        // With the random source fixed at 0.5, the colour the window takes on a table click is
        // predictable.
        harness->window.formColor().setRandomSource([] { return 0.5; });
        harness->clickTable(QStringLiteral("Cust"));
        QCOMPARE(harness->ui().txSelTable->text(), QStringLiteral("Cust"));
        QCOMPARE(harness->fieldNames(), QStringList({"ID", "Name", "City", "Phone"}));
        QCOMPARE(harness->state().sLastList, QStringLiteral("T"));
        QCOMPARE(harness->window.palette().color(QPalette::Window), QColor(126, 126, 126));
        // This guards against a start colour that already matches, which would make the comparison
        // above prove nothing.
        QVERIFY(before != QColor(126, 126, 126));
    }

    void listsTablesWhoseNamesNeedQuoting_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("blank") << "Order Details" << QStringList{"Line", "Unit Price"};
        QTest::newRow("reserved word") << "select" << QStringList{"from"};
        QTest::newRow("view with a blank")
            << "Big Spenders" << QStringList{"ID", "Name", "City", "Phone"};
    }
    void listsTablesWhoseNamesNeedQuoting() {
        QFETCH(QString, table);
        QFETCH(QStringList, fields);
        auto harness = connected();
        // With both kinds listed, a view can be clicked too. Clicking Cust first makes the quoted
        // name replace the field list of a table already read.
        chooseObjectType(*harness, 2);
        harness->clickTable(QStringLiteral("Cust"));
        harness->clickTable(table);
        QCOMPARE(harness->ui().txSelTable->text(), table);
        QCOMPARE(harness->fieldNames(), fields);
    }

    // One clear message, and no statement built with an empty column list from it.
    void emptiesTheFieldsOfATableThatCannotBeRead() {
        // This test uses a fixture of its own because it drops a table. The drop comes after
        // connecting, so Gone is still listed.
        test::SqliteFixture doomed(QStringLiteral("create table Gone (a); create table Kept (b);"));
        auto harness = test::WindowHarness::loadedOn(doomed.connectionString());
        Ui::frmMain& ui = harness->ui();
        ui.CdDisConnect->click();
        harness->clickTable(QStringLiteral("Kept"));
        QCOMPARE(harness->fieldNames(), QStringList{"b"});
        doomed.run(QStringLiteral("drop table Gone;"));
        harness->clickTable(QStringLiteral("Gone"));
        QCOMPARE(ui.txSelTable->text(), QStringLiteral("Gone"));
        QVERIFY(harness->fieldNames().isEmpty());
        // Panel 3 of the status bar holds the message. It carries the table name and the driver's
        // own text.
        const QString told = harness->window.statusPanels().panelText(3);
        QVERIFY2(told.startsWith(QStringLiteral("The columns of Gone cannot be read: ")) &&
                     told.contains(QStringLiteral("no such table")),
                 qPrintable(told));
        for (QPushButton* command : {ui.cdBldSel_Fields, ui.cdBuildAssign, ui.cdBuildUpdate}) {
            // The panel is cleared before each command, so finding the same text afterwards shows
            // that the command wrote it again instead of building a statement.
            harness->window.ShowStatus(QString());
            command->click();
            QCOMPARE(harness->window.statusPanels().panelText(3), told);
        }
        // No output and no prompt of any kind means no statement with an empty column list was
        // built.
        QCOMPARE(harness->outputText(), QString());
        QVERIFY(harness->prompts.calls().isEmpty());
    }

    void mirrorsTheFieldSelection() {
        auto harness = connected();
        harness->clickTable(QStringLiteral("Cust"));
        harness->selectFields({QStringLiteral("City"), QStringLiteral("ID")});
        // The chosen columns follow the order of the field list, not the order of selection:
        // choosing City and then ID gives ID, City.
        QCOMPARE(harness->chosenColumns(), QStringList({"ID", "City"}));
        QCOMPARE(harness->state().sLastList, QStringLiteral("F"));
        // An empty selection empties the chosen columns as well.
        harness->selectFields({});
        QVERIFY(harness->chosenColumns().isEmpty());
    }

    // Emptying or refilling a list is no click in it.
    void keepsTheChosenColumnsWhenTheListsAreRebuilt() {
        auto harness = connected();
        harness->clickTable(QStringLiteral("Cust"));
        harness->selectFields({QStringLiteral("City")});
        harness->clickTable(QStringLiteral("Orders"));
        QCOMPARE(harness->fieldNames(), QStringList({"O_No", "Cust_Id"}));
        // Refilling the field list for Orders keeps City, which is a column of the earlier table.
        QCOMPARE(harness->chosenColumns(), QStringList{"City"});

        harness->selectFields({QStringLiteral("Cust_Id")});
        harness->ui().CdDisConnect->click();
        QVERIFY(!harness->state().bConnected);
        QCOMPARE(harness->ui().lsTable->count(), 0);
        // Disconnecting empties the table list, while the chosen columns stay.
        QCOMPARE(harness->chosenColumns(), QStringList{"Cust_Id"});
    }

    void checksAllFields() {
        auto harness = connected();
        harness->clickTable(QStringLiteral("Cust"));
        harness->ui().chSelAllField->click();
        QCOMPARE(harness->ui().lsField->selectedItems().size(), 4);
        // Checking all fields leaves the last field, row 3 of 4, current.
        QCOMPARE(harness->ui().lsField->currentRow(), 3);
        QCOMPARE(harness->chosenColumns(), QStringList({"ID", "Name", "City", "Phone"}));
    }

    // Thousands of fields: the chosen-column list is built once, not once a field.
    void checksAllFieldsOfAWideTableAtOnce() {
        QStringList columns;
        // 2000 columns named c0 to c1999 make up the wide table.
        for (int column = 0; column < 2000; ++column) {
            columns << QStringLiteral("c%1").arg(column);
        }
        test::SqliteFixture wide(QStringLiteral("create table Wide (") +
                                 columns.join(QLatin1Char(',')) + QStringLiteral(");"));
        auto harness = test::WindowHarness::loadedOn(wide.connectionString());
        harness->ui().CdDisConnect->click();
        harness->clickTable(QStringLiteral("Wide"));
        // Row 1 is made current first, so moving to row 1999 shows that checking all moved the
        // current row.
        harness->ui().lsField->setCurrentRow(1);
        QSignalSpy added(harness->ui().lsSelFlds->model(), &QAbstractItemModel::rowsInserted);
        harness->ui().chSelAllField->click();
        QCOMPARE(harness->chosenColumns(), columns);
        QCOMPARE(harness->ui().lsField->currentRow(), 1999);
        // The spy expects one row inserted into lsSelFlds for each of the 2000 columns.
        QCOMPARE(added.count(), columns.size());
    }

    void checksAllTablesWithoutListingTheirFields() {
        auto harness = connected();
        harness->ui().chSelAllTable->click();
        // All 4 tables of the default table view are selected, no field list is read, and
        // bSelectingAll is cleared again afterwards.
        QCOMPARE(harness->ui().lsTable->selectedItems().size(), 4);
        QVERIFY(harness->fieldNames().isEmpty());
        QCOMPARE(harness->state().sLastList, QStringLiteral("T"));
        QVERIFY(!harness->state().bSelectingAll);

        // A second click, which unchecks the box, still leaves all 4 tables selected.
        harness->ui().chSelAllTable->click();
        QCOMPARE(harness->ui().lsTable->selectedItems().size(), 4);

        // Once disconnected, the table list is empty. Checking the box again selects nothing and
        // raises no error.
        harness->ui().CdDisConnect->click();
        harness->ui().chSelAllTable->setChecked(false);
        harness->ui().chSelAllTable->click();
        QCOMPARE(harness->ui().lsTable->count(), 0);
    }

    // Clicks that leave the selection as it was still count, with the mouse as with the keys.
    void hearsClicksThatChangeNoSelection() {
        // The window is shown and not connected through connected(), so that real mouse clicks
        // reach the list viewports. QTRY_VERIFY waits until Cust is listed.
        auto harness = test::WindowHarness::loadedOn(fixture_->connectionString());
        harness->window.resize(1280, 800);
        harness->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&harness->window));
        QTRY_VERIFY(harness->tableNames().contains(QStringLiteral("Cust")));
        const auto clickRow = [](QListWidget* list, const QString& text) {
            QListWidgetItem* item = list->findItems(text, Qt::MatchExactly).first();
            list->scrollToItem(item);
            // Scrolling first puts the row on screen, so that the centre of its rectangle hits the
            // item.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(item).center());
        };
        clickRow(harness->ui().lsTable, QStringLiteral("Cust"));
        QCOMPARE(harness->fieldNames(), QStringList({"ID", "Name", "City", "Phone"}));
        clickRow(harness->ui().lsField, QStringLiteral("City"));
        QCOMPARE(harness->chosenColumns(), QStringList{"City"});
        QCOMPARE(harness->state().sLastList, QStringLiteral("F"));

        // An edit of the chosen columns lasts until the next click in the field list.
        harness->prompts.answerInput(QStringLiteral("Extra"));
        // The input prompt answers Extra, which is added by hand to the chosen columns.
        harness->ui().cdAddtoList->click();
        QCOMPARE(harness->chosenColumns(), QStringList({"City", "Extra"}));
        // This click leaves the field selection as it was, yet it rebuilds the chosen columns from
        // the field list and drops Extra.
        clickRow(harness->ui().lsField, QStringLiteral("City"));
        QCOMPARE(harness->chosenColumns(), QStringList{"City"});

        // The current table again: its fields are listed anew and the table list is the last.
        clickRow(harness->ui().lsTable, QStringLiteral("Cust"));
        QCOMPARE(harness->state().sLastList, QStringLiteral("T"));
        // Clicking Cust again re-reads its fields with none selected, and makes the table list the
        // last one clicked.
        QVERIFY(harness->ui().lsField->selectedItems().isEmpty());

        // The down arrow moves the current table to the next row, Order Details, and lists its
        // fields like a click would.
        QTest::keyClick(harness->ui().lsTable, Qt::Key_Down);
        QCOMPARE(harness->ui().txSelTable->text(), QStringLiteral("Order Details"));
        QCOMPARE(harness->fieldNames(), QStringList({"Line", "Unit Price"}));
    }

    // A rebuild of the table list leaves the current and the selected tables as they were.
    void keepsTheCurrentTableThroughARebuild() {
        auto harness = connected();
        harness->clickTable(QStringLiteral("Orders"));
        // Row 0 is selected in addition to the current Orders, giving two selected tables.
        harness->ui().lsTable->item(0)->setSelected(true);
        harness->ui().lstObjType->click();
        QCOMPARE(harness->ui().lsTable->currentItem()->text(), QStringLiteral("Orders"));
        // After the rebuild, Orders is still current and both selections remain.
        QCOMPARE(harness->ui().lsTable->selectedItems().size(), 2);
        // The table builder still sees Orders after the rebuild.
        harness->ui().cdBldSel_Table->click();
        QVERIFY(platform::TextPane(harness->ui().txOut).text().contains(QStringLiteral("Orders")));

        // A table that is gone leaves no current table.
        fixture_->run(QStringLiteral("alter table Orders rename to Orders2;"));
        harness->ui().lstObjType->click();
        // The renamed table is no longer listed under its old name, so no row is current.
        QCOMPARE(harness->ui().lsTable->currentRow(), -1);
        // The shared fixture is restored because later tests click Orders.
        fixture_->run(QStringLiteral("alter table Orders2 rename to Orders;"));
    }

    void readsAnAccessCatalogue() {
        // The Access sample is optional, and without it the test is skipped.
        const QString nwind = test::accessFixture(QStringLiteral("nwind.mdb"));
        if (nwind.isEmpty()) {
            QSKIP("the Access sample files (../shared/fixtures) are absent");
        }
        auto harness = test::WindowHarness::loadedOn(
            QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};DBQ=") + nwind);
        harness->ui().CdDisConnect->click();
        // An Access connection gives giDbKind 0, and the table list comes from a statement on
        // MSysObjects.
        QCOMPARE(harness->state().giDbKind, 0);
        QVERIFY(harness->state().gsSql.startsWith(
            QStringLiteral("Select [Name],type From MSysObjects Where Flags >= 0 and Type = 1")));
        const QStringList tables = harness->tableNames();
        QVERIFY(tables.contains(QStringLiteral("Order Details")));
        // The non-ASCII name Umsätze must survive the read. The system table and the query Sales
        // by Year are both kept out of the table view.
        QVERIFY(tables.contains(QStringLiteral("Umsätze")));
        QVERIFY(!tables.contains(QStringLiteral("MSysObjects")));
        QVERIFY(!tables.contains(QStringLiteral("Sales by Year")));

        // In the query view, Sales by Year appears and its first item carries kind 5.
        chooseObjectType(*harness, 1);
        QVERIFY(harness->tableNames().contains(QStringLiteral("Sales by Year")));
        QCOMPARE(harness->ui().lsTable->item(0)->data(Qt::UserRole).toInt(), 5);

        chooseObjectType(*harness, 2);
        const QStringList both = harness->tableNames();
        QVERIFY(both.contains(QStringLiteral("Sales by Year")));
        QVERIFY(both.contains(QStringLiteral("Orders")));
        // In the combined view, Order Details still sorts before Orders.
        QVERIFY(both.indexOf(QStringLiteral("Order Details")) <
                both.indexOf(QStringLiteral("Orders")));

        // The fields of a name with a blank are read from the Access catalogue in column order.
        harness->clickTable(QStringLiteral("Order Details"));
        QCOMPARE(harness->fieldNames(),
                 QStringList({"OrderID", "ProductID", "UnitPrice", "Quantity", "Discount"}));
    }
};

// Registers the class with the suite's runner.
TABRIX_TEST_CLASS(TestSchemaBrowser)
#include "tst_schemabrowser.moc"
