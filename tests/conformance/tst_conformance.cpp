#include <QListWidget>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <optional>

#include "conformancematrix.h"
#include "db/connection.h"
#include "platform/textpane.h"
#include "support/mariadbfixture.h"
#include "support/postgresfixture.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using namespace tabrix::test::conformance;
using Kind = tabrix::test::conformance::Kind;

namespace {

const QList<Engine> kEngines = {Engine::Sqlite, Engine::Postgres, Engine::MariaDb};

// The readers of the data layer, each made to read every table; "grid" is the window's.
const QList<std::pair<QString, db::ReadPath>> kReadPaths = {
    {QStringLiteral("row at a time"), db::ReadPath::Rows},
    {QStringLiteral("blocks"), db::ReadPath::Blocks},
    {QStringLiteral("blocks, reading values again as the driver claims it can"),
     db::ReadPath::BlocksAsClaimed}};

// The fixture of one engine, made by its own client; a server's may be unavailable.
struct Fixture {
    std::unique_ptr<test::SqliteFixture> sqlite;
    std::unique_ptr<test::ServerFixture> server;

    bool available() const { return sqlite || server->isAvailable(); }
    bool valid() const { return sqlite ? sqlite->isValid() : server->isValid(); }
    QString connectionString() const {
        return sqlite ? sqlite->connectionString() : server->connectionString();
    }
    // The client's output of a query of canonical texts, a line a row split by "|".
    QString rows(const QString& sql) const { return sqlite ? sqlite->run(sql) : server->rows(sql); }
};

// Everything one engine's run found, each value as canonical text by column and shape.
using Values = QList<QStringList>;

struct EngineRun {
    QString skipped;  // why the engine was not tried
    QString failure;  // why its run broke off
    QList<Type> types;
    Values truth;                    // as the client reads the tables
    std::map<QString, Values> read;  // by reader: as Tabrix read them
    Values inserted;                 // as the client reads what INSERTSQL wrote
    Values refused;                  // the message of an INSERT the pane could not run
    Values copied;                   // what Copy Tables wrote into SQLite, by sqlite3
    QString copyFailure;
    QStringList names;                         // the columns as the catalogue names them
    std::map<QString, QStringList> readNames;  // by reader, as the result names them
    QStringList copiedNames;                   // as the SQLite copy names them
    QStringList fields;                        // as the field list names them
};

QString shortText(const QString& text) {
    constexpr qsizetype kShown = 120;
    return text.size() <= kShown
               ? text
               : text.left(kShown) + QStringLiteral("... (%1 characters)").arg(text.size());
}

QString differs(const QString& what, const QString& actual, const QString& expected) {
    return QStringLiteral("%1:\n   read: %2\n   held: %3")
        .arg(what, shortText(actual), shortText(expected));
}

Fixture makeFixture(Engine engine, const QString& sql) {
    Fixture fixture;
    switch (engine) {
        case Engine::Sqlite:
            fixture.sqlite = std::make_unique<test::SqliteFixture>(sql);
            break;
        case Engine::Postgres:
            fixture.server = std::make_unique<test::PostgresFixture>(sql);
            break;
        case Engine::MariaDb:
            fixture.server = std::make_unique<test::MariaDbFixture>(sql);
            break;
    }
    return fixture;
}

// What sqlite3 prints for a query on a file; the error text when it fails.
QString sqliteOutput(const QString& file, const QString& sql) {
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file});
    sqlite.write(sql.toUtf8());
    sqlite.closeWriteChannel();
    sqlite.waitForFinished(-1);
    return QString::fromUtf8(sqlite.readAllStandardOutput() + sqlite.readAllStandardError());
}

QString catalogueNamesQuery(Engine engine) {
    switch (engine) {
        case Engine::Sqlite:
            return QStringLiteral("select name from pragma_table_info('conf1') order by cid;");
        case Engine::Postgres:
            return QStringLiteral(
                "select column_name from information_schema.columns where table_name = 'conf1'"
                " and table_schema = current_schema() order by ordinal_position;");
        case Engine::MariaDb:
            return QStringLiteral(
                "select column_name from information_schema.columns where table_name = 'conf1'"
                " and table_schema = database() order by ordinal_position;");
    }
    return {};
}

QStringList namesOf(const db::Columns& columns) {
    QStringList names;
    for (const db::Column& column : columns) {
        names << column.name;
    }
    return names;
}

QList<Kind> kindsOf(const QList<Type>& types) {
    QList<Kind> kinds;
    for (const Type& type : types) {
        kinds << type.kind;
    }
    return kinds;
}

// Values by column and shape, each "(none)" until set.
Values noValues(const QList<Type>& types) {
    Values values;
    for (const Type& type : types) {
        values << QStringList(type.shapes.size(), QStringLiteral("(none)"));
    }
    return values;
}

// The rows by id into the values, the first of the row's cells being that of `firstColumn`.
void place(const QMap<int, QStringList>& rows, int firstColumn, Values& values) {
    for (auto row = rows.begin(); row != rows.end(); ++row) {
        const int shape = row.key() - 1;
        for (qsizetype cell = 0; cell < row.value().size(); ++cell) {
            QStringList& column = values[firstColumn + static_cast<int>(cell)];
            if (shape >= 0 && shape < column.size()) {
                column[shape] = row.value().at(cell);
            }
        }
    }
}

// A result of id and values as Tabrix read it, into the values, its first value being of
// the column `firstColumn`.
void placeRead(const db::RowSet& rows, const QList<Type>& types, Engine engine, Values& values,
               int firstColumn = 0) {
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        const int shape = rows.value(row, 0).toInt() - 1;
        for (int column = 1; column < rows.columnCount(); ++column) {
            QStringList& read = values[firstColumn + column - 1];
            if (shape >= 0 && shape < read.size()) {
                read[shape] =
                    canonical(rows.exactValue(row, column), types.at(column - 1).kind, engine);
            }
        }
    }
}

QString quotedName(Engine engine, const QString& name) {
    return engine == Engine::MariaDb ? QLatin1Char('`') + name + QLatin1Char('`')
                                     : QLatin1Char('"') + name + QLatin1Char('"');
}

void runPane(test::WindowHarness& harness, const QString& text) {
    platform::TextPane(harness.ui().txOut).setText(text);
    harness.ui().cdExecQry->click();
}

QString lastMessage(test::WindowHarness& harness) {
    const auto messages = harness.prompts.callsOf(test::ScriptedPrompts::Kind::Message);
    return messages.isEmpty() ? QString() : messages.last().text;
}

QString selectAll(const QString& table) {
    return QStringLiteral("select * from %1 order by id").arg(table);
}

// Each value written by INSERTSQL from a grid of its id and its column alone, one row at a
// time, and run by the output pane into the empty table of that column.
void insertValues(test::WindowHarness& harness, Engine engine, EngineRun& run) {
    QListWidget* templates = harness.ui().lstTemplates;
    for (int column = 0; column < run.types.size(); ++column) {
        const QString quoted = quotedName(engine, run.types.at(column).column);
        for (int shape = 0; shape < run.types.at(column).shapes.size(); ++shape) {
            runPane(harness, QStringLiteral("select id, %1 from %2 order by id")
                                 .arg(quoted, tableName(tableOf(shape))));
            harness.ui().dg_Main->clearSelection();
            harness.ui().dg_Main->selectRow(rowOf(shape));
            harness.ui().txSelTable->setText(columnTable(column));
            platform::TextPane(harness.ui().txBuiltCode).setText(QString());
            templates->setCurrentItem(nullptr);
            harness.prompts.clearCalls();
            templates->setCurrentItem(
                templates->findItems(QStringLiteral("INSERTSQL"), Qt::MatchExactly).first());
            runPane(harness, platform::TextPane(harness.ui().txBuiltCode).text());
            run.refused[column][shape] = lastMessage(harness);
        }
    }
}

EngineRun runEngine(Engine engine) {
    EngineRun run;
    run.types = matrixOf(engine);
    const Fixture fixture = makeFixture(engine, setupSql(engine, run.types));
    if (!fixture.available()) {
        run.skipped = fixture.server->unavailableReason();
        return run;
    }
    if (!fixture.valid()) {
        run.failure = QStringLiteral("the client could not make the tables");
        return run;
    }
    const int tables = tableCount(run.types);
    const QList<Kind> kinds = kindsOf(run.types);
    run.truth = noValues(run.types);
    for (int table = 0; table < tables; ++table) {
        place(
            truthRows(fixture.rows(truthQuery(engine, run.types, tableName(table))), kinds, engine),
            0, run.truth);
    }
    run.names =
        fixture.rows(catalogueNamesQuery(engine)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    // The grid, INSERTSQL and Copy Tables, as a user reaches them.
    auto harness = test::WindowHarness::loadedOn(fixture.connectionString());
    Values& grid = run.read[QStringLiteral("grid")] = noValues(run.types);
    for (int table = 0; table < tables; ++table) {
        runPane(*harness, selectAll(tableName(table)));
        const auto rows = harness->state().rsGrid;
        if (!rows) {
            run.failure = QStringLiteral("the grid read nothing: ") + lastMessage(*harness);
            return run;
        }
        placeRead(*rows, run.types, engine, grid);
        run.readNames[QStringLiteral("grid")] = namesOf(rows->columns());
    }
    run.refused = noValues(run.types);
    insertValues(*harness, engine, run);
    run.inserted = noValues(run.types);
    for (int column = 0; column < run.types.size(); ++column) {
        Type alone = run.types.at(column);
        place(truthRows(fixture.rows(truthQuery(engine, {alone}, columnTable(column))),
                        {alone.kind}, engine),
              column, run.inserted);
    }
    QTemporaryDir target;
    const QString copyFile = target.filePath(QStringLiteral("copy.db"));
    harness->listTablesAndViews();
    harness->clickTable(tableName(0));
    run.fields = harness->fieldNames();
    QStringList originals;
    for (int table = 0; table < tables; ++table) {
        originals << tableName(table);
    }
    harness->selectTables(originals);
    harness->ui().lsTable->setCurrentItem(
        harness->ui().lsTable->findItems(tableName(0), Qt::MatchExactly).value(0),
        QItemSelectionModel::NoUpdate);
    harness->prompts.clearCalls();
    harness->prompts.answerOpenFile(copyFile);
    harness->ui().cdCopyTables->click();
    run.copyFailure = lastMessage(*harness);
    run.copied = noValues(run.types);
    for (int table = 0; table < tables; ++table) {
        // As sqlite3 gives them: readFromSqliteCopy() makes them canonical.
        place(truthRows(sqliteOutput(copyFile, sqliteTruthQuery(run.types, tableName(table))), {},
                        Engine::Sqlite),
              0, run.copied);
    }
    run.copiedNames =
        sqliteOutput(copyFile,
                     QStringLiteral("select name from pragma_table_info('conf1') order by cid;"))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    // Every reader of the data layer on the same tables.
    db::DbError error;
    const auto connection = db::Connection::open(fixture.connectionString(), &error);
    if (!connection) {
        run.failure = error.text();
        return run;
    }
    // Each column alone, so that each is read the way its own type is.
    for (const auto& [path, readPath] : kReadPaths) {
        db::FetchOptions options;
        options.readPath = readPath;
        Values& values = run.read[path] = noValues(run.types);
        QStringList names = {QStringLiteral("id")};
        for (int column = 0; column < run.types.size(); ++column) {
            const QString name = quotedName(engine, run.types.at(column).column);
            for (int table = 0; table < tables; ++table) {
                const db::Result result = connection->execute(
                    QStringLiteral("select id, %1 from %2 order by id").arg(name, tableName(table)),
                    options);
                if (!result.hasRows()) {
                    run.failure = path + QStringLiteral(": ") + result.error.text();
                    return run;
                }
                placeRead(*result.rows, {run.types.at(column)}, engine, values, column);
                if (table == 0) {
                    names << result.rows->columns().value(1).name;
                }
            }
        }
        run.readNames[path] = names;
    }
    return run;
}

const EngineRun& engineRun(Engine engine) {
    static std::map<Engine, EngineRun> runs;
    auto found = runs.find(engine);
    if (found == runs.end()) {
        found = runs.emplace(engine, runEngine(engine)).first;
    }
    return found->second;
}

}  // namespace

// One matrix of types and shapes of values, on every engine: each value as the grid and every
// reader of the data layer read it, after INSERTSQL wrote it into an empty copy of its table,
// and after Copy Tables wrote it into SQLite, against what the engine's own client says is
// held.
class TestConformance : public QObject {
    Q_OBJECT

    // One row a value: the engine, its column and its shape.
    static void values_data() {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("shape");
        for (const Engine engine : kEngines) {
            const QList<Type> types = matrixOf(engine);
            for (int column = 0; column < types.size(); ++column) {
                for (int shape = 0; shape < types.at(column).shapes.size(); ++shape) {
                    QTest::addRow("%s %s: %s", qPrintable(engineName(engine)),
                                  qPrintable(types.at(column).column),
                                  qPrintable(types.at(column).shapes.at(shape).name))
                        << static_cast<int>(engine) << column << shape;
                }
            }
        }
    }

    // The engine's run, or nothing when the test skipped or failed.
    static const EngineRun* started(int engine) {
        const EngineRun& run = engineRun(static_cast<Engine>(engine));
        if (!run.skipped.isEmpty()) {
            QTest::qSkip(qPrintable(run.skipped), __FILE__, __LINE__);
            return nullptr;
        }
        if (!run.failure.isEmpty()) {
            QTest::qFail(qPrintable(run.failure), __FILE__, __LINE__);
            return nullptr;
        }
        return &run;
    }

    struct Value {
        const EngineRun* run = nullptr;
        Engine engine = Engine::Sqlite;
        int column = 0;
        int shape = 0;
        const Type& type() const { return run->types.at(column); }
        const QString& in(const Values& values) const { return values.at(column).at(shape); }
    };
    // The data row's value, or nothing when its engine skipped or failed.
    static std::optional<Value> fetchedValue() {
        QFETCH(int, engine);
        QFETCH(int, column);
        QFETCH(int, shape);
        const EngineRun* run = started(engine);
        if (run == nullptr) {
            return std::nullopt;
        }
        return Value{run, static_cast<Engine>(engine), column, shape};
    }

private slots:
    void readsWhatTheServerHolds_data() { values_data(); }
    void readsWhatTheServerHolds() {
        const auto value = fetchedValue();
        if (!value) {
            return;
        }
        const QString& held = value->in(value->run->truth);
        for (const auto& [path, values] : value->run->read) {
            const QString& read = value->in(values);
            QVERIFY2(read == held, qPrintable(differs(path, read, held)));
        }
    }

    void writesItBackWithInsertSql_data() { values_data(); }
    void writesItBackWithInsertSql() {
        const auto value = fetchedValue();
        if (!value) {
            return;
        }
        const QString& refused = value->in(value->run->refused);
        const QString& written = value->in(value->run->inserted);
        const QString& held = value->in(value->run->truth);
        QVERIFY2(refused.isEmpty() && written == held,
                 qPrintable(refused.isEmpty() ? differs(QStringLiteral("INSERTSQL"), written, held)
                                              : QStringLiteral("INSERTSQL refused: ") + refused));
    }

    void copiesItIntoSqlite_data() { values_data(); }
    void copiesItIntoSqlite() {
        const auto value = fetchedValue();
        if (!value) {
            return;
        }
        const Kind kind = value->type().kind;
        const QString copied =
            readFromSqliteCopy(value->in(value->run->copied), kind, value->engine);
        const QString expected = copiedToSqlite(value->in(value->run->truth), kind, value->engine);
        const QString& failure = value->run->copyFailure;
        QVERIFY2(
            failure.isEmpty() && copied == expected,
            qPrintable(failure.isEmpty() ? differs(QStringLiteral("Copy Tables"), copied, expected)
                                         : QStringLiteral("Copy Tables failed: ") + failure));
    }

    // The columns of every result, of the field list and of the SQLite copy are named as the
    // catalogue names them.
    void namesTheColumnsAsTheCatalogue_data() {
        QTest::addColumn<int>("engine");
        for (const Engine engine : kEngines) {
            QTest::newRow(qPrintable(engineName(engine))) << static_cast<int>(engine);
        }
    }
    void namesTheColumnsAsTheCatalogue() {
        QFETCH(int, engine);
        const EngineRun* run = started(engine);
        if (run == nullptr) {
            return;
        }
        for (const auto& [path, read] : run->readNames) {
            QVERIFY2(read == run->names,
                     qPrintable(path + QStringLiteral(": ") + read.join(QLatin1Char(','))));
        }
        QCOMPARE(run->copiedNames, run->names);
        QCOMPARE(run->fields, run->names);
    }
};

TABRIX_TEST_CLASS(TestConformance)
#include "tst_conformance.moc"
