/*
 * Drives the main window through a WindowHarness to check the assign and update generators and the
 * prefix, suffix, stuff and swap buttons end to end. onOrders loads the sample database, clicks
 * CdDisConnect, picks the Orders table and five fields. The generator tests then click a build
 * button and read txSource through TextPane. Prompts go to the harness's scripted prompts, so the
 * tests assert on the recorded calls and no dialog is shown. The expected fragments come from the
 * shared orders fragments, which the probe tests compare against too.
 */
#include <QListWidget>
#include <QTest>

#include "formcode/formbinding.h"
#include "orderfragments.h"
#include "platform/textpane.h"
#include "shell/statuspanels.h"
#include "support/sqlitefixture.h"
#include "support/testenvironment.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using Kind = test::ScriptedPrompts::Kind;
using platform::TextPane;

// The two generators and the line tools as the window runs them, on the sample database.
class TestFormBinding : public QObject {
    Q_OBJECT

    static std::unique_ptr<test::WindowHarness> onOrders() {
        // Each call builds a fresh harness, so every test starts from its own window and
        // selection.
        auto harness = test::WindowHarness::loadedOn(QStringLiteral("Driver=SQLite3;Database=") +
                                                     test::sampleDatabase());
        harness->ui().CdDisConnect->click();
        harness->clickTable(QStringLiteral("Orders"));
        harness->selectFields({QStringLiteral("O_No"), QStringLiteral("Cust_Name"),
                               QStringLiteral("O_Date"), QStringLiteral("Cust_Id"),
                               QStringLiteral("O_Amount")});
        return harness;
    }

private slots:
    void appendsTheGeneratedFragments_data() {
        QTest::addColumn<bool>("assign");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("build assign") << true << false << test::orders::assignExampleText();
        QTest::newRow("build assign, grid")
            << true << true << test::orders::assignGridExampleText();
        QTest::newRow("build update") << false << false << test::orders::updateExampleText();
        QTest::newRow("build update, grid")
            << false << true << test::orders::updateGridExampleText();
    }
    void appendsTheGeneratedFragments() {
        QFETCH(bool, assign);
        QFETCH(bool, grid);
        QFETCH(QString, fragment);
        auto harness = onOrders();
        // chDetAxnForm selects the grid variant of each generator, and the four rows cover every
        // pairing of generator and grid.
        harness->ui().chDetAxnForm->setChecked(grid);
        TextPane source(harness->ui().txSource);
        // Text and selection start are set before the click. This shows the fragment is appended
        // after "kept", not inserted at position 2. Afterwards the selection start is 4, the end
        // of "kept", for assign, and stays at 2 for update.
        source.setText(QStringLiteral("kept"));
        source.setSelStart(2);
        (assign ? harness->ui().cdBuildAssign : harness->ui().cdBuildUpdate)->click();
        QCOMPARE(source.text(), QStringLiteral("kept") + fragment);
        QCOMPARE(source.selStart(), assign ? 4 : 2);
        // After generating, the window is expected to show tab index 1 and give txSource the
        // focus, all without a prompt.
        QCOMPARE(harness->ui().SSTab1->currentIndex(), 1);
        QCOMPARE(harness->window.focusWidget(), harness->ui().txSource);
        QVERIFY(harness->prompts.calls().isEmpty());
    }

    // The probe names the chosen columns as the database reads them.
    void generatesForColumnsWhoseNamesNeedQuoting() {
        // The table and column names hold a space and a closing bracket. The test checks that the
        // generated text still carries them as written and that no message is shown.
        test::SqliteFixture fixture(QStringLiteral(
            "create table \"Order Details\" (Line integer, \"Unit Price\" double, \"x]y\" text);"));
        auto harness = test::WindowHarness::loadedOn(fixture.connectionString());
        harness->ui().CdDisConnect->click();
        harness->clickTable(QStringLiteral("Order Details"));
        harness->selectFields({QStringLiteral("Unit Price"), QStringLiteral("x]y")});
        harness->ui().cdBuildAssign->click();
        QVERIFY(harness->prompts.callsOf(Kind::Message).isEmpty());
        const QString source = TextPane(harness->ui().txSource).text();
        QVERIFY2(source.contains(QStringLiteral("Unit Price")), qPrintable(source));
        QVERIFY2(source.contains(QStringLiteral("x]y")), qPrintable(source));
    }

    void doesNothingWithoutAConnectionString() {
        // A default harness has no connection string, so the build click must return silently: no
        // prompt, and nothing written to the source pane.
        test::WindowHarness harness;
        harness.ui().cdBuildAssign->click();
        QVERIFY(harness.prompts.calls().isEmpty());
        QVERIFY(TextPane(harness.ui().txSource).text().isEmpty());
    }

    void reportsAProbeTheDatabaseRefuses() {
        auto harness = onOrders();
        // With no fields selected, the probe becomes "Select  from Orders Where 1=2", which SQLite
        // refuses. The test expects exactly one Ok message titled Tabrix that carries the driver's
        // syntax error, and an untouched source pane.
        harness->selectFields({});
        harness->ui().cdBuildUpdate->click();
        const auto messages = harness->prompts.callsOf(Kind::Message);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().text.contains(QStringLiteral("syntax error")));
        QCOMPARE(messages.first().title, QStringLiteral("Tabrix"));
        QCOMPARE(messages.first().buttons, platform::MessageButtons::Ok);
        QVERIFY(TextPane(harness->ui().txSource).text().isEmpty());
    }

    void rewritesTheSourceLines() {
        test::WindowHarness harness;
        Ui::frmMain& ui = harness.ui();
        TextPane source(ui.txSource);
        TextPane dest(ui.txDest);
        // The source has an empty middle line. Each tool writes to txDest, and the final check
        // confirms txSource is left as it was.
        source.setText(QStringLiteral("Name\r\n\r\nAddr = City"));
        // The leading blanks of the prefix box are trimmed for Prefix and Suffix, giving "rs!".
        // Stuff uses the box as typed, giving "  rs!Name)".
        ui.TxPrefix->setText(QStringLiteral("  rs!"));
        ui.cdPrefix->click();
        QCOMPARE(dest.text(), QStringLiteral("\r\nrs!Name\r\nrs!Addr = City"));
        ui.cdSuffix->click();
        QCOMPARE(dest.text(), QStringLiteral("\r\nNamers!\r\nAddr = Cityrs!"));
        ui.TxString2->setText(QStringLiteral(")"));
        ui.cdStuff->click();
        QCOMPARE(dest.text(), QStringLiteral("\r\n  rs!Name)\r\n  rs!Addr = City)"));
        // Swap appends to what txDest holds. "Name", which has no equals sign, and the empty line
        // both become empty lines. "Addr = City" splits into "Addr " and " City", giving " City =
        // Addr ".
        dest.setText(QStringLiteral("old"));
        ui.cdSwap->click();
        QCOMPARE(dest.text(), QStringLiteral("old\r\n\r\n\r\n City = Addr "));
        // Status panel 3 is expected to hold a single space after the tools have run.
        QCOMPARE(harness.window.statusPanels().panelText(3), QStringLiteral(" "));
        QCOMPARE(source.text(), QStringLiteral("Name\r\n\r\nAddr = City"));
    }
};

TABRIX_TEST_CLASS(TestFormBinding)
#include "tst_formbinding.moc"
