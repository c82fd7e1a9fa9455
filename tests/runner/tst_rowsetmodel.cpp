/*
 * Checks runner::RowSetModel, the model behind the result grid, together with runner::cellText and
 * wholeCellText, and db::RowSet's keeping of timestamps. Rows come from test::numberedValues,
 * whose column 1 the tests read as each row's number from 0, so after a sort numbersInGridOrder
 * shows where every original row went. The cell tests look at the text and roles data gives, set
 * against value and exactValue, which must keep the stored value whole. The sort tests call
 * sortByColumn and compare the resulting row numbers with the expected order for each column type.
 */
#include <QFont>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "db/adotypes.h"
#include "rowsetbuilder.h"
#include "runner/celltext.h"
#include "runner/rowsetmodel.h"
#include "support/testregistry.h"

using namespace tabrix;
namespace AdoType = db::AdoType;

// The rows of the result grid: the text each value shows, NULL apart, and the header sort.
class TestRowSetModel : public QObject {
    Q_OBJECT

    static QList<int> numbersInGridOrder(const runner::RowSetModel& model) {
        // Column 1 of each shown row, so a sorted grid yields the original row numbers in display
        // order.
        QList<int> numbers;
        for (int row = 0; row < model.rowCount(); ++row) {
            numbers << model.value(row, 1).toInt();
        }
        return numbers;
    }

private slots:
    // The grid's text of a value is the value's own text (see the data layer's tests), with
    // NULL said and a long binary value cut.
    void cellText_data() {
        // Binary shows as "0x" and lowercase hex; 65 bytes show only the first 64 as 128 hex
        // digits, then "...".
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("NULL") << QVariant() << "NULL";
        QTest::newRow("empty text") << QVariant(QString()) << "";
        // The sign of minus zero is kept.
        QTest::newRow("minus zero") << QVariant(-0.0) << "-0";
        QTest::newRow("binary") << QVariant(QByteArray("\x0a\xff", 2)) << "0x0aff";
        QTest::newRow("long binary cut")
            << QVariant(QByteArray(65, '\xff')) << "0x" + QString(128, QLatin1Char('f')) + "...";
    }
    void cellText() {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(runner::cellText(value), text);
    }

    // A cell shows a bounded beginning of a long value, cut with an ellipsis, whatever the
    // characters; the value itself stays whole.
    void showsTheBeginningOfALongValue_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        // Every text row is built around this limit, so the cases follow any change to it.
        const auto chars = runner::kShownChars;
        QTest::newRow("short text whole") << QVariant(QStringLiteral("hello")) << "hello";
        QTest::newRow("exactly the limit")
            << QVariant(QString(chars, QLatin1Char('x'))) << QString(chars, QLatin1Char('x'));
        // One character past the limit cuts to the limit and adds the ellipsis character, U+2026.
        QTest::newRow("one more") << QVariant(QString(chars + 1, QLatin1Char('x')))
                                  << QString(chars, QLatin1Char('x')) + QChar(0x2026);
        // 10 << 20 is 10,485,760 characters.
        QTest::newRow("10 MB") << QVariant(QString(10 << 20, QLatin1Char('y')))
                               << QString(chars, QLatin1Char('y')) + QChar(0x2026);
        // Cut among the bytes of three- and four-byte characters, never inside one.
        const QString euros = QString(2000, QChar(0x20AC));
        // Each euro sign is three bytes in UTF-8; the cut still counts QChar units, not bytes.
        QTest::newRow("three-byte characters")
            << QVariant(euros) << euros.left(chars) + QChar(0x2026);
        // A four-byte character is two QChar units, so 1000 of them make 2000 units.
        const QString faces = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(1000);
        QTest::newRow("four-byte characters")
            << QVariant(faces) << faces.left(chars) + QChar(0x2026);
        // Replacing each "00" with "01" gives 64 "01" pairs, the hex of the first 64 bytes, then
        // "..." rather than the text's ellipsis.
        QTest::newRow("long binary")
            << QVariant(QByteArray(100000, '\x01'))
            << "0x" +
                   QString(128, QLatin1Char('0'))
                       .replace(QStringLiteral("00"), QStringLiteral("01")) +
                   "...";
    }
    void showsTheBeginningOfALongValue() {
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        // The column type follows the value's type, so binary and text go through their own
        // display paths.
        const int type = value.typeId() == QMetaType::QByteArray ? AdoType::LongVarBinary
                                                                 : AdoType::LongVarWChar;
        runner::RowSetModel model;
        model.setRows(test::numberedValues(type, {value}));
        QCOMPARE(model.data(model.index(0, 0)).toString(), shown);
        QCOMPARE(model.value(0, 0), value);
        // The whole text is never cut: 2 + 2 per byte for binary, so 100000 bytes give 200002
        // characters, and the full length for text.
        QCOMPARE(runner::wholeCellText(model.value(0, 0)).size(),
                 value.typeId() == QMetaType::QByteArray ? 2 + 2 * value.toByteArray().size()
                                                         : value.toString().size());
    }

    // A decimal shows the digits the database gave, its trailing zeros too, and leaves the
    // grid with them.
    void showsADecimalWithItsDigits() {
        runner::RowSetModel model;
        // Decimals are given as text so their digits, trailing zeros included, reach the model as
        // written.
        model.setRows(test::numberedValues(
            AdoType::Numeric, {QStringLiteral("0.1000000000"), QStringLiteral("-12.50")}));
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("0.1000000000"));
        QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("-12.50"));
        // exactValue keeps "-12.50", while value gives the double -12.5.
        QCOMPARE(runner::wholeCellText(model.exactValue(1, 0)), QStringLiteral("-12.50"));
        QCOMPARE(model.value(1, 0), QVariant(-12.5));
    }

    void showsNamesValuesAndNullApart() {
        // The second row is started but never set, so both its cells are NULL.
        auto rows = std::make_shared<db::RowSet>(
            db::Columns{test::column(QStringLiteral("Amount"), AdoType::Double),
                        test::column(QStringLiteral("Note"), AdoType::VarWChar)});
        rows->startRow();
        rows->setDouble(0, 7.25);
        rows->setText(1, QString());
        rows->startRow();
        runner::RowSetModel model;
        model.setRows(rows);

        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Amount"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Note"));
        QCOMPARE(model.columns().at(0).adoType, AdoType::Double);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("7.25"));
        // The number column is right-aligned and the text column is not.
        QCOMPARE(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
                 int(Qt::AlignRight));
        QCOMPARE(model.data(model.index(0, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, 0);

        // Empty text is plain and empty; NULL shows a word drawn unlike any stored text.
        const QModelIndex empty = model.index(0, 1);
        const QModelIndex null = model.index(1, 1);
        QCOMPARE(model.data(empty).toString(), QString());
        QVERIFY(!model.data(empty, Qt::FontRole).isValid());
        QVERIFY(!model.isNull(0, 1));
        QCOMPARE(model.data(null).toString(), runner::kNullText);
        QVERIFY(model.data(null, Qt::FontRole).value<QFont>().italic());
        QVERIFY(model.data(null, Qt::ForegroundRole).isValid());
        QVERIFY(model.isNull(1, 1));
        // Row 1 holds no Amount, and row 2 and column -1 lie outside the grid; each gives an
        // invalid value.
        QVERIFY(!model.value(1, 0).isValid());
        QVERIFY(!model.value(2, 0).isValid());
        QVERIFY(!model.value(0, -1).isValid());

        // With no row set the model is empty and refuses to sort.
        model.setRows(nullptr);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 0);
        QVERIFY(!model.value(0, 0).isValid());
        QVERIFY(!model.sortByColumn(0));
    }

    // Dates and times keep their day and time of day in any year, before the first Julian
    // day too (PostgreSQL gives -infinity as the year -9999).
    void keepsDatesAndTimesOfAnyYear_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::newRow("2024") << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 500), Qt::UTC);
        QTest::newRow("year 1") << QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("before the first Julian day, at noon")
            << QDateTime(QDate(-9999, 1, 1), QTime(12, 30, 15, 250), Qt::UTC);
        QTest::newRow("before the first Julian day, at midnight")
            << QDateTime(QDate(-9999, 1, 1), QTime(0, 0), Qt::UTC);
    }
    void keepsDatesAndTimesOfAnyYear() {
        QFETCH(QDateTime, moment);
        db::RowSet rows(db::Columns{test::column(QStringLiteral("At"), AdoType::DBTimeStamp)});
        rows.startRow();
        // The date and time go in apart and must come back as the same UTC moment.
        rows.setDateTime(0, moment.date(), moment.time());
        QCOMPARE(rows.value(0, 0).toDateTime(), moment);
    }

    void sortsAscendingByType_data() {
        QTest::addColumn<int>("adoType");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QList<int>>("order");  // the rows, numbered from 0, as sorted

        // NULL (row 3) first, then -1, 9, 10, 100 by value, not by their text.
        QTest::newRow("whole numbers as numbers, NULL first")
            << AdoType::Integer << QVariantList{10, 9, 100, QVariant(), -1}
            << QList<int>{3, 4, 1, 0, 2};
        // Whole and fractional values sort together: -0.5, 2, 2.5, 3.
        QTest::newRow("whole and fractional numbers")
            << AdoType::Double << QVariantList{2.5, qint64{2}, -0.5, qint64{3}}
            << QList<int>{2, 1, 0, 3};
        // These differ beyond a double's digits, so the order needs the decimal text:
        // -12345678901234567890, 9.25, then 12345678901234567890.5.
        QTest::newRow("decimals beyond a double's digits")
            << AdoType::Decimal
            << QVariantList{QStringLiteral("12345678901234567890.5"), QStringLiteral("9.25"),
                            QStringLiteral("-12345678901234567890")}
            << QList<int>{2, 1, 0};
        // NULL, then 2023-12-31, then the two 2024-03-05 values by time of day, 08:00 before
        // 09:00.
        QTest::newRow("dates as dates")
            << AdoType::Date
            << QVariantList{QDateTime(QDate(2024, 3, 5), QTime(9, 0), Qt::UTC),
                            QDateTime(QDate(2023, 12, 31), QTime(23, 59), Qt::UTC),
                            QDateTime(QDate(2024, 3, 5), QTime(8, 0), Qt::UTC), QVariant()}
            << QList<int>{3, 1, 2, 0};
        // The empty text (row 4) comes first; "alpha" and "Alpha" tie regardless of case and keep
        // their rows' order, 1 then 3.
        QTest::newRow("text without regard to case, equal text in its own order")
            << AdoType::VarWChar
            << QVariantList{QStringLiteral("beta"), QStringLiteral("alpha"),
                            QStringLiteral("Gamma"), QStringLiteral("Alpha"), QString()}
            << QList<int>{4, 1, 3, 0, 2};
        // "10" sorts before "9" because the column holds text.
        QTest::newRow("digits in a text column as text")
            << AdoType::VarWChar << QVariantList{QStringLiteral("10"), QStringLiteral("9")}
            << QList<int>{0, 1};
        // A NULL, then the number, then the date, then the text.
        QTest::newRow("mixed values: numbers, then dates, then text")
            << AdoType::Variant
            << QVariantList{QStringLiteral("x"), QDate(2020, 1, 1), 5, QVariant()}
            << QList<int>{3, 2, 1, 0};
    }
    void sortsAscendingByType() {
        QFETCH(int, adoType);
        QFETCH(QVariantList, values);
        QFETCH(QList<int>, order);
        runner::RowSetModel model;
        model.setRows(test::numberedValues(adoType, values));
        // sortByColumn returns true when the column exists and the sort is done.
        QVERIFY(model.sortByColumn(0));
        QCOMPARE(numbersInGridOrder(model), order);
        QCOMPARE(model.sortColumn(), 0);
        // Sorting ascending again keeps the order.
        QVERIFY(model.sortByColumn(0));
        QCOMPARE(numbersInGridOrder(model), order);
    }

    // Text sorts as its case-folded text, beyond ASCII and beyond the 16-bit characters too.
    void sortsTextAsItsCaseFoldedText() {
        // Greek sigma in three forms, accented and plain e, letters outside the 16-bit range, a
        // ligature, sharp s, U+FFFD, an emoji and the empty text.
        const QStringList texts = {QStringLiteral("Σa"),          QStringLiteral("σb"),
                                   QStringLiteral("ςc"),          QStringLiteral("É"),
                                   QStringLiteral("e"),           QStringLiteral("\U00010400x"),
                                   QStringLiteral("\U00010428a"), QStringLiteral("z"),
                                   QStringLiteral("Zz"),          QStringLiteral("\uFB00"),
                                   QStringLiteral("ß"),           QStringLiteral("\uFFFD"),
                                   QStringLiteral("😀"),           QString()};
        QVariantList values;
        for (const QString& text : texts) {
            values << text;
        }
        QList<int> expected(texts.size());
        std::iota(expected.begin(), expected.end(), 0);
        // The expected order is a stable sort by QString comparison of the case-folded text, so
        // ties keep their rows' order.
        std::stable_sort(expected.begin(), expected.end(), [&texts](int a, int b) {
            return texts.at(a).toCaseFolded() < texts.at(b).toCaseFolded();
        });
        runner::RowSetModel model;
        model.setRows(test::numberedValues(AdoType::VarWChar, values));
        QVERIFY(model.sortByColumn(0));
        QCOMPARE(numbersInGridOrder(model), expected);
    }

    // The values b, a, b, a give two ties of each, so the order of ties can be seen.
    void sortStartsFromTheRowSetsOwnOrderAndKeepsTheSelection() {
        runner::RowSetModel model;
        model.setRows(test::numberedValues(
            AdoType::VarWChar,
            {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}));
        QTableView grid;
        grid.setSelectionBehavior(QAbstractItemView::SelectRows);
        grid.setModel(&model);
        // Sorting first by the row numbers checks that the next sort does not start from that
        // order.
        QVERIFY(model.sortByColumn(1));
        QVERIFY(model.sortByColumn(0));
        // Ties keep the statement's order, not the order of the sort before.
        QCOMPARE(numbersInGridOrder(model), (QList<int>{1, 3, 0, 2}));
        // rowSetRow maps a grid row to its row in the row set.
        QCOMPARE(model.rowSetRow(0), 1);
        // Backwards too.
        QVERIFY(model.sortByColumn(0, Qt::DescendingOrder));
        // Descending puts the b rows first, with ties still in row set order.
        QCOMPARE(numbersInGridOrder(model), (QList<int>{0, 2, 1, 3}));
        QCOMPARE(model.sortOrder(), Qt::DescendingOrder);
        QVERIFY(model.sortByColumn(0));

        // After the ascending sort the grid order is 1, 3, 0, 2, so grid row 2 is row set row 0.
        grid.selectRow(2);  // row set row 0
        // Sorting by row number moves row set row 0 to grid row 0, and the selection must move
        // with it.
        QVERIFY(model.sortByColumn(1));
        const QModelIndexList selected = grid.selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), 0);
        QCOMPARE(model.value(selected.first().row(), 1).toInt(), 0);
        // With two columns, 2 and -1 are out of range and are refused.
        QVERIFY(!model.sortByColumn(2));
        QVERIFY(!model.sortByColumn(-1));
    }
};

TABRIX_TEST_CLASS(TestRowSetModel)
#include "tst_rowsetmodel.moc"
