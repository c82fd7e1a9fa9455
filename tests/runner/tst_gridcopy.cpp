#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "db/adotypes.h"
#include "rowsetbuilder.h"
#include "runner/gridcopy.h"
#include "runner/gridcsv.h"
#include "runner/resultview.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
namespace AdoType = db::AdoType;

namespace {

struct Cell {
    int row;
    int column;
};

// ID, Name, City; row 1 has no City.
std::shared_ptr<db::RowSet> customers() {
    auto rows = std::make_shared<db::RowSet>(
        db::Columns{test::column(QStringLiteral("ID"), AdoType::Integer),
                    test::column(QStringLiteral("Name"), AdoType::VarWChar),
                    test::column(QStringLiteral("City"), AdoType::VarWChar)});
    const QList<QVariantList> values = {
        {3, QStringLiteral("Ann"), QStringLiteral("Leeds")},
        {1, QStringLiteral("Bob"), QVariant()},
        {2, QStringLiteral("Cy\tO'Neil"), QStringLiteral("York")},
    };
    for (const QVariantList& row : values) {
        rows->startRow();
        for (int column = 0; column < row.size(); ++column) {
            test::storeValue(*rows, column, row.at(column),
                             column == 0 ? AdoType::Integer : AdoType::VarWChar);
        }
    }
    return rows;
}

QString platformLines(QString text) {
#ifndef Q_OS_WIN
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    return text;
}

}  // namespace

Q_DECLARE_METATYPE(QList<QStringList>)
Q_DECLARE_METATYPE(QList<Cell>)
Q_DECLARE_METATYPE(tabrix::runner::CsvFields)

// Ctrl+C in the result grid: the selected cells as tab-separated text under their column
// names.
class TestGridCopy : public QObject {
    Q_OBJECT

private slots:
    void writesTabSeparatedText_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("text");
        QTest::newRow("names only")
            << QStringList{"ID", "Name"} << QList<QStringList>{} << "ID\tName";
        QTest::newRow("rows under the names")
            << QStringList{"ID", "Name"} << QList<QStringList>{{"1", "Ann"}, {"2", "Bob"}}
            << "ID\tName\r\n1\tAnn\r\n2\tBob";
        QTest::newRow("empty cells keep their place")
            << QStringList{"A", "B", "C"} << QList<QStringList>{{"", "x", ""}}
            << "A\tB\tC\r\n\tx\t";
        QTest::newRow("a TAB inside a cell")
            << QStringList{"A"} << QList<QStringList>{{"a\tb"}} << "A\r\n\"a\tb\"";
        QTest::newRow("line breaks inside a cell")
            << QStringList{"A", "B"} << QList<QStringList>{{"a\r\nb", "c\nd"}}
            << "A\tB\r\n\"a\r\nb\"\t\"c\nd\"";
        QTest::newRow("a cell that begins with a quote")
            << QStringList{"A"} << QList<QStringList>{{"\"x\" y"}} << "A\r\n\"\"\"x\"\" y\"";
        QTest::newRow("quotes inside a plain cell stay")
            << QStringList{"A"} << QList<QStringList>{{"O\"Neil"}} << "A\r\nO\"Neil";
        QTest::newRow("a column name with a TAB")
            << QStringList{"my\tcol"} << QList<QStringList>{{"1"}} << "\"my\tcol\"\r\n1";
    }
    void writesTabSeparatedText() {
        QFETCH(QStringList, names);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, text);
        QCOMPARE(runner::tabSeparatedText(names, rows), text);
    }

    void copiesTheSelectedCellsOfTheGrid_data() {
        QTest::addColumn<bool>("wholeRows");
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<QList<Cell>>("selected");
        QTest::addColumn<QString>("text");
        QTest::newRow("rows, NULL empty") << true << -1 << QList<Cell>{{0, 0}, {1, 0}}
                                          << "ID\tName\tCity\r\n3\tAnn\tLeeds\r\n1\tBob\t";
        QTest::newRow("rows apart, in grid order, selected from the bottom")
            << true << -1 << QList<Cell>{{2, 0}, {0, 0}}
            << "ID\tName\tCity\r\n3\tAnn\tLeeds\r\n2\t\"Cy\tO'Neil\"\tYork";
        QTest::newRow("sorted grid") << true << 0 << QList<Cell>{{0, 0}, {1, 0}}
                                     << "ID\tName\tCity\r\n1\tBob\t\r\n2\t\"Cy\tO'Neil\"\tYork";
        QTest::newRow("one cell") << false << -1 << QList<Cell>{{0, 1}} << "Name\r\nAnn";
        QTest::newRow("cells on a diagonal")
            << false << -1 << QList<Cell>{{0, 0}, {2, 2}} << "ID\tCity\r\n3\t\r\n\tYork";
    }
    void copiesTheSelectedCellsOfTheGrid() {
        QFETCH(bool, wholeRows);
        QFETCH(int, sortColumn);
        QFETCH(QList<Cell>, selected);
        QFETCH(QString, text);
        test::WindowHarness harness;
        harness.window.resultView().showRows(customers(), QStringLiteral("select * from Cust"));
        QTableView* grid = harness.ui().dg_Main;
        if (sortColumn >= 0) {
            QVERIFY(harness.window.resultView().model().sortByColumn(sortColumn));
        }
        grid->setSelectionBehavior(wholeRows ? QAbstractItemView::SelectRows
                                             : QAbstractItemView::SelectItems);
        const auto flags = QItemSelectionModel::Select |
                           (wholeRows ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate);
        for (const Cell& cell : selected) {
            grid->selectionModel()->select(grid->model()->index(cell.row, cell.column), flags);
        }
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), platformLines(text));
    }

    void leavesTheClipboardAloneWithoutASelection() {
        test::WindowHarness harness;
        harness.window.resultView().showRows(customers(), QStringLiteral("select * from Cust"));
        QTableView* grid = harness.ui().dg_Main;
        grid->setCurrentIndex(grid->model()->index(1, 1));
        grid->clearSelection();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }

    void writesCsvLinesAsRfc4180_data() {
        QTest::addColumn<runner::CsvFields>("fields");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain, blanks kept")
            << runner::CsvFields{"a", " b ", "1.5"} << "a, b ,1.5\r\n";
        QTest::newRow("comma, quote, line breaks")
            << runner::CsvFields{"x,y", "say \"hi\"", "two\r\nlines", "cr\ronly"}
            << "\"x,y\",\"say \"\"hi\"\"\",\"two\r\nlines\",\"cr\ronly\"\r\n";
        QTest::newRow("NULL empty, empty text quoted")
            << runner::CsvFields{std::nullopt, QString(), "z"} << ",\"\",z\r\n";
        QTest::newRow("beyond ASCII")
            << runner::CsvFields{QStringLiteral("Müller €")} << QStringLiteral("Müller €\r\n");
    }
    void writesCsvLinesAsRfc4180() {
        QFETCH(runner::CsvFields, fields);
        QFETCH(QString, line);
        QCOMPARE(runner::csvLine(fields), line);
    }

    void countsRowsAsPeopleRead() {
        QCOMPARE(runner::saveGridQuestion(1000000, 1),
                 QStringLiteral("All 1,000,000 rows or the 1 selected row?"));
        QCOMPARE(runner::selectedRowsChoice(12345), QStringLiteral("The 12,345 selected rows"));
        QCOMPARE(runner::allRowsChoice(1), QStringLiteral("All 1 row"));
    }

    // Save Grid writes the rows as the grid orders them, or only the selected ones, every
    // value whole, as UTF-8. While rows are selected (a click selects one) it asks which.
    void savesTheGridOrTheSelectedRows_data() {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("choice");          // the answer to the question; -1 cancels it
        QTest::addColumn<QByteArray>("content");  // empty: no file is written
        const QByteArray head = "ID,Name,City\r\n";
        const QByteArray all =
            head + "1,Bob,\r\n2,\"Cy\tO'Neil, \"\"Jr\"\"\",York\r\n3,Ann,\"\"\r\n";
        QTest::newRow("every row, sorted by ID") << QList<int>{} << 0 << all;
        QTest::newRow("the selected rows, in grid order")
            << QList<int>{2, 0} << 1 << head + "1,Bob,\r\n3,Ann,\"\"\r\n";
        QTest::newRow("every row, though one is selected") << QList<int>{1} << 0 << all;
        QTest::newRow("the question cancelled") << QList<int>{1} << -1 << QByteArray();
    }
    void savesTheGridOrTheSelectedRows() {
        QFETCH(QList<int>, selected);
        QFETCH(int, choice);
        QFETCH(QByteArray, content);
        auto rows = std::make_shared<db::RowSet>(
            db::Columns{test::column(QStringLiteral("ID"), AdoType::Integer),
                        test::column(QStringLiteral("Name"), AdoType::VarWChar),
                        test::column(QStringLiteral("City"), AdoType::VarWChar)});
        const QList<QVariantList> values = {
            {3, QStringLiteral("Ann"), QString()},
            {1, QStringLiteral("Bob"), QVariant()},
            {2, QStringLiteral("Cy\tO'Neil, \"Jr\""), QStringLiteral("York")}};
        for (const QVariantList& row : values) {
            rows->startRow();
            for (int column = 0; column < row.size(); ++column) {
                test::storeValue(*rows, column, row.at(column),
                                 column == 0 ? AdoType::Integer : AdoType::VarWChar);
            }
        }
        test::WindowHarness harness;
        harness.state().rsGrid = rows;
        harness.window.resultView().showRows(rows, QStringLiteral("select * from Cust"));
        QVERIFY(harness.window.resultView().model().sortByColumn(0));
        QTableView* grid = harness.ui().dg_Main;
        for (const int row : selected) {
            grid->selectionModel()->select(grid->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("grid.csv"));
        if (!selected.isEmpty()) {
            harness.prompts.answerChoice(choice < 0 ? std::nullopt : std::optional<int>(choice));
        }
        if (!content.isEmpty()) {
            harness.prompts.answerSaveFile(path);
        }
        harness.ui().cdSaveGrid->click();
        QVERIFY(harness.prompts.allAnswered());
        const auto asked = harness.prompts.callsOf(test::ScriptedPrompts::Kind::Choice);
        QCOMPARE(asked.size(), selected.isEmpty() ? 0 : 1);
        if (selected.size() == 1) {
            QCOMPARE(asked.first().text, QStringLiteral("All 3 rows or the 1 selected row?"));
            QCOMPARE(asked.first().choices, (QStringList{"All 3 rows", "The selected row"}));
        } else if (selected.size() == 2) {
            QCOMPARE(asked.first().text, QStringLiteral("All 3 rows or the 2 selected rows?"));
        }
        QFile file(path);
        if (content.isEmpty()) {
            QVERIFY(!file.exists());
            return;
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"grid.csv"});
        QVERIFY(harness.prompts.callsOf(test::ScriptedPrompts::Kind::Message).isEmpty());
    }
};

TABRIX_TEST_CLASS(TestGridCopy)
#include "tst_gridcopy.moc"
