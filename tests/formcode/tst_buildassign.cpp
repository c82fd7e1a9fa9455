#include <QTest>

#include "formcode/buildassign.h"
#include "orderfragments.h"
#include "support/testregistry.h"

using namespace tabrix;
using formcode::FieldDescriptors;
using test::orders::assignGridText;
using test::orders::assignText;
using test::orders::fields;

class TestBuildAssign : public QObject {
    Q_OBJECT

    static void addColumns() {
        QTest::addColumn<FieldDescriptors>("columns");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<QString>("expected");
    }

    static void check() {
        QFETCH(FieldDescriptors, columns);
        QFETCH(QString, key);
        QFETCH(bool, grid);
        QFETCH(QString, expected);
        QCOMPARE(formcode::BuildAssignText(QStringLiteral("Orders"), key, columns, grid), expected);
    }

private slots:
    // SQLite reports VARCHAR as 200 and DATETIME as 135 where Access gives 202 and 7.
    void writesTheOrdersForm_data() {
        addColumns();
        QTest::addColumn<int>("lineCount");
        const FieldDescriptors sqlite = fields(
            {{"O_No", 3}, {"Cust_Name", 200}, {"O_Date", 135}, {"Cust_Id", 3}, {"O_Amount", 5}});
        const QString key = QStringLiteral("O_No");
        QTest::newRow("controls") << test::orders::accessFields() << key << false
                                  << test::orders::assignExampleText() << 26;
        QTest::newRow("controls, SQLite types")
            << sqlite << key << false << test::orders::assignExampleText() << 26;
        QTest::newRow("grid") << test::orders::accessFields() << key << true
                              << test::orders::assignGridExampleText() << 31;
        QTest::newRow("grid, SQLite types")
            << sqlite << key << true << test::orders::assignGridExampleText() << 31;
    }
    void writesTheOrdersForm() {
        QFETCH(QString, expected);
        QFETCH(int, lineCount);
        QCOMPARE(expected.split(QStringLiteral("\r\n")).size(), lineCount);
        check();
    }

    void writesOneStatementPerColumn_data() {
        addColumns();
        const QString key = QStringLiteral("O_No");
        QTest::newRow("single whole number") << fields({{"O_No", 3}}) << key << false
                                             << assignText({QStringLiteral("\ttxNo.text = !O_No")});
        QTest::newRow("third whole number is the first data combo")
            << fields({{"A_Id", 3}, {"B_Id", 3}, {"C_Id", 3}, {"D_Id", 3}}) << key << false
            << assignText({QStringLiteral("\ttxId.text = !A_Id"),
                           QStringLiteral("\ttxId.text = !B_Id"),
                           QStringLiteral("\tDcId.BoundText = !C_Id"),
                           QStringLiteral("\tDcId.BoundText = !D_Id")});
        QTest::newRow("data combo by position, not by count")
            << fields({{"Cust_Name", 202}, {"O_No", 3}, {"Cust_Id", 3}}) << key << false
            << assignText({QStringLiteral("\ttxName.text = !Cust_Name"),
                           QStringLiteral("\ttxNo.text = !O_No"),
                           QStringLiteral("\tDcId.BoundText = !Cust_Id")});
        QTest::newRow("base names")
            << fields({{"Qty", 5}, {"Po_Item_Code", 129}, {"Code_", 202}, {"_Flag", 4}}) << key
            << false
            << assignText({QStringLiteral("\ttxQty.text = !Qty"),
                           QStringLiteral("\ttxItem_Code.text = !Po_Item_Code"),
                           QStringLiteral("\ttx.text = !Code_"),
                           QStringLiteral("\ttxFlag.text = !_Flag")});
        QTest::newRow("SmallInt, WChar, DBDate and memo are text boxes")
            << fields({{"A_No", 2},
                       {"B_No", 2},
                       {"Line_No", 2},
                       {"W_Code", 130},
                       {"Ship_Date", 133},
                       {"Remarks", 203}})
            << key << false
            << assignText({QStringLiteral("\ttxNo.text = !A_No"),
                           QStringLiteral("\ttxNo.text = !B_No"),
                           QStringLiteral("\ttxNo.text = !Line_No"),
                           QStringLiteral("\ttxCode.text = !W_Code"),
                           QStringLiteral("\ttxDate.text = !Ship_Date"),
                           QStringLiteral("\ttxRemarks.text = !Remarks")});
        QTest::newRow("boolean is a text box")
            << fields({{"Is_Paid", 11}}) << key << false
            << assignText({QStringLiteral("\ttxPaid.text = !Is_Paid")});
        QTest::newRow("no columns") << FieldDescriptors() << key << false << assignText({});
        QTest::newRow("no key column")
            << fields({{"O_No", 3}}) << QString() << false
            << assignText({QStringLiteral("\ttxNo.text = !O_No")}, QString());
        QTest::newRow("grid cells alike for every type")
            << fields({{"Ship_Date", 133}, {"Is_Paid", 11}, {"Qty", 5}, {"D_Id", 3}}) << key << true
            << assignGridText({QStringLiteral("\t\tFlex.TextMatrix(i,0) = !Ship_Date"),
                               QStringLiteral("\t\tFlex.TextMatrix(i,1) = !Is_Paid"),
                               QStringLiteral("\t\tFlex.TextMatrix(i,2) = !Qty"),
                               QStringLiteral("\t\tFlex.TextMatrix(i,3) = !D_Id")});
        QTest::newRow("grid, no columns")
            << FieldDescriptors() << key << true << assignGridText({});
    }
    void writesOneStatementPerColumn() { check(); }
};

TABRIX_TEST_CLASS(TestBuildAssign)
#include "tst_buildassign.moc"
