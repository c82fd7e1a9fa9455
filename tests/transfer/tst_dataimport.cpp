/*
 * Drives the Data Transfer tab of the main window against a fresh SQLite database for each test,
 * or a server where one can be reached. It checks what a run leaves behind: message boxes, the
 * output pane, the status panels, the refused-line grid and the stored rows. Each test writes its
 * input into a temporary folder, fills the tab through process and presses Process. Scripted
 * prompts answer the file dialogs and record messages; they are cleared before each run, so
 * messages sees only that run. init builds the database and the window, cleanup drops them window
 * first, and query reads the stored rows through the fixture rather than the window.
 */
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "platform/textpane.h"
#include "runner/statementcaption.h"
#include "shell/statuspanels.h"
#include "support/serverfixture.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "transfer/delimitedfile.h"
#include "transfer/importer.h"
#include "ui_frmmain.h"

using namespace tabrix;
using Kind = test::ScriptedPrompts::Kind;

namespace {

// Persons starts with one row of Code 16, so generated keys begin at 17. people refuses a NULL
// name or the name bad, so lines can be refused on purpose. Order Lines has names that need
// quoting.
const QString kSchema = QStringLiteral(
    "CREATE TABLE Persons (Code integer, Name varchar(30), City varchar(30));"
    "INSERT INTO Persons VALUES (16, 'Old', 'York');"
    "CREATE TABLE people (id integer, name varchar(20) NOT NULL CHECK (name <> 'bad'),"
    " city varchar(20));"
    "CREATE TABLE \"Order Lines\" (\"Line No\" integer, \"say \"\"hi\"\"\" text);");

// "<i>,name<i>,city<i>" for each line, "bad" for the names of the lines given.
QByteArray peopleLines(int lines, const QList<int>& bad = {}) {
    QByteArray text;
    for (int i = 1; i <= lines; ++i) {
        // For example, peopleLines(2, {2}) gives 1,name1,city1 and then 2,bad,city2, each ending
        // in CR LF.
        text += QByteArray::number(i) + ',' +
                (bad.contains(i) ? QByteArray("bad") : "name" + QByteArray::number(i)) + ",city" +
                QByteArray::number(i) + "\r\n";
    }
    return text;
}

// How a file is read: CSV or plain, with a first line of names or not, and whether lines of
// other field counts are refused.
struct Reading {
    // The brace order csv, names, refuse is what calls such as {true, true, false} rely on.
    bool csv = false;
    bool names = false;
    bool refuseOtherCounts = false;
};

}  // namespace

// The "Data Transfer" tab as a user drives it: Locate, Process, the final box, the output
// pane, the list of refused lines, and stopping a run.
class TestDataImport : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Rebuilt in init for each test and each data row; some tests replace both.
    std::unique_ptr<test::SqliteFixture> fixture_;
    std::unique_ptr<test::WindowHarness> harness_;

    Ui::frmMain& ui() { return harness_->ui(); }

    // Writes the bytes to the named file in the temporary folder, replacing what it held, and
    // returns its path; the shared default name lets a later call overwrite an earlier file.
    QString fileOf(const QByteArray& bytes, const QString& name = QStringLiteral("in.csv")) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) < 0) {
            qFatal("cannot write the test file");
        }
        return path;
    }

    // Fills the tab and the chosen columns, and presses "Process..".
    void process(const QString& table, const QStringList& columns, const QString& path,
                 bool buildSql = true, bool runInsert = true, Reading reading = {}) {
        ui().txSelTable->setText(table);
        ui().lsSelFlds->clear();
        ui().lsSelFlds->addItems(columns);
        ui().TxDtSource->setText(path);
        ui().chBuildSql->setChecked(buildSql);
        ui().chRunInsert->setChecked(runInsert);
        ui().chCsv->setChecked(reading.csv);
        ui().chFirstLineNames->setChecked(reading.names);
        ui().chRefuseFieldCount->setChecked(reading.refuseOtherCounts);
        // Clearing the recorded prompt calls makes messages and callsOf see only this run's
        // prompts.
        harness_->prompts.clearCalls();
        ui().cdDtProcess->click();
    }

    // Panel 3 carries the run's summary.
    QString status() { return harness_->window.statusPanels().panelText(3); }

    QStringList messages() const {
        QStringList texts;
        for (const auto& call : harness_->prompts.callsOf(Kind::Message)) {
            texts << call.text;
        }
        return texts;
    }

    QString paneText() { return platform::TextPane(ui().txOut).text(); }

    // Runs SQL on the fixture's own connection; its output has one row per line, with fields
    // joined by |.
    QString query(const QString& sql) const { return fixture_->run(sql).trimmed(); }

    // Column `column` of the refused-line list, from row 1 to the last row with a record.
    QStringList listColumn(int column) {
        QStringList texts;
        // Row 0 is skipped as the hidden row. The loop stops at the first empty cell, because the
        // grid holds more rows than records: 10 plus one for each refused line.
        for (int row = 1; row < ui().FlexMain->rowCount(); ++row) {
            const QTableWidgetItem* item = ui().FlexMain->item(row, column);
            if (item == nullptr) {
                break;
            }
            texts << item->text();
        }
        return texts;
    }

private slots:
    // Runs before every test and every data row: a new database from kSchema, a window loaded on
    // it, and an empty output pane so that pane checks start clean.
    void init() {
        fixture_ = std::make_unique<test::SqliteFixture>(kSchema);
        QVERIFY(fixture_->isValid());
        harness_ = test::WindowHarness::loadedOn(fixture_->connectionString());
        platform::TextPane(ui().txOut).setText(QString());
    }
    // The window goes first, so its connection is closed before the database fixture is dropped.
    void cleanup() {
        harness_.reset();
        fixture_.reset();
    }

    // Build Sql and Run Insert start checked, and Stop stays off until a run starts.
    void opensReadyToBuildAndRun() {
        QVERIFY(ui().chBuildSql->isChecked());
        QVERIFY(ui().chRunInsert->isChecked());
        QVERIFY(!ui().cdDtStop->isEnabled());
        QCOMPARE(ui().cdDtStop->text(), QStringLiteral("Stop"));
    }

    void checksBeforeItReadsAnything_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("message");
        QTest::newRow("no table") << ""
                                  << "in.csv" << QStringList{"A"}
                                  << "A table name is needed.  Process Aborted.";
        QTest::newRow("no file, no columns either")
            << "people"
            << "" << QStringList{} << "You need to locate a file to import.";
        QTest::newRow("no columns")
            << "people"
            << "in.csv" << QStringList{} << "You haven't added any column names.  Process Aborted.";
    }
    // Each missing input stops the run with a single box titled Tabrix before anything changes:
    // the grid keeps its 3 rows, the pane stays empty and so does people. The row with neither a
    // file nor columns shows that the file is checked before the columns.
    void checksBeforeItReadsAnything() {
        QFETCH(QString, table);
        QFETCH(QString, file);
        QFETCH(QStringList, columns);
        QFETCH(QString, message);
        // Only rows that name a file get one written; the others pass an empty path.
        const QString path = file.isEmpty() ? QString() : fileOf(peopleLines(3));
        ui().FlexMain->setRowCount(3);
        process(table, columns, path);
        QCOMPARE(messages(), QStringList{message});
        QCOMPARE(harness_->prompts.callsOf(Kind::Message).first().title, QStringLiteral("Tabrix"));
        QCOMPARE(paneText(), QString());
        QCOMPARE(ui().FlexMain->rowCount(), 3);
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM people;")), QStringLiteral("0"));
    }

    // With Run Insert off, the statements only go to the pane. Code_pkid fills Code with keys one
    // above the existing 16, so 17 and 18, and the file's own first field is dropped. ** skips a
    // file field, a quote is doubled, ~ becomes CR LF and an empty field is written as ''.
    void buildsTheStatementsWithoutRunningThem() {
        process(QStringLiteral("Persons"), {"Code_pkid", "Name", "**", "City"},
                fileOf("A1,O'Brien,x,Leeds\r\nA2,Ann~Lee, y ,\r\n"), true, false);
        QCOMPARE(messages(), QStringList{"Process Complete! Total Lines: 2 Error: 0"});
        // Keys count up per line although nothing was written.
        QCOMPARE(paneText(),
                 QStringLiteral(
                     "\r\nINSERT into Persons (Code,Name,City) VALUES (17,'O''Brien','Leeds');"
                     "\r\n\r\n**"
                     "\r\nINSERT into Persons (Code,Name,City) VALUES (18,'Ann\r\nLee','');"
                     "\r\n\r\n**"));
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM Persons;")), QStringLiteral("1"));
        // The grid is reset to 10 rows and 4 columns even when no line was refused.
        QCOMPARE(ui().FlexMain->rowCount(), 10);
        QCOMPARE(ui().FlexMain->columnCount(), 4);
        QVERIFY(ui().opFlex->isChecked());
        QVERIFY(!ui().FlexMain->isHidden());
    }

    void writesThePersonsExample() {
        process(QStringLiteral("Persons"), {"Code_pkid", "Name", "**", "City"},
                fileOf("A1,O'Brien,x,Leeds\r\n"));
        QCOMPARE(messages(), QStringList{"Process Complete! Total Lines: 1 Error: 0"});
        QCOMPARE(paneText(),
                 QStringLiteral(
                     "\r\nINSERT into Persons (Code,Name,City) VALUES (17,'O''Brien','Leeds');"
                     "\r\n\r\n**"));
        QCOMPARE(query(QStringLiteral("SELECT * FROM Persons WHERE Code = 17;")),
                 QStringLiteral("17|O'Brien|Leeds"));
    }

    void listsTheRefusedLines() {
        // The grid view is chosen first, so the run itself must switch back to the refused-line
        // list.
        ui().opDG->click();
        process(QStringLiteral("people"), {"id", "name", "city"}, fileOf(peopleLines(25, {7, 19})),
                false, true);
        QCOMPARE(messages(), QStringList{"Process Complete! Total Lines: 25 Error: 2"});
        // 12 rows: 10 plus the 2 refused lines.
        QCOMPARE(ui().FlexMain->rowCount(), 12);
        // A record shows its fields joined by tabs, the line column gives its place in the file,
        // and the reason holds the database's error text.
        QCOMPARE(listColumn(1), (QStringList{"7\tbad\tcity7", "19\tbad\tcity19"}));
        QCOMPARE(listColumn(2), (QStringList{"7", "19"}));
        QVERIFY2(listColumn(3).value(0).contains(QStringLiteral("CHECK constraint failed")),
                 qPrintable(listColumn(3).value(0)));
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM people;")), QStringLiteral("23"));
        QVERIFY(ui().opFlex->isChecked());
        QVERIFY(!ui().FlexMain->isHidden());
        QVERIFY(ui().dg_Main->isHidden());
        QCOMPARE(paneText(), QString());
        // It reads like a report: headers, no blank first row or column, the whole reason
        // in a tool tip, and above it a caption of its own.
        QTableWidget* list = ui().FlexMain;
        QStringList headers;
        for (int column = 1; column < list->columnCount(); ++column) {
            headers << list->horizontalHeaderItem(column)->text();
        }
        QCOMPARE(headers, (QStringList{"Record", "Line", "Reason"}));
        QVERIFY(list->isColumnHidden(0));
        QVERIFY(list->isRowHidden(0));
        QCOMPARE(list->item(1, 3)->toolTip(), listColumn(3).value(0));
        QCOMPARE(ui().dg_MainCaption->toolTip(),
                 QStringLiteral("Lines the last import refused: 2"));
        QVERIFY(ui().lblRecCount->isHidden());
        // Switching back to the grid restores the caption's statement tool tip and shows the
        // record count again.
        ui().opDG->click();
        QCOMPARE(ui().dg_MainCaption->toolTip(), ui().dg_MainCaption->statement());
        QVERIFY(!ui().lblRecCount->isHidden());
    }

    // Every refused line is listed, whatever its shape: one field, none, or a statement with
    // a comma standing at its end.
    void recordsEveryRefusedLine_data() {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QStringList>("lineNumbers");
        QTest::newRow("one field") << QStringList{"name", "city"} << QByteArray("a,b\r\nbad\r\n")
                                   << QStringList{"bad"} << QStringList{"2"};
        QTest::newRow("empty line") << QStringList{"name", "city"} << QByteArray("\r\na,b\r\n")
                                    << QStringList{""} << QStringList{"1"};
        QTest::newRow("two skipped at the end")
            << QStringList{"name", "**", "**"} << QByteArray("a,b,c\r\n") << QStringList{"a\tb\tc"}
            << QStringList{"1"};
    }
    void recordsEveryRefusedLine() {
        QFETCH(QStringList, columns);
        QFETCH(QByteArray, lines);
        QFETCH(QStringList, records);
        QFETCH(QStringList, lineNumbers);
        process(QStringLiteral("people"), columns, fileOf(lines));
        const QStringList errors = listColumn(3);
        QCOMPARE(errors.size(), records.size());
        QVERIFY(!errors.contains(QString()));
        QCOMPARE(listColumn(1), records);
        QCOMPARE(listColumn(2), lineNumbers);
        QCOMPARE(ui().dg_MainCaption->toolTip(), QStringLiteral("Lines the last import refused: ") +
                                                     QString::number(records.size()));
    }

    // The count Locate found is no limit: the file may have grown since.
    void listsMoreErrorsThanLocateCounted() {
        // Locate counts 2 lines and sets the progress maximum to 2; the same path is then
        // rewritten with 40 lines, all of them refused.
        const QString path = fileOf(peopleLines(2));
        harness_->prompts.answerOpenFile(path);
        ui().cdDTLocate->click();
        QCOMPARE(ui().pb1->maximum(), 2);
        QList<int> bad;
        for (int i = 1; i <= 40; ++i) {
            bad << i;
        }
        fileOf(peopleLines(40, bad));
        process(QStringLiteral("people"), {"id", "name", "city"}, path);
        QCOMPARE(messages(), QStringList{"Process Complete! Total Lines: 40 Error: 40"});
        // 50 rows: 10 plus the 40 refused lines, so the list grows past both Locate's count and
        // the initial rows.
        QCOMPARE(ui().FlexMain->rowCount(), 50);
        QCOMPARE(listColumn(2).size(), 40);
        QCOMPARE(listColumn(2).last(), QStringLiteral("40"));
        // The progress maximum is raised to the number of lines actually read.
        QCOMPARE(ui().pb1->maximum(), 40);
    }

    void locatesAFile_data() {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("panel");
        QTest::newRow("three lines") << true << peopleLines(3) << 3 << "3 Lines";
        // An empty file gives a maximum of 1, not 0, while the panel still says 0 Lines.
        QTest::newRow("empty file") << true << QByteArray() << 1 << "0 Lines";
        QTest::newRow("cancelled") << false << peopleLines(3) << 100 << "before";
    }
    // Locate opens one file dialog filtered to csv and txt. Choosing a file sets the source path,
    // the progress maximum and the line count in panel 1. Cancelling leaves the path and the panel
    // as they were, with the maximum at 100.
    void locatesAFile() {
        QFETCH(bool, chosen);
        QFETCH(QByteArray, bytes);
        QFETCH(int, maximum);
        QFETCH(QString, panel);
        const QString path = fileOf(bytes);
        ui().TxDtSource->setText(QStringLiteral("before.csv"));
        const QString panelBefore = harness_->window.statusPanels().panelText(1);
        harness_->prompts.answerOpenFile(chosen ? std::optional<QString>(path) : std::nullopt);
        ui().cdDTLocate->click();
        const auto dialogs = harness_->prompts.callsOf(Kind::OpenFile);
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs.first().file.filters, QStringList{"Text,CSV (*.csv *.txt)"});
        QCOMPARE(dialogs.first().file.defaultExtension, QStringLiteral("*.csv"));
        QCOMPARE(ui().TxDtSource->text(), chosen ? path : QStringLiteral("before.csv"));
        QCOMPARE(ui().pb1->maximum(), maximum);
        QCOMPARE(harness_->window.statusPanels().panelText(1), chosen ? panel : panelBefore);
    }

    // An empty file still completes, with 0 lines, and leaves the 10-row grid.
    void importsAnEmptyFile() {
        process(QStringLiteral("people"), {"id"}, fileOf(QByteArray()));
        QCOMPARE(messages(), QStringList{"Process Complete! Total Lines: 0 Error: 0"});
        QCOMPARE(ui().FlexMain->rowCount(), 10);
    }

    // A path that does not exist gives a single box that quotes the path and ends in Process
    // Aborted, and the grid keeps its 3 rows. The system's error text in the middle of the message
    // is not compared.
    void namesAFileItCannotOpen() {
        const QString path = folder_.filePath(QStringLiteral("gone.csv"));
        ui().FlexMain->setRowCount(3);
        process(QStringLiteral("people"), {"id"}, path);
        const QStringList boxes = messages();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(QStringLiteral("The file \"") + path +
                                          QStringLiteral("\" cannot be read: ")),
                 qPrintable(boxes.first()));
        QVERIFY(boxes.first().endsWith(QStringLiteral("Process Aborted.")));
        QCOMPARE(ui().FlexMain->rowCount(), 3);
    }

    void readsEveryLineEnd_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR LF") << QByteArray("1,a\r\n2,b\r\n3,c");
        QTest::newRow("LF") << QByteArray("1,a\n2,b\n3,c\n");
        QTest::newRow("CR") << QByteArray("1,a\r2,b\r3,c\r");
    }
    // CR LF, LF and a lone CR all end lines; the CR LF row has no final line break and still
    // counts 3 lines.
    void readsEveryLineEnd() {
        QFETCH(QByteArray, bytes);
        process(QStringLiteral("people"), {"id", "name"}, fileOf(bytes), false, true);
        QCOMPARE(messages(), QStringList{"Process Complete! Total Lines: 3 Error: 0"});
        QCOMPARE(query(QStringLiteral("SELECT group_concat(id || name, ' ') FROM people;")),
                 QStringLiteral("1a 2b 3c"));
    }

    void readsEachLineAsUtf8ElseWindows1252_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("said");
        QTest::newRow("UTF-8") << QByteArray("1,M\xC3\xBCller,\xE2\x82\xAC\r\n")
                               << "the file was read as UTF-8.";
        QTest::newRow("Latin-1") << QByteArray("1,M\xFCller,\x80\r\n")
                                 << "line 1 was not UTF-8 and was read as Windows-1252.";
        QTest::newRow("UTF-8 but one line")
            << QByteArray(
                   "1,M\xC3\xBCller,\xE2\x82\xAC\r\n2,M\xFCller,\x80\r\n"
                   "3,M\xC3\xBCller,\xE2\x82\xAC\r\n4,M\xFCller,\x80\r\n")
            << "lines 2 and 4 were not UTF-8 and were read as Windows-1252.";
    }
    // Each line is decoded on its own, so one file may mix both encodings. Every line must store
    // the same name and city, one row for each LF in the file, and the status must end by naming
    // the lines that fell back.
    void readsEachLineAsUtf8ElseWindows1252() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, said);
        process(QStringLiteral("people"), {"id", "name", "city"}, fileOf(bytes), false, true);
        QCOMPARE(
            query(QStringLiteral("SELECT group_concat(name || ' ' || city, '|') FROM people;")),
            QStringList(bytes.count('\n'), QStringLiteral("Müller €")).join(QLatin1Char('|')));
        const QString status = harness_->window.statusPanels().panelText(3);
        QVERIFY2(status.endsWith(said), qPrintable(status));
    }

    void refusesALineWithANulCharacter() {
        process(QStringLiteral("people"), {"id", "name"},
                fileOf(QByteArray("1,a\r\n2,b\0c\r\n3,d\r\n", 16)));
        QCOMPARE(messages(), QStringList{"Process Complete! Total Lines: 3 Error: 1"});
        QCOMPARE(listColumn(2), QStringList{"2"});
        QCOMPARE(listColumn(3), QStringList{"The line holds a NUL character."});
        QCOMPARE(query(QStringLiteral("SELECT group_concat(name, ' ') FROM people;")),
                 QStringLiteral("a d"));
        QVERIFY(!paneText().contains(QChar(u'\0')));
    }

    // The table name with a space and the column name with embedded double quotes must be quoted
    // for the insert to reach them.
    void quotesNamesThatAreNotPlain() {
        process(QStringLiteral("Order Lines"), {"Line No", "say \"hi\""}, fileOf("5,hello\r\n"),
                false, true);
        QCOMPARE(messages(), QStringList{"Process Complete! Total Lines: 1 Error: 0"});
        QCOMPARE(query(QStringLiteral("SELECT * FROM \"Order Lines\";")),
                 QStringLiteral("5|hello"));
    }

    // Into a server's table whose names need quoting, values with backslashes, quotes, line
    // breaks and emoji arrive as the file holds them, as the server's own client reads them.
    void importsIntoAServer_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("values");  // each row's values in hex, by the client
        QTest::newRow("PostgreSQL")
            << "PostgreSQL"
            << "CREATE TABLE \"it's \"\"odd\"\" `t`\" (id integer, \"first name\" text,"
               " \"it's\" text, \"Zoë\" text);"
            << "SELECT id || '|' || encode(convert_to(\"first name\", 'UTF8'), 'hex') || '|' ||"
               " encode(convert_to(\"it's\", 'UTF8'), 'hex') || '|' ||"
               " encode(convert_to(\"Zoë\", 'UTF8'), 'hex') FROM \"it's \"\"odd\"\" `t`\""
               " ORDER BY id";
        QTest::newRow("MariaDB") << "MariaDB"
                                 << "CREATE TABLE `it's \"odd\" ``t``` (id int, `first name` text,"
                                    " `it's` text, `Zoë` text);"
                                 << "SELECT concat_ws('|', id, lower(hex(`first name`)),"
                                    " lower(hex(`it's`)), lower(hex(`Zoë`)))"
                                    " FROM `it's \"odd\" ``t``` ORDER BY id";
    }
    // Skipped when the server cannot be reached. id_pkid numbers the rows from 1 in the empty
    // table and drops the file's first field. ~ becomes CR LF, backslashes and quotes stay as
    // typed, and ** as a value is stored as text. Values are compared as UTF-8 hex on the server's
    // side, so no client escaping can hide a difference.
    void importsIntoAServer() {
        QFETCH(QString, server);
        QFETCH(QString, schema);
        QFETCH(QString, values);
        const auto database = test::serverFixture(server, schema);
        if (!database->isAvailable()) {
            QSKIP(qPrintable(database->unavailableReason()));
        }
        QVERIFY(database->isValid());
        // The window is reloaded on the server, replacing the one init opened on SQLite.
        harness_ = test::WindowHarness::loadedOn(database->connectionString());
        process(QStringLiteral("it's \"odd\" `t`"), {"id_pkid", "first name", "it's", "Zoë"},
                fileOf(" x ,C:\\new,O'Neil ~ 2nd line,😀 Zoë\r\n"
                       "y,\\\\srv\\share\\,it's \"q\",**\r\n"));
        QCOMPARE(messages(), QStringList{"Process Complete! Total Lines: 2 Error: 0"});
        const auto hex = [](const QString& text) {
            return QString::fromLatin1(text.toUtf8().toHex());
        };
        QCOMPARE(database->rows(values),
                 QStringLiteral("1|") + hex(QStringLiteral("C:\\new")) + QLatin1Char('|') +
                     hex(QStringLiteral("O'Neil \r\n 2nd line")) + QLatin1Char('|') +
                     hex(QStringLiteral("😀 Zoë")) + QStringLiteral("\n2|") +
                     hex(QStringLiteral("\\\\srv\\share\\")) + QLatin1Char('|') +
                     hex(QStringLiteral("it's \"q\"")) + QLatin1Char('|') +
                     hex(QStringLiteral("**")));
        // The window is released while the local server fixture still exists; otherwise it would
        // hold its connection until cleanup, after the fixture is gone.
        harness_.reset();
    }

    // A file whose first lines hold a quoted field is read as CSV; otherwise the choice made
    // last stays, and is kept for the next run of the program.
    void choosesCsvForAQuotedFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("csvBefore");
        QTest::addColumn<bool>("csv");
        QTest::addColumn<QString>("said");
        QTest::newRow("quoted fields")
            << QByteArray("\"id\",\"name\"\r\n1,x\r\n") << false << true
            << "Read as CSV (quoted fields): the file's first lines hold a field in double quotes.";
        QTest::newRow("plain file, CSV chosen last")
            << QByteArray("1,x\r\n") << true << true
            << "Read as CSV (quoted fields), as chosen last.";
        QTest::newRow("plain file")
            << QByteArray("1,x\r\n") << false << false
            << "Read as plain fields, split at every comma: no field of the file's first lines "
               "is in double quotes.";
    }
    // Locate looks at the file's first lines and checks the CSV box when a field is quoted, or
    // else keeps the earlier choice; the status and the sample label say which applied. Loading a
    // new window shows that the choice was saved.
    void choosesCsvForAQuotedFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, csvBefore);
        QFETCH(bool, csv);
        QFETCH(QString, said);
        ui().chCsv->setChecked(csvBefore);
        harness_->prompts.answerOpenFile(fileOf(bytes));
        ui().cdDTLocate->click();
        QCOMPARE(ui().chCsv->isChecked(), csv);
        QCOMPARE(status(), said);
        QCOMPARE(ui().lblSampleText->text().contains(QStringLiteral("double quotes")), csv);
        harness_ = test::WindowHarness::loadedOn(fixture_->connectionString());
        QCOMPARE(ui().chCsv->isChecked(), csv);
        ui().chCsv->setChecked(false);
    }

    // Quoted commas, quotes and line breaks, NULL and the empty text, fields placed by the
    // first line's names, and a refused record listed under the line it begins on.
    void readsCsvWithAFirstLineOfNames() {
        // The first line names the columns in another order, City, Name, Code, so fields are
        // placed by name, and Code_pkid still generates keys 17 to 19. Lines are counted
        // physically, so the quoted line break makes six.
        process(QStringLiteral("Persons"), {"Code_pkid", "Name", "City"},
                fileOf("\"City\",\"Name\",\"Code\"\r\n"
                       "Leeds,\"O'Brien, Pat \"\"PJ\"\"\",x\r\n"
                       "York,\"two\r\nlines\",y\r\n"
                       ",\"\",z\r\n"
                       "Hull,\"bad\"quote,w\r\n"),
                true, true, {true, true, false});
        QCOMPARE(messages(), QStringList{"Process Complete! Total Lines: 6 Error: 1"});
        // Names are compared as hex so that exact quotes and line breaks show. quote(City) tells
        // NULL from empty text: an unquoted empty field is stored as NULL, a quoted empty one as
        // ''.
        QCOMPARE(query(QStringLiteral("SELECT Code, hex(Name), quote(City) FROM Persons"
                                      " WHERE Code > 16 ORDER BY Code;")),
                 QStringLiteral("17|") +
                     QString::fromLatin1(QByteArray("O'Brien, Pat \"PJ\"").toHex().toUpper()) +
                     QStringLiteral("|'Leeds'\n18|") +
                     QString::fromLatin1(QByteArray("two\r\nlines").toHex().toUpper()) +
                     QStringLiteral("|'York'\n19||NULL"));
        QCOMPARE(listColumn(1), QStringList{"Hull\tbadquote\tw"});
        QCOMPARE(listColumn(2), QStringList{"6"});
        QCOMPARE(listColumn(3), QStringList{"Field 2 has text after its closing quote."});
        QVERIFY(paneText().contains(
            QStringLiteral("INSERT into Persons (Code,Name,City) VALUES (19,'',NULL);")));
        QVERIFY2(status().startsWith(QStringLiteral(
                     "6 Lines done, 1 refused; read as CSV (quoted fields), the first line as "
                     "names: 3 columns matched by name, 0 by place; the file was read as UTF-8.")),
                 qPrintable(status()));
    }

    // The output pane makes CR LF of every line break it holds: the statements Build Sql writes
    // there keep a CSV value's lone LF and CR when the pane runs them.
    void keepsLineBreaksThroughThePane() {
        // CSV without a names line, so Code takes the file's 1 to 3. Each quoted value holds an
        // LF, a CR or a CR LF, which makes 6 lines. Running the pane must store each break just as
        // the file held it.
        process(QStringLiteral("Persons"), {"Code", "Name"},
                fileOf("1,\"a\nb\"\r\n2,\"c\rd\"\r\n3,\"e\r\nf\"\r\n"), true, false,
                {true, false, false});
        QCOMPARE(messages(), QStringList{"Process Complete! Total Lines: 6 Error: 0"});
        ui().cdExecQry->click();
        // Code < 16 leaves out the row that kSchema inserted.
        QCOMPARE(query(QStringLiteral("SELECT Code, hex(Name) FROM Persons WHERE Code < 16"
                                      " ORDER BY Code;")),
                 QStringLiteral("1|610A62\n2|630D64\n3|650D0A66"));
    }

    // Lines of other field counts are written as far as they go, and the status names them;
    // or they are refused, each with its counts.
    void reportsLinesOfOtherFieldCounts_data() {
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<QString>("said");
        QTest::newRow("written short")
            << false << "1|a|x\n2|b|NULL\n3|c|y\n4|d|z" << QStringList{}
            << "lines 3 and 4 had more fields than the 3 columns: the extra fields were left out; "
               "line 2 had fewer fields than the 3 columns: the columns without a field were left "
               "out";
        QTest::newRow("refused")
            << true << "1|a|x"
            << QStringList{"2 fields, 3 columns", "4 fields, 3 columns", "5 fields, 3 columns"}
            << "lines 3 and 4 had more fields than the 3 columns and were refused; line 2 had "
               "fewer fields than the 3 columns and was refused";
    }
    void reportsLinesOfOtherFieldCounts() {
        QFETCH(bool, refuse);
        QFETCH(QString, stored);
        QFETCH(QStringList, reasons);
        QFETCH(QString, said);
        process(QStringLiteral("people"), {"id", "name", "city"},
                fileOf("1,a,x\r\n2,b\r\n3,c,y,extra\r\n4,d,z,e,f\r\n"), false, true,
                {false, false, refuse});
        QCOMPARE(query(QStringLiteral(
                     "SELECT id, name, coalesce(city, 'NULL') FROM people ORDER BY id;")),
                 stored);
        QCOMPARE(listColumn(3), reasons);
        QVERIFY2(status().contains(said), qPrintable(status()));
    }

    // "Build Sql" starts with a separator line when the pane holds a statement that does not
    // end with one, so that the pane runs as it reads.
    void writesASeparatorBeforeItsStatements_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // One statement as Build Sql writes it: a leading CR LF, the insert, a blank line, then
        // **.
        const QString entry = QStringLiteral("\r\nINSERT into people (id) VALUES ('1');\r\n\r\n**");
        QTest::newRow("a statement") << "SELECT * FROM big"
                                     << "SELECT * FROM big\r\n**" + entry;
        QTest::newRow("a separator already") << "SELECT 1\r\n**\r\n"
                                             << "SELECT 1\r\n**\r\n" + entry;
        QTest::newRow("empty") << "" << entry;
    }
    // The pane starts with the row's text. Build Sql appends its statements, first adding CR LF
    // and ** when the text does not already end in a separator; an empty pane gets the statements
    // alone.
    void writesASeparatorBeforeItsStatements() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        platform::TextPane(ui().txOut).setText(before);
        process(QStringLiteral("people"), {"id"}, fileOf("1\r\n"), true, false);
        QCOMPARE(paneText(), after);
    }

    // A table written out by the DBMS's own client as CSV, with its names in the first line,
    // comes back equal into an empty copy: quotes, commas, line breaks, blanks, NULLs, empty
    // texts, unicode, numbers, dates and bytes.
    void importsWhatTheClientsWrote_data() {
        QTest::addColumn<QString>("dbms");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("exportSql");  // %1: the file
        QTest::addColumn<QStringList>("columns");
        // The 3000 generated rows cycle with n through quotes, commas, line breaks, blanks, empty
        // texts and NULLs.
        QTest::newRow("sqlite3 -csv")
            << "SQLite"
            << "CREATE TABLE src (id INTEGER, name TEXT, note TEXT, amount REAL, created TEXT);"
               "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 3000)"
               " INSERT INTO src SELECT n,"
               " CASE n % 5 WHEN 0 THEN 'O''Brien, Pat \"PJ\" ' || n"
               " WHEN 1 THEN 'Zoë Çelik 😀 ' || n WHEN 2 THEN '  blanks  ' WHEN 3 THEN '' END,"
               " CASE n % 4 WHEN 0 THEN 'line one' || char(13, 10) || 'line two'"
               " WHEN 1 THEN 'lf' || char(10) || 'only, with a comma'"
               " WHEN 3 THEN '\"quoted\", \\back\\slash ~tilde' END,"
               " CASE WHEN n % 7 <> 0 THEN n * 1.25 END,"
               " CASE WHEN n % 11 <> 0 THEN date('2020-01-01', '+' || n || ' days') ||"
               " ' 12:34:56' END FROM g;"
               "CREATE TABLE copy AS SELECT * FROM src WHERE 0;"
            << ".headers on\n.mode csv\n.output %1\nSELECT * FROM src;\n"
            << QStringList{"id", "name", "note", "amount", "created"};
        QTest::newRow("psql \\copy csv header")
            << "PostgreSQL"
            << "CREATE TABLE src (id integer, name text, note text, amount numeric(12,2),"
               " created timestamp, flag boolean, data bytea);"
               "INSERT INTO src SELECT n,"
               " CASE n % 5 WHEN 0 THEN 'O''Brien, Pat \"PJ\" ' || n"
               " WHEN 1 THEN 'Zoë Çelik 😀 ' || n WHEN 2 THEN '  blanks  ' WHEN 3 THEN '' END,"
               " CASE n % 4 WHEN 0 THEN E'line one\\r\\nline two'"
               " WHEN 1 THEN E'lf\\nonly, with a comma'"
               " WHEN 3 THEN '\"quoted\", \\back\\slash ~tilde' END,"
               " CASE WHEN n % 7 <> 0 THEN n * 1.25 END,"
               " CASE WHEN n % 11 <> 0 THEN timestamp '2020-01-01 12:34:56.789' + n * interval"
               " '1 day' END,"
               " CASE n % 3 WHEN 0 THEN true WHEN 1 THEN false END,"
               " CASE WHEN n % 6 <> 0 THEN decode(lpad(to_hex(n), 8, '0') || '00ff0a0d', 'hex')"
               " END FROM generate_series(1, 3000) n;"
               "CREATE TABLE copy (LIKE src);"
            << "\\copy src to '%1' csv header\n"
            << QStringList{"id", "name", "note", "amount", "created", "flag", "data"};
    }
    // Has the DBMS's own client write src to CSV with a names line, imports that file into the
    // empty copy, and requires both tables to hold the same rows: both EXCEPT counts must be 0,
    // with 3000 rows and 3000 distinct ids, so no row is lost or doubled.
    void importsWhatTheClientsWrote() {
        QFETCH(QString, dbms);
        QFETCH(QString, schema);
        QFETCH(QString, exportSql);
        QFETCH(QStringList, columns);
        std::unique_ptr<test::ServerFixture> server;
        std::function<QString(const QString&)> run;
        if (dbms == QLatin1String("SQLite")) {
            // For SQLite, the fixture is replaced by one with this schema, and the window is
            // reloaded on it.
            fixture_ = std::make_unique<test::SqliteFixture>(schema);
            QVERIFY(fixture_->isValid());
            harness_ = test::WindowHarness::loadedOn(fixture_->connectionString());
            run = [this](const QString& sql) { return fixture_->run(sql).trimmed(); };
        } else {
            server = test::serverFixture(dbms, schema);
            if (!server->isAvailable()) {
                QSKIP(qPrintable(server->unavailableReason()));
            }
            QVERIFY(server->isValid());
            harness_ = test::WindowHarness::loadedOn(server->connectionString());
            // The lambda holds server by reference; server lives to the end of the function,
            // beyond every call of run.
            run = [&server](const QString& sql) { return server->rows(sql); };
        }
        const QString path = folder_.filePath(QStringLiteral("written.csv"));
        run(exportSql.arg(path));
        process(QStringLiteral("copy"), columns, path, false, true, {true, true, false});
        // The expected count comes from CountLines on the written file, since quoted line breaks
        // make it larger than the row count.
        QCOMPARE(messages(),
                 QStringList{QStringLiteral("Process Complete! Total Lines: %1 Error: 0")
                                 .arg(transfer::CountLines(path).lines)});
        QCOMPARE(
            run(QStringLiteral(
                "SELECT (SELECT count(*) FROM (SELECT * FROM src EXCEPT SELECT * FROM copy) a),"
                " (SELECT count(*) FROM (SELECT * FROM copy EXCEPT SELECT * FROM src) b),"
                " (SELECT count(*) FROM copy), (SELECT count(DISTINCT id) FROM copy);")),
            QStringLiteral("0|0|3000|3000"));
        // Released before the local server fixture is destroyed.
        harness_.reset();
    }

    // The run ends after the group in hand; what was written stays written.
    void stopsInTheMiddle_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("Stop") << false;
    }
    // A run 200 groups long is stopped by an Escape or a Stop click queued before Process is
    // pressed, so the stop is delivered only while the run handles events. The stop may land after
    // any whole group, so done is checked by its bounds and its divisibility rather than by a
    // fixed count.
    void stopsInTheMiddle() {
        QFETCH(bool, escape);
        const qint64 group = transfer::Importer::kGroupLines;
        const int lines = int(group) * 200;
        const QString path = fileOf(peopleLines(lines));
        if (escape) {
            QCoreApplication::postEvent(
                ui().txOut, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        } else {
            // A queued call, like the posted key, waits for the event loop that the run enters.
            QMetaObject::invokeMethod(ui().cdDtStop, &QPushButton::click, Qt::QueuedConnection);
        }
        process(QStringLiteral("people"), {"id", "name", "city"}, path);
        // A stop the user asked for is told in the status bar, with no box.
        QCOMPARE(messages(), QStringList());
        const QString status = harness_->window.statusPanels().panelText(3);
        // Captures the number of lines done; the seconds have one decimal place, and nothing is
        // refused.
        const QRegularExpression told(
            QStringLiteral("^Stopped after \\d+\\.\\d s: (\\d+) of %1 Lines done, 0 refused;")
                .arg(lines));
        const QRegularExpressionMatch stopped = told.match(status);
        QVERIFY2(stopped.hasMatch(), qPrintable(status));
        const qint64 done = stopped.captured(1).toLongLong();
        QVERIFY(done > 0 && done < lines);
        // Only whole groups are written, so done is an exact multiple of kGroupLines.
        QCOMPARE(done % group, 0);
        // The table, the pane and the progress bar must all agree on that count.
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM people;")), QString::number(done));
        QCOMPARE(paneText().count(QStringLiteral("INSERT into")), done);
        QCOMPARE(ui().pb1->value(), done);
        QVERIFY(!ui().cdDtStop->isEnabled());
        QVERIFY(ui().cdDtProcess->isEnabled());
        // Escape outside a run does nothing.
        QTest::keyClick(ui().txOut, Qt::Key_Escape);
        harness_->prompts.clearCalls();
        ui().cdDtProcess->click();
        QCOMPARE(
            messages(),
            QStringList{QStringLiteral("Process Complete! Total Lines: %1 Error: 0").arg(lines)});
        // people was not emptied, so it holds the stopped run's rows plus every line of the second
        // run.
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM people;")),
                 QString::number(done + lines));
    }
};

TABRIX_TEST_CLASS(TestDataImport)
#include "tst_dataimport.moc"
