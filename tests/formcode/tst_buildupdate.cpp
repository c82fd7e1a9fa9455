#include <QTest>

#include "formcode/buildupdate.h"
#include "orderfragments.h"
#include "support/testregistry.h"

using namespace tabrix;
using formcode::FieldDescriptors;
using test::orders::fields;
using test::orders::updateGridText;
using test::orders::updateText;

class TestBuildUpdate : public QObject {
    Q_OBJECT

    static void addColumns() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<FieldDescriptors>("columns");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<QString>("expected");
    }

    static void check() {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(FieldDescriptors, columns);
        QFETCH(bool, grid);
        QFETCH(QString, expected);
        QCOMPARE(formcode::BuildUpdateText(table, key, columns, grid), expected);
    }

private slots:
    // SQLite reports VARCHAR as 200 and DATETIME as 135 where Access gives 202 and 7.
    void writesTheOrdersForm_data() {
        addColumns();
        QTest::addColumn<int>("lineCount");
        const FieldDescriptors sqlite = fields(
            {{"O_No", 3}, {"Cust_Name", 200}, {"O_Date", 135}, {"Cust_Id", 3}, {"O_Amount", 5}});
        const QString table = QStringLiteral("Orders");
        const QString key = QStringLiteral("O_No");
        QTest::newRow("controls") << table << key << test::orders::accessFields() << false
                                  << test::orders::updateExampleText() << 17;
        QTest::newRow("controls, SQLite types")
            << table << key << sqlite << false << test::orders::updateExampleText() << 17;
        QTest::newRow("grid") << table << key << test::orders::accessFields() << true
                              << test::orders::updateGridExampleText() << 20;
        QTest::newRow("grid, SQLite types")
            << table << key << sqlite << true << test::orders::updateGridExampleText() << 20;
    }
    void writesTheOrdersForm() {
        QFETCH(QString, expected);
        QFETCH(int, lineCount);
        QCOMPARE(expected.split(QStringLiteral("\r\n")).size(), lineCount);
        check();
    }

    void writesOneStatementPerColumn_data() {
        addColumns();
        const QString table = QStringLiteral("Orders");
        const QString key = QStringLiteral("O_No");
        QTest::newRow("SmallInt, WChar and DBDate unconverted")
            << table << key << fields({{"Line_No", 2}, {"W_Code", 130}, {"Ship_Date", 133}})
            << false
            << updateText({QStringLiteral("\t!Line_No = txNo.text"),
                           QStringLiteral("\t!W_Code = txCode.text"),
                           QStringLiteral("\t!Ship_Date = txDate.text")});
        QTest::newRow("other numbers and characters")
            << table << key
            << fields({{"Qty", 4},
                       {"Unit_Price", 6},
                       {"Rate", 14},
                       {"Net", 131},
                       {"Po_Item_Code", 129}})
            << false
            << updateText({QStringLiteral("\t!Qty = val(txQty.text)"),
                           QStringLiteral("\t!Unit_Price = val(txPrice.text)"),
                           QStringLiteral("\t!Rate = val(txRate.text)"),
                           QStringLiteral("\t!Net = val(txNet.text)"),
                           QStringLiteral("\t!Po_Item_Code = trim(txItem_Code.text)")});
        QTest::newRow("boolean from a text box")
            << table << key << fields({{"Is_Paid", 11}}) << false
            << updateText({QStringLiteral("\t!Is_Paid = txPaid.text")});
        QTest::newRow("empty base name")
            << table << key << fields({{"Code_", 202}}) << false
            << updateText({QStringLiteral("\t!Code_ = trim(tx.text)")});
        QTest::newRow("no columns")
            << table << key << FieldDescriptors() << false << updateText({});
        QTest::newRow("other table keeps O_No and Podt_No")
            << QStringLiteral("Customers") << QStringLiteral("Cust_Id") << fields({{"Cust_Id", 3}})
            << true
            << updateGridText({QStringLiteral("\t!Cust_Id = val(Flex.TextMatrix(i,0))")},
                              QStringLiteral("Customers"), QStringLiteral("Cust_Id"));
        QTest::newRow("no key column") << table << QString() << FieldDescriptors() << false
                                       << updateText({}, table, QString());
        QTest::newRow("grid converts all but characters with val")
            << table << key
            << fields({{"Is_Paid", 11}, {"Ship_Date", 133}, {"Tag", 129}, {"W_Code", 130}}) << true
            << updateGridText({QStringLiteral("\t!Is_Paid = val(Flex.TextMatrix(i,0))"),
                               QStringLiteral("\t!Ship_Date = val(Flex.TextMatrix(i,1))"),
                               QStringLiteral("\t!Tag = Trim(Flex.TextMatrix(i,2))"),
                               QStringLiteral("\t!W_Code = val(Flex.TextMatrix(i,3))")});
    }
    void writesOneStatementPerColumn() { check(); }
};

TABRIX_TEST_CLASS(TestBuildUpdate)
#include "tst_buildupdate.moc"
