/*
 * Checks the pure helpers behind reading SQLite results. db::namesFromView restores the column
 * names the driver shortened, and db::holdsAnyStorageClass picks the columns whose values may be
 * of any storage class. db::exactQuery and db::lengthsQuery build statements that wrap a query to
 * read its values exactly or to sum their byte lengths.
 */
#include <QTest>

#include "db/sqliteresult.h"
#include "support/testregistry.h"

using namespace tabrix;

// How the names SQLite's driver shortens are taken from SQLite's catalogue of a view of the
// query, and which columns make a result be read with each value's storage class.
class TestSqliteResult : public QObject {
    Q_OBJECT

private slots:
    void takesTheNamesTheDriverShortened_data() {
        QTest::addColumn<QStringList>("driver");
        QTest::addColumn<QStringList>("view");
        QTest::addColumn<QStringList>("names");
        // The view names the duplicate "x:1", and the driver's "x" is kept for it. The first "x"
        // takes the view's "a.x", whose last part matches it.
        QTest::newRow("a column holding a dot beside its short twin")
            << QStringList{"x", "x", "id"} << QStringList{"a.x", "x:1", "id"}
            << QStringList{"a.x", "x", "id"};
        QTest::newRow("an expression and an alias")
            << QStringList{"5", "q"} << QStringList{"1.5", "p.q"} << QStringList{"1.5", "p.q"};
        // Here the ":1" suffix is dropped, and both columns take "a.b".
        QTest::newRow("a second column of the same dotted name")
            << QStringList{"b", "b"} << QStringList{"a.b", "a.b:1"} << QStringList{"a.b", "a.b"};
        QTest::newRow("a name that is no shortening of the view's stays")
            << QStringList{"y"} << QStringList{"z"} << QStringList{"y"};
        // When the driver's name already equals the view's, the colon and digits stay.
        QTest::newRow("a column named with a colon and digits")
            << QStringList{"t:1"} << QStringList{"t:1"} << QStringList{"t:1"};
        // Without names from a view, the driver's names are kept.
        QTest::newRow("no view") << QStringList{"x"} << QStringList{} << QStringList{"x"};
    }
    void takesTheNamesTheDriverShortened() {
        QFETCH(QStringList, driver);
        QFETCH(QStringList, view);
        QFETCH(QStringList, names);
        QCOMPARE(db::namesFromView(driver, view), names);
    }

    void readsColumnsOfAnyStorageClassExactly_data() {
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<bool>("exactly");
        // The cases follow SQLite's affinity rules: an empty type or one containing BLOB gives
        // BLOB affinity. The INT rule comes first, though, so BLOBINT gives INTEGER, and DATE
        // gives NUMERIC.
        QTest::newRow("no declared type, or computed") << "" << true;
        QTest::newRow("BLOB") << "BLOB" << true;
        QTest::newRow("a blob of another name") << "my blob" << true;
        QTest::newRow("varchar") << "varchar(40)" << false;
        QTest::newRow("INTEGER") << "INTEGER" << false;
        QTest::newRow("INT before BLOB") << "BLOBINT" << false;
        QTest::newRow("TEXT") << "TEXT" << false;
        QTest::newRow("a date, as numeric") << "DATE" << false;
    }
    void readsColumnsOfAnyStorageClassExactly() {
        QFETCH(QString, typeName);
        QFETCH(bool, exactly);
        db::Column column;
        column.typeName = typeName;
        QCOMPARE(db::holdsAnyStorageClass(column), exactly);
    }

    void writesTheQueriesAboveTheQuery() {
        // Each wrapped column becomes a prefix letter and exact text: i for integers, r for reals
        // in 21 significant digits through %!.20e, and t or b for text and blobs in hex. The
        // trailing semicolon is dropped, and the closing parenthesis goes on a line of its own.
        QCOMPARE(db::exactQuery(QStringLiteral("select a, b from t -- end;\n;"), 2),
                 QStringLiteral("with q(c1, c2) as (\nselect a, b from t -- end\n) select "
                                "case typeof(c1) when 'integer' then 'i' || c1 when 'real' then "
                                "'r' || printf('%!.20e', c1) when 'text' then 't' || hex(c1) "
                                "when 'blob' then 'b' || hex(c1) end, case typeof(c2) when "
                                "'integer' then 'i' || c2 when 'real' then 'r' || printf('%!.20e', "
                                "c2) when 'text' then 't' || hex(c2) when 'blob' then 'b' || "
                                "hex(c2) end from q"));
        // The indexes 0 and 2 count from 0 and name c1 and c3. Each sum counts bytes, because the
        // value is cast to blob first.
        QCOMPARE(db::lengthsQuery(QStringLiteral("select * from t"), 3, {0, 2}),
                 QStringLiteral("with q(c1, c2, c3) as (\nselect * from t\n) select "
                                "sum(length(cast(c1 as blob))), sum(length(cast(c3 as blob))) "
                                "from q"));
    }
};

TABRIX_TEST_CLASS(TestSqliteResult)
#include "tst_sqliteresult.moc"
