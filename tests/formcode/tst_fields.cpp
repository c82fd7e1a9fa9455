/*
 * Checks two formcode helpers with data-driven rows: ControlBaseName, whose rows show it drops
 * everything up to and including the first underscore and keeps the case of the rest, and
 * typeClassOf, which sorts numeric type codes into TypeClass groups. Each _data slot fills a
 * table, and the slot of the same name fetches those columns by name, so a column added in one
 * must be fetched in the other.
 */
#include <QTest>

#include "formcode/fields.h"
#include "support/testregistry.h"

using namespace tabrix;
using formcode::TypeClass;

class TestFields : public QObject {
    Q_OBJECT

private slots:
    // A name without an underscore comes back whole, a trailing underscore leaves an empty base
    // ("Code_" gives ""), and only the first underscore splits ("Po_Item_Code" gives "Item_Code").
    void controlBaseName_data() {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("baseName");
        QTest::newRow("prefix") << "Cust_Name"
                                << "Name";
        QTest::newRow("short prefix") << "O_No"
                                      << "No";
        QTest::newRow("no underscore") << "Amount"
                                       << "Amount";
        QTest::newRow("only the first underscore") << "Po_Item_Code"
                                                   << "Item_Code";
        QTest::newRow("leading underscore") << "_Flag"
                                            << "Flag";
        QTest::newRow("trailing underscore") << "Code_"
                                             << "";
        QTest::newRow("case kept") << "cust_NAME"
                                   << "NAME";
        QTest::newRow("empty") << ""
                               << "";
    }
    void controlBaseName() {
        QFETCH(QString, fieldName);
        QFETCH(QString, baseName);
        QCOMPARE(formcode::ControlBaseName(fieldName), baseName);
    }

    void typeClass_data() {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<TypeClass>("typeClass");
        QTest::newRow("whole number") << QList<int>{3} << TypeClass::WholeNumber;
        QTest::newRow("number") << QList<int>{4, 5, 6, 14, 131} << TypeClass::Number;
        QTest::newRow("date") << QList<int>{7, 135} << TypeClass::Date;
        QTest::newRow("boolean") << QList<int>{11} << TypeClass::Boolean;
        QTest::newRow("character") << QList<int>{129, 200, 202} << TypeClass::Character;
        // The Other row pins codes that sit close to the recognised ones, such as 2, 128, 130 and
        // 201, so a wider mapping would fail here.
        QTest::newRow("other") << QList<int>{0,   2,   16,  17,  20,  72, 128,
                                             130, 133, 134, 201, 203, 205}
                               << TypeClass::Other;
    }
    void typeClass() {
        QFETCH(QList<int>, codes);
        QFETCH(TypeClass, typeClass);
        // QCOMPARE returns from the slot at the first mismatch, so once one code of a row fails,
        // the codes after it go unchecked.
        for (int code : codes) {
            QCOMPARE(formcode::typeClassOf(code), typeClass);
        }
    }
};

TABRIX_TEST_CLASS(TestFields)
#include "tst_fields.moc"
