#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "platform/textpane.h"
#include "runner/statementcaption.h"
#include "shell/statuspanels.h"
#include "support/serverfixture.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "transfer/importer.h"
#include "ui_frmmain.h"

using namespace tabrix;
using Kind = test::ScriptedPrompts::Kind;

namespace {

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
        text += QByteArray::number(i) + ',' +
                (bad.contains(i) ? QByteArray("bad") : "name" + QByteArray::number(i)) + ",city" +
                QByteArray::number(i) + "\r\n";
    }
    return text;
}

}  // namespace

// The "Data Transfer" tab as a user drives it: Locate, Process, the final box, the output
// pane, the list of refused lines, and stopping a run.
class TestDataImport : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    std::unique_ptr<test::SqliteFixture> fixture_;
    std::unique_ptr<test::WindowHarness> harness_;

    Ui::frmMain& ui() { return harness_->ui(); }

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
                 bool buildSql = true, bool runInsert = true) {
        ui().txSelTable->setText(table);
        ui().lsSelFlds->clear();
        ui().lsSelFlds->addItems(columns);
        ui().TxDtSource->setText(path);
        ui().chBuildSql->setChecked(buildSql);
        ui().chRunInsert->setChecked(runInsert);
        harness_->prompts.clearCalls();
        ui().cdDtProcess->click();
    }

    QStringList messages() const {
        QStringList texts;
        for (const auto& call : harness_->prompts.callsOf(Kind::Message)) {
            texts << call.text;
        }
        return texts;
    }

    QString paneText() { return platform::TextPane(ui().txOut).text(); }

    QString query(const QString& sql) const { return fixture_->run(sql).trimmed(); }

    // Column `column` of the refused-line list, from row 1 to the last row with a record.
    QStringList listColumn(int column) {
        QStringList texts;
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
    void init() {
        fixture_ = std::make_unique<test::SqliteFixture>(kSchema);
        QVERIFY(fixture_->isValid());
        harness_ = test::WindowHarness::loadedOn(fixture_->connectionString());
        platform::TextPane(ui().txOut).setText(QString());
    }
    void cleanup() {
        harness_.reset();
        fixture_.reset();
    }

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
    void checksBeforeItReadsAnything() {
        QFETCH(QString, table);
        QFETCH(QString, file);
        QFETCH(QStringList, columns);
        QFETCH(QString, message);
        const QString path = file.isEmpty() ? QString() : fileOf(peopleLines(3));
        ui().FlexMain->setRowCount(3);
        process(table, columns, path);
        QCOMPARE(messages(), QStringList{message});
        QCOMPARE(harness_->prompts.callsOf(Kind::Message).first().title, QStringLiteral("Tabrix"));
        QCOMPARE(paneText(), QString());
        QCOMPARE(ui().FlexMain->rowCount(), 3);
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM people;")), QStringLiteral("0"));
    }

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
        ui().opDG->click();
        process(QStringLiteral("people"), {"id", "name", "city"}, fileOf(peopleLines(25, {7, 19})),
                false, true);
        QCOMPARE(messages(), QStringList{"Process Complete! Total Lines: 25 Error: 2"});
        QCOMPARE(ui().FlexMain->rowCount(), 12);
        QCOMPARE(listColumn(1), (QStringList{"7\tbad\t" + listColumn(3).value(0),
                                             "19\tbad\t" + listColumn(3).value(1)}));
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
        ui().opDG->click();
        QCOMPARE(ui().dg_MainCaption->toolTip(), ui().dg_MainCaption->statement());
        QVERIFY(!ui().lblRecCount->isHidden());
    }

    // Every refused line is listed, whatever its shape: one field, none, or a statement with
    // a comma standing at its end.
    void recordsEveryRefusedLine_data() {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QStringList>("records");  // %e: the error
        QTest::addColumn<QStringList>("lineNumbers");
        QTest::newRow("one field") << QStringList{"name", "city"} << QByteArray("a,b\r\nbad\r\n")
                                   << QStringList{"bad"} << QStringList{"2"};
        QTest::newRow("empty line") << QStringList{"name", "city"} << QByteArray("\r\na,b\r\n")
                                    << QStringList{""} << QStringList{"1"};
        QTest::newRow("two skipped at the end")
            << QStringList{"name", "**", "**"} << QByteArray("a,b,c\r\n") << QStringList{"a\tb\t%e"}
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
        for (qsizetype i = 0; i < records.size(); ++i) {
            records[i].replace(QStringLiteral("%e"), errors.at(i));
        }
        QCOMPARE(listColumn(1), records);
        QCOMPARE(listColumn(2), lineNumbers);
        QCOMPARE(ui().dg_MainCaption->toolTip(), QStringLiteral("Lines the last import refused: ") +
                                                     QString::number(records.size()));
    }

    // The count Locate found is no limit: the file may have grown since.
    void listsMoreErrorsThanLocateCounted() {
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
        QCOMPARE(ui().FlexMain->rowCount(), 50);
        QCOMPARE(listColumn(2).size(), 40);
        QCOMPARE(listColumn(2).last(), QStringLiteral("40"));
        QCOMPARE(ui().pb1->maximum(), 40);
    }

    void locatesAFile_data() {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("panel");
        QTest::newRow("three lines") << true << peopleLines(3) << 3 << "3 Lines";
        QTest::newRow("empty file") << true << QByteArray() << 1 << "0 Lines";
        QTest::newRow("cancelled") << false << peopleLines(3) << 100 << "before";
    }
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

    void importsAnEmptyFile() {
        process(QStringLiteral("people"), {"id"}, fileOf(QByteArray()));
        QCOMPARE(messages(), QStringList{"Process Complete! Total Lines: 0 Error: 0"});
        QCOMPARE(ui().FlexMain->rowCount(), 10);
    }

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
    void importsIntoAServer() {
        QFETCH(QString, server);
        QFETCH(QString, schema);
        QFETCH(QString, values);
        const auto database = test::serverFixture(server, schema);
        if (!database->isAvailable()) {
            QSKIP(qPrintable(database->unavailableReason()));
        }
        QVERIFY(database->isValid());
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
        harness_.reset();
    }

    // The run ends after the group in hand; what was written stays written.
    void stopsInTheMiddle_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("Stop") << false;
    }
    void stopsInTheMiddle() {
        QFETCH(bool, escape);
        const qint64 group = transfer::Importer::kGroupLines;
        const int lines = int(group) * 200;
        const QString path = fileOf(peopleLines(lines));
        if (escape) {
            QCoreApplication::postEvent(
                ui().txOut, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        } else {
            QMetaObject::invokeMethod(ui().cdDtStop, &QPushButton::click, Qt::QueuedConnection);
        }
        process(QStringLiteral("people"), {"id", "name", "city"}, path);
        // A stop the user asked for is told in the status bar, with no box.
        QCOMPARE(messages(), QStringList());
        const QString status = harness_->window.statusPanels().panelText(3);
        const QRegularExpression told(
            QStringLiteral("^Stopped after \\d+\\.\\d s: (\\d+) of %1 Lines done, 0 refused;")
                .arg(lines));
        const QRegularExpressionMatch stopped = told.match(status);
        QVERIFY2(stopped.hasMatch(), qPrintable(status));
        const qint64 done = stopped.captured(1).toLongLong();
        QVERIFY(done > 0 && done < lines);
        QCOMPARE(done % group, 0);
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
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM people;")),
                 QString::number(done + lines));
    }
};

TABRIX_TEST_CLASS(TestDataImport)
#include "tst_dataimport.moc"
