#include <QListWidget>
#include <QTest>

#include "platform/textpane.h"
#include "runner/resultview.h"
#include "shell/statuspanels.h"
#include "support/sqlitefixture.h"
#include "support/testenvironment.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "templates/listcopy.h"
#include "ui_frmmain.h"

using namespace tabrix;
using Kind = test::ScriptedPrompts::Kind;
using platform::TextPane;

namespace {

// What every build does to the old text before its template appends.
QString wrapped(const QString& old) {
    return QStringLiteral("\r\n") + old + QStringLiteral("\r\n");
}

const QString kSourceColumns = QStringLiteral(
    "(id integer primary key, \"full name\" varchar(40), note text, amount double, big bigint,"
    " born date, seen datetime)");

}  // namespace

// The Templates tab as the window runs it: choosing a template, the grid, the selected rows
// and the chosen columns, the error boxes.
class TestTemplateBuild : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SqliteFixture> fixture_;

    std::unique_ptr<test::WindowHarness> loaded() {
        return test::WindowHarness::loadedOn(fixture_->connectionString());
    }
    static void runPane(test::WindowHarness& harness, const QString& text) {
        TextPane(harness.ui().txOut).setText(text);
        harness.ui().cdExecQry->click();
    }
    // Chooses the template in the list, as a click does; a chosen one is built again.
    static void choose(test::WindowHarness& harness, const QString& name) {
        QListWidget* list = harness.ui().lstTemplates;
        QListWidgetItem* item = list->findItems(name, Qt::MatchExactly).value(0);
        QVERIFY(item != nullptr);
        if (item->isSelected()) {
            harness.ui().cdBuildCodeTemp->click();
        } else {
            list->setCurrentItem(item);
        }
    }
    static QString built(test::WindowHarness& harness) {
        return TextPane(harness.ui().txBuiltCode).text();
    }
    static void selectGridRows(test::WindowHarness& harness, const QList<int>& rows) {
        const QAbstractItemModel& model = harness.window.resultView().model();
        for (const int row : rows) {
            harness.ui().dg_Main->selectionModel()->select(
                model.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    static QList<test::ScriptedPrompts::Call> messages(test::WindowHarness& harness) {
        return harness.prompts.callsOf(Kind::Message);
    }

private slots:
    void init() {
        fixture_ = std::make_unique<test::SqliteFixture>(
            QStringLiteral("create table Cust (ID integer, Name varchar(30), City varchar(30),"
                           " Joined date);"
                           "insert into Cust values (7, 'O''Brien ', 'Leeds', '2024-03-05'),"
                           " (8, 'Ann', NULL, NULL), (9, 'Cy', 'York', 'soon');"
                           "create table Src ") +
            kSourceColumns + QStringLiteral(";create table \"Dst Rows\" ") + kSourceColumns +
            QStringLiteral(
                ";insert into Src values"
                " (1, 'O''Brien', 'said \"hi\"' || char(13) || char(10) || 'twice', 12.5,"
                " 9007199254740993, '2024-03-05', '2024-03-05 10:11:12'),"
                " (2, 'Ann', 'it''s', NULL, 5, NULL, NULL),"
                " (3, 'Cy', '', -0.25, 0, '1999-12-31', '2000-01-01 23:59:59');"));
    }

    void offersTheCatalogue() {
        test::WindowHarness harness;
        Ui::frmMain& ui = harness.ui();
        QStringList names;
        for (int row = 0; row < ui.lstTemplates->count(); ++row) {
            names << ui.lstTemplates->item(row)->text();
        }
        QCOMPARE(names, (QStringList{"AssignGrid", "EnumList", "FetchaValue", "Filedprops",
                                     "GenLoadcboProc", "INSERTSQL", "LoadDcbo", "Mod_DgCaption",
                                     "ValidityMsg"}));
        QCOMPARE(ui.lstTemplates->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(ui.cdBuildCodeTemp->text(), QStringLiteral("Build Code"));
        QCOMPARE(ui.chColPrefix->text(), QStringLiteral("Col With Prefix"));
        QCOMPARE(ui.chColPrefix->toolTip(), QStringLiteral("click if the field name prefix used"));
    }

    void wrapsTheOldTextOnEveryBuild() {
        test::WindowHarness harness;
        Ui::frmMain& ui = harness.ui();
        TextPane out(ui.txBuiltCode);
        out.setText(QStringLiteral("old"));
        out.setSelStart(1);
        ui.cdBuildCodeTemp->click();
        QCOMPARE(out.text(), QStringLiteral("\r\nold\r\n"));
        QCOMPARE(out.selStart(), out.length());
        QCOMPARE(harness.window.focusWidget(), ui.txBuiltCode);
        ui.cdBuildCodeTemp->click();
        QCOMPARE(out.text(), QStringLiteral("\r\n\r\nold\r\n\r\n"));
        QVERIFY(harness.prompts.calls().isEmpty());
    }

    // A click builds once, on the chosen entry too; each move by keyboard builds.
    void buildsOnceForEachChoice() {
        auto loadedHarness = loaded();
        test::WindowHarness& harness = *loadedHarness;
        Ui::frmMain& ui = harness.ui();
        harness.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&harness.window));
        harness.clickTable(QStringLiteral("Cust"));
        ui.lsField->setCurrentRow(0);
        ui.SSTab1->setCurrentWidget(ui.tabTemplates);
        ui.txSelTable->setText(QStringLiteral("Customer"));
        ui.lsSelFlds->clear();
        ui.lsSelFlds->addItem(QStringLiteral("cus_ID"));
        QListWidget* list = ui.lstTemplates;
        const auto clickRow = [list](int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(row)).center());
        };
        const QString fetch = QStringLiteral("\r\nFetchaValue(gsConnstring,\"Cust\",\"ID\")");
        const QString enumeration = QStringLiteral("\r\nEnum Customer\r\n\tFCID\r\nEnd Enum ");
        TextPane out(ui.txBuiltCode);

        clickRow(2);
        QString expected = wrapped({}) + fetch;
        QCOMPARE(out.text(), expected);
        clickRow(2);
        expected = wrapped(expected) + fetch;
        QCOMPARE(out.text(), expected);
        QTest::keyClick(list, Qt::Key_Up);
        expected = wrapped(expected) + enumeration;
        QCOMPARE(out.text(), expected);
        QTest::keyClick(list, Qt::Key_Down);
        expected = wrapped(expected) + fetch;
        QCOMPARE(out.text(), expected);
        QCOMPARE(out.selStart(), out.length());
        QVERIFY(harness.prompts.calls().isEmpty());
    }

    void validityMsgAsksForTheControl() {
        auto harness = loaded();
        Ui::frmMain& ui = harness->ui();
        ui.CdDisConnect->click();
        harness->clickTable(QStringLiteral("Cust"));
        ui.lsField->setCurrentRow(1);
        TextPane out(ui.txBuiltCode);
        out.setText(QStringLiteral("old"));
        harness->prompts.answerInput(QStringLiteral("txName*Customer Name"));
        harness->prompts.answerInput(std::nullopt);

        choose(*harness, QStringLiteral("ValidityMsg"));
        QString expected = QStringLiteral(
            "\r\n\r\nold\r\n\r\nIf Trim(txName) =\"\"  Then \r\n"
            "\tValidityMsg \"Enter the Customer Name\" \r\n\ttxName.SetFocus\r\n\tExit Sub\r\n"
            "End If");
        QCOMPARE(out.text(), expected);
        choose(*harness, QStringLiteral("ValidityMsg"));
        expected = QStringLiteral("\r\n") + wrapped(expected) +
                   QStringLiteral(
                       "\r\nIf Trim() =\"\"  Then \r\n\tValidityMsg \"Enter the Name\" "
                       "\r\n\t.SetFocus\r\n\tExit Sub\r\nEnd If");
        QCOMPARE(out.text(), expected);
        QCOMPARE(out.selStart(), out.length());

        const auto asked = harness->prompts.callsOf(Kind::Input);
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.first().text, QStringLiteral("Enter the Control Name*Field Description"));
        QCOMPARE(asked.first().title, QStringLiteral("Tabrix"));
        QCOMPARE(asked.first().defaultText, QString());
        QVERIFY(harness->prompts.allAnswered());
    }

    void lookupTemplatesNameTheCurrentTableAndField() {
        auto harness = loaded();
        Ui::frmMain& ui = harness->ui();
        ui.CdDisConnect->click();
        harness->clickTable(QStringLiteral("Cust"));
        ui.lsField->setCurrentRow(-1);
        choose(*harness, QStringLiteral("FetchaValue"));
        QString expected =
            wrapped({}) + QStringLiteral("\r\nFetchaValue(gsConnstring,\"Cust\",\"\")");
        QCOMPARE(built(*harness), expected);
        ui.lsField->setCurrentRow(1);
        choose(*harness, QStringLiteral("GenLoadcboProc"));
        expected =
            wrapped(expected) + QStringLiteral(
                                    "\r\nPublic Sub LoadCust (DcCust As DataCombo)\r\n"
                                    "\tLoadDCbo dcCust,gsConnstring,\"Cust\",\"Name\"\r\nEnd Sub");
        QCOMPARE(built(*harness), expected);
        choose(*harness, QStringLiteral("LoadDcbo"));
        expected =
            wrapped(expected) + QStringLiteral("\r\nLoadDCbo (dc,gsConnstring,\"Cust\",\"Name\")");
        QCOMPARE(built(*harness), expected);
    }

    // Widths are read in pixels and written in twips, at the screen's 15 twips a pixel.
    void gridTemplatesReadTheGridColumns_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withoutPrefix");
        QTest::addColumn<QString>("text");
        const QString cust = QStringLiteral("select ID, Name, City from Cust");
        QTest::newRow("AssignGrid")
            << cust << "AssignGrid" << false
            << "\r\n AXN.AssignCaptions \"ID~600\",\"Name~1995\",\"City~1440\"\r\n"
               "strsql  = \"select ID, Name, City from Cust\"\r\n"
               "AXN.InitForm gsConnstring, strSql,\"ID\",\"ID\",csModname";
        QTest::newRow("Mod_DgCaption")
            << cust << "Mod_DgCaption" << false << "\r\n\r\nID~600,Name~1995,City~1440";
        const QString prefixed =
            QStringLiteral("select ID as cus_ID, Name as cus_Name, City from Cust");
        QTest::newRow("Mod_DgCaption without prefixes")
            << prefixed << "Mod_DgCaption" << true << "\r\n\r\nID~600,Name~1995,City~1440";
        QTest::newRow("Mod_DgCaption with prefixes")
            << prefixed << "Mod_DgCaption" << false << "\r\n\r\ncus_ID~600,cus_Name~1995,City~1440";
        const QString odd =
            QStringLiteral("select ID, Name as \"Full Name\", City\r\nfrom Cust where City <> 'x'");
        QTest::newRow("statement with quotes and line breaks")
            << odd << "AssignGrid" << false
            << "\r\n AXN.AssignCaptions \"ID~600\",\"Full Name~1995\",\"City~1440\"\r\n"
               "strsql  = \"select ID, Name as \"Full Name\", City\r\nfrom Cust where City <> "
               "'x'\"\r\nAXN.InitForm gsConnstring, strSql,\"ID\",\"ID\",csModname";
    }
    void gridTemplatesReadTheGridColumns() {
        QFETCH(QString, statement);
        QFETCH(QString, name);
        QFETCH(bool, withoutPrefix);
        QFETCH(QString, text);
        auto harness = loaded();
        Ui::frmMain& ui = harness->ui();
        if (ui.dg_Main->logicalDpiX() != 96) {
            QSKIP("the screen is not of 96 dots per inch");
        }
        runPane(*harness, statement);
        QCOMPARE(harness->state().sGridQuery, statement);
        ui.dg_Main->setColumnWidth(0, 40);
        ui.dg_Main->setColumnWidth(1, 133);
        ui.dg_Main->setColumnWidth(2, 96);
        ui.chColPrefix->setChecked(withoutPrefix);
        choose(*harness, name);
        QCOMPARE(built(*harness), wrapped({}) + text);
        QVERIFY(messages(*harness).isEmpty());
    }

    void gridTemplatesBeforeAnyStatement() {
        auto harness = loaded();
        choose(*harness, QStringLiteral("AssignGrid"));
        choose(*harness, QStringLiteral("Mod_DgCaption"));
        QCOMPARE(built(*harness),
                 wrapped(wrapped({}) + QStringLiteral("\r\n AXN.AssignCaptions ")) +
                     QStringLiteral("\r\n\r\n"));
    }

    void aColumnTooWideStopsTheBuild() {
        auto harness = loaded();
        Ui::frmMain& ui = harness->ui();
        runPane(*harness, QStringLiteral("select ID, Name from Cust"));
        ui.dg_Main->setColumnWidth(1, 10000);
        TextPane out(ui.txBuiltCode);
        out.setText(QStringLiteral("old"));
        out.setSelStart(2);
        ui.txOut->setFocus();
        choose(*harness, QStringLiteral("AssignGrid"));
        QCOMPARE(out.text(), wrapped(QStringLiteral("old")));
        QVERIFY(harness->window.focusWidget() != ui.txBuiltCode);
        const auto shown = messages(*harness);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, QStringLiteral("6"));
        QVERIFY2(shown.first().text.contains(QStringLiteral("\"Name\"")),
                 qPrintable(shown.first().text));
        QCOMPARE(shown.first().buttons, platform::MessageButtons::Ok);
    }

    void insertSqlWritesTheSelectedRows() {
        auto harness = loaded();
        Ui::frmMain& ui = harness->ui();
        runPane(*harness, QStringLiteral("select * from Cust where ID < 9"));
        selectGridRows(*harness, {1, 0});
        ui.txSelTable->setText(QStringLiteral("Cust"));
        choose(*harness, QStringLiteral("INSERTSQL"));
        QString expected = wrapped({}) + QStringLiteral(
                                             "\r\n Insert into  Cust(ID,Name,City,Joined)\r\n"
                                             "Values (8,'Ann',NULL,NULL)\r\n**"
                                             "\r\n Insert into  Cust(ID,Name,City,Joined)\r\n"
                                             "Values (7,'O''Brien ','Leeds','2024-03-05')\r\n**");
        QCOMPARE(built(*harness), expected);

        // A statement without rows leaves the grid and its selection, but no grid query.
        runPane(*harness, QStringLiteral("create table Other (x integer)"));
        QVERIFY(harness->state().sGridQuery.isEmpty());
        choose(*harness, QStringLiteral("INSERTSQL"));
        expected = wrapped(expected) + QStringLiteral(
                                           "\r\n Insert into  Cust()\r\n)\r\n**"
                                           "\r\n Insert into  Cust()\r\n)\r\n**");
        QCOMPARE(built(*harness), expected);
        QVERIFY(messages(*harness).isEmpty());
    }

    // Without a table to write into, INSERTSQL says so and writes nothing.
    void insertSqlAsksForATable() {
        auto harness = loaded();
        Ui::frmMain& ui = harness->ui();
        runPane(*harness, QStringLiteral("select * from Cust"));
        selectGridRows(*harness, {0});
        ui.txSelTable->setText(QStringLiteral("  "));
        TextPane(ui.txBuiltCode).setText(QStringLiteral("kept"));
        choose(*harness, QStringLiteral("INSERTSQL"));
        QCOMPARE(built(*harness), QStringLiteral("kept"));
        const auto shown = messages(*harness);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().text.startsWith(QStringLiteral("No table is named")),
                 qPrintable(shown.first().text));
        QCOMPARE(shown.first().icon, platform::MessageIcon::Exclamation);
    }

    // SQLite keeps any text in a date column, and writes it back as that text.
    void insertSqlKeepsTheTextOfADateColumn() {
        auto harness = loaded();
        Ui::frmMain& ui = harness->ui();
        runPane(*harness, QStringLiteral("select ID, Joined from Cust where ID = 9"));
        selectGridRows(*harness, {0});
        ui.txSelTable->setText(QStringLiteral("Cust"));
        choose(*harness, QStringLiteral("INSERTSQL"));
        QCOMPARE(built(*harness),
                 wrapped({}) + QStringLiteral("\r\n Insert into  Cust(ID,Joined)\r\n"
                                              "Values (9,'soon')\r\n**"));
        QVERIFY(messages(*harness).isEmpty());
    }

    // Access reads dates only as dates: a date the driver could not convert stops the build
    // before its row.
    void insertSqlStopsAtAValueThatIsNoDate() {
        const QString file = test::accessFixture(QStringLiteral("DateTestDatabase.mdb"));
        if (file.isEmpty()) {
            QSKIP("The Access fixture DateTestDatabase.mdb is absent");
        }
        auto harness = test::WindowHarness::loadedOn(
            QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};DBQ=") + file);
        Ui::frmMain& ui = harness->ui();
        runPane(*harness, QStringLiteral("select IDCol, DateCol from DateTest"));
        selectGridRows(*harness, {0, 1, 2});
        ui.txSelTable->setText(QStringLiteral("DateTest"));
        choose(*harness, QStringLiteral("INSERTSQL"));
        QCOMPARE(built(*harness),
                 wrapped({}) + QStringLiteral("\r\n Insert into  DateTest(IDCol,DateCol)\r\n"
                                              "Values (1,#Dec/02/2021#)\r\n**"));
        const auto shown = messages(*harness);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, QStringLiteral("13"));
        QVERIFY2(shown.first().text.contains(QStringLiteral("\"1900-01-00 00:00:00\"")),
                 qPrintable(shown.first().text));
    }

    // Rows written by INSERTSQL and run by the output pane come back as they were, also into
    // a table whose name needs quotes.
    void insertSqlRoundTripsTheSelectedRows() {
        auto harness = loaded();
        Ui::frmMain& ui = harness->ui();
        runPane(*harness, QStringLiteral("select * from Src"));
        ui.dg_Main->selectAll();
        ui.txSelTable->setText(QStringLiteral("Dst Rows"));
        choose(*harness, QStringLiteral("INSERTSQL"));
        QVERIFY(messages(*harness).isEmpty());
        runPane(*harness, built(*harness));
        QVERIFY2(messages(*harness).isEmpty(), qPrintable(messages(*harness).value(0).text));
        QCOMPARE(harness->window.statusPanels().panelText(3),
                 QStringLiteral("3 Statements Successful"));
        const QString columns = QStringLiteral(
            "select id, quote(\"full name\"), quote(note), quote(amount), quote(big),"
            " quote(born), quote(seen) from %1 order by id;");
        const QString copied = fixture_->run(columns.arg(QStringLiteral("\"Dst Rows\"")));
        QCOMPARE(copied.count(QLatin1Char('\n')), 4);  // three rows, one holding a line break
        QCOMPARE(copied, fixture_->run(columns.arg(QStringLiteral("Src"))));
    }

    void propertyTemplatesReadTheChosenColumns() {
        test::WindowHarness harness;
        Ui::frmMain& ui = harness.ui();
        ui.lsSelFlds->addItems({QStringLiteral("cus_ID"), QStringLiteral("Phone")});
        ui.TxPrefix->setText(QStringLiteral("p"));
        ui.txSelTable->setText(QStringLiteral("Customer"));
        choose(harness, QStringLiteral("Filedprops"));
        QString expected =
            wrapped({}) +
            QStringLiteral(
                "\r\ndim m_sf_pID as String\r\ndim m_sf_pPhone as String\r\n"
                "\r\nPublic Property Get sf_pID() As String \r\n\tsf_pID = m_sf_pID \r\n"
                "End Property\r\n\t"
                "\r\nPublic Property Let sf_pID(ByVal vnewValue As String) \r\n"
                "\tm_sf_pID = vnewValue\r\nEnd Property\r\n\t"
                "\r\nPublic Property Get sf_pPhone() As String \r\n\tsf_pPhone = m_sf_pPhone \r\n"
                "End Property\r\n\t"
                "\r\nPublic Property Let sf_pPhone(ByVal vnewValue As String) \r\n"
                "\tm_sf_pPhone = vnewValue\r\nEnd Property\r\n\t");
        QCOMPARE(built(harness), expected);
        choose(harness, QStringLiteral("EnumList"));
        expected = wrapped(expected) +
                   QStringLiteral("\r\nEnum Customer\r\n\tFCID\r\n\tFCPhone\r\nEnd Enum ");
        QCOMPARE(built(harness), expected);
        QCOMPARE(ui.lsSelFlds->count(), 2);
        QVERIFY(harness.prompts.calls().isEmpty());
    }

    // The copy reports the empty list, then the template fails.
    void anEmptyColumnListStopsThePropertyTemplates_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Filedprops") << "Filedprops";
        QTest::newRow("EnumList") << "EnumList";
    }
    void anEmptyColumnListStopsThePropertyTemplates() {
        QFETCH(QString, name);
        test::WindowHarness harness;
        TextPane(harness.ui().txBuiltCode).setText(QStringLiteral("old"));
        choose(harness, name);
        QCOMPARE(built(harness), wrapped(QStringLiteral("old")));
        const auto shown = messages(harness);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).title, QStringLiteral("Error"));
        QCOMPARE(shown.at(1).title, QStringLiteral("9"));
    }

    void copiesAListToAnArray() {
        test::ScriptedPrompts prompts;
        QListWidget list;
        list.addItems({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")});
        QStringList array = {QStringLiteral("old")};
        QVERIFY(templates::CopyListToArray(&list, array, prompts));
        QCOMPARE(array, (QStringList{"b", "a", "c"}));
        QVERIFY(prompts.calls().isEmpty());

        list.clear();
        QVERIFY(!templates::CopyListToArray(&list, array, prompts));
        QVERIFY(array.isEmpty());
        const auto shown = prompts.callsOf(Kind::Message);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, QStringLiteral("Error"));
        QCOMPARE(shown.first().buttons, platform::MessageButtons::Ok);
    }
};

TABRIX_TEST_CLASS(TestTemplateBuild)
#include "tst_templatebuild.moc"
