/*
 * Checks that Tabrix reads every table of the Access sample files exactly as mdbtools' mdb-export
 * writes them. The data function asks mdb-tables for each file's tables and makes one test row per
 * table. The test exports that table with mdb-export, then runs a select of the whole table
 * through the window's grid and through a data-layer connection on both the Rows and Blocks read
 * paths. Each result goes through firstDifference: readValue rewrites Tabrix's values into
 * mdb-export's text, and exportedValue reduces the export's Single and Double numbers to their
 * shortest digits. A test row is skipped when its file or mdbtools is absent.
 */
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <charconv>
#include <cmath>

#include "db/adotypes.h"
#include "db/connection.h"
#include "platform/textpane.h"
#include "support/testenvironment.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;

namespace {

// Each name is resolved through test::accessFixture; an empty path gives that file one test row,
// which skips.
const QStringList kFiles = {QStringLiteral("nwind.mdb"), QStringLiteral("DateTestDatabase.mdb")};

// What mdbtools' own programs print: tables one a line (the system tables too), and a table's
// rows as mdb-export
// writes them with tabs between the values, line breaks, tabs and backslashes escaped, binary
// data in hexadecimal and NULL as the word.
QString mdbOutput(const QString& program, const QStringList& arguments) {
    // Waits without a time limit and keeps only standard output, so a program that fails gives
    // empty or partial text, and tablesOf turns empty text into no tables.
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList tablesOf(const QString& file) {
    return mdbOutput(QStringLiteral("mdb-tables"),
                     {QStringLiteral("-S"), QStringLiteral("-1"), file})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QList<QStringList> exportedRows(const QString& file, const QString& table) {
    // The -T format gives seconds and no fraction, the same form readValue gives a QDateTime.
    const QString output =
        mdbOutput(QStringLiteral("mdb-export"),
                  {QStringLiteral("-H"), QStringLiteral("-Q"), QStringLiteral("-e"),
                   QStringLiteral("-d"), QStringLiteral("\t"), QStringLiteral("-b"),
                   QStringLiteral("hex"), QStringLiteral("-0"), QStringLiteral("NULL"),
                   QStringLiteral("-T"), QStringLiteral("%Y-%m-%d %H:%M:%S"), file, table});
    QList<QStringList> rows;
    // mdb-export escapes line breaks inside values, so each remaining line is one row.
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        rows << line.split(QLatin1Char('\t'));
    }
    return rows;
}

bool isSingle(const db::Column& column) {
    return column.adoType == db::AdoType::Single;
}

bool isReal(const db::Column& column) {
    return isSingle(column) || column.adoType == db::AdoType::Double;
}

template <typename Number>
QString shortest(Number value) {
    // 64 characters are enough for the shortest round-trip form of any float or double.
    char text[64];
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    return QString::fromLatin1(text, written.ptr - text);
}

// A number of a Single or Double column by its shortest digits; mdb-export writes a Single
// with more digits than it holds.
QString realText(double value, const db::Column& column) {
    // A Single holding 0.1 prints as "0.1" as a float but as "0.10000000149011612" as a double, so
    // the column's own width is used.
    return isSingle(column) ? shortest(static_cast<float>(value)) : shortest(value);
}

QString exportedValue(const QString& text, const db::Column& column) {
    // NULL and every non-real column pass through unchanged.
    if (!isReal(column) || text == QLatin1String("NULL")) {
        return text;
    }
    const QByteArray latin = text.toLatin1();
    double value = 0;
    // If the text does not parse, value keeps its 0 and compares as "0".
    std::from_chars(latin.data(), latin.data() + latin.size(), value);
    return realText(value, column);
}

// A value as Tabrix read it, written as mdb-export writes it.
QString readValue(const QVariant& value, const db::Column& column) {
    if (!value.isValid()) {
        return QStringLiteral("NULL");
    }
    switch (value.typeId()) {
        case QMetaType::QByteArray:
            // Binary data as upper-case hex digits, compared with the export's -b hex output.
            return QString::fromLatin1(value.toByteArray().toHex().toUpper());
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::Double:
            return realText(value.toDouble(), column);
        case QMetaType::QDateTime:
            // Any fraction of a second is dropped, matching the export's date format.
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case QMetaType::QString: {
            QString text = value.toString();
            // Backslashes are doubled first; otherwise the backslash of a later "\t" or "\n" would
            // be doubled too.
            text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
                .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
                .replace(QLatin1Char('\t'), QStringLiteral("\\t"));
            return text;
        }
        default:
            return value.toString();
    }
}

// The first value that differs, or "".
QString firstDifference(const db::RowSet& rows, const QList<QStringList>& exported) {
    // A differing row count is reported before any cell is compared.
    if (rows.rowCount() != exported.size()) {
        return QStringLiteral("%1 rows read, %2 exported")
            .arg(rows.rowCount())
            .arg(exported.size());
    }
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        for (int column = 0; column < rows.columnCount(); ++column) {
            const db::Column& described = rows.columns().at(column);
            const QString read = readValue(rows.exactValue(row, column), described);
            // QStringList::value gives an empty string past the end, so an exported row with too
            // few cells shows up as a difference.
            const QString held = exportedValue(exported.at(row).value(column), described);
            if (read != held) {
                // Rows are counted from 1 and both texts are cut to 120 characters.
                return QStringLiteral("row %1, %2:\n   read: %3\n   held: %4")
                    .arg(row + 1)
                    .arg(described.name, read.left(120), held.left(120));
            }
        }
    }
    return {};
}

QString connectionStringOf(const QString& file) {
    return QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};DBQ=") + file;
}

}  // namespace

// The Access sample files, read-only, against what mdbtools' own mdb-export writes of every
// table: through the grid and through each reader the data layer has for mdbtools.
class TestAccessConformance : public QObject {
    Q_OBJECT

private slots:
    void readsEveryTableAsMdbExportWritesIt_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        for (const QString& name : kFiles) {
            const QString file = test::accessFixture(name);
            if (file.isEmpty()) {
                // An empty file path here makes the test skip this file.
                QTest::newRow(qPrintable(name)) << QString() << QString();
                continue;
            }
            for (const QString& table : tablesOf(file)) {
                QTest::addRow("%s %s", qPrintable(name), qPrintable(table)) << file << table;
            }
        }
    }
    void readsEveryTableAsMdbExportWritesIt() {
        QFETCH(QString, file);
        QFETCH(QString, table);
        if (file.isEmpty()) {
            QSKIP("the Access sample files (../shared/fixtures) are absent");
        }
        if (QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty()) {
            QSKIP("mdbtools' programs (package mdbtools) are absent");
        }
        const QList<QStringList> exported = exportedRows(file, table);
        // Brackets let table names with spaces or odd characters through.
        const QString sql = QStringLiteral("select * from [%1]").arg(table);

        auto harness = test::WindowHarness::loadedOn(connectionStringOf(file));
        // Same route as a user: the query goes into the output pane, and the execute button fills
        // rsGrid.
        platform::TextPane(harness->ui().txOut).setText(sql);
        harness->ui().cdExecQry->click();
        QVERIFY(harness->state().rsGrid);
        const QString grid = firstDifference(*harness->state().rsGrid, exported);
        QVERIFY2(grid.isEmpty(), qPrintable(QStringLiteral("grid, ") + grid));

        db::DbError error;
        const auto connection = db::Connection::open(connectionStringOf(file), &error);
        QVERIFY2(connection, qPrintable(error.text()));
        // Both readers run on one connection against the same export, and each must match every
        // cell.
        for (const db::ReadPath path : {db::ReadPath::Rows, db::ReadPath::Blocks}) {
            db::FetchOptions options;
            options.readPath = path;
            const db::Result result = connection->execute(sql, options);
            QVERIFY2(result.ok(), qPrintable(result.error.text()));
            const QString read = firstDifference(*result.rows, exported);
            QVERIFY2(read.isEmpty(), qPrintable(read));
        }
    }
};

TABRIX_TEST_CLASS(TestAccessConformance)
#include "tst_accessconformance.moc"
