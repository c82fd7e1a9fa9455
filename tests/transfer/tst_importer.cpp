/*
 * Runs the importer against real databases and checks three things: the outcome it reports, the
 * rows that land in the people table and the SQL text it hands to its sink. Each data row opens a
 * fresh database from a schema with openOn, writes a CSV file with fileOf and runs import with a
 * RecordingSink. It then reads the table back through the fixture that built it, not through the
 * importer's connection. init opens the kSchema database only for rows tagged with a bare DBMS
 * name. The rows of keepsOrListsEveryLine and tellsTheTruthAfterATransactionIsRolledBack open
 * their own database, and rows for a server that cannot be reached are skipped.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "db/connection.h"
#include "support/serverfixture.h"
#include "support/sqlitefixture.h"
#include "support/testregistry.h"
#include "transfer/delimitedfile.h"
#include "transfer/importer.h"

using namespace tabrix;
using transfer::Importer;

namespace {

// A table that refuses a name of "bad", with rows already in it up to id 41.
const QString kSchema = QStringLiteral(
    "CREATE TABLE people (id integer, name varchar(20) CHECK (name <> 'bad'), city "
    "varchar(20));"
    "INSERT INTO people VALUES (41, 'old', 'x');");

// Records what a run hands on, and stops it when told.
class RecordingSink : public transfer::ImportSink {
public:
    // The default of -1 can never equal a list size, so keepGoing then always answers true; with
    // 1, the very first progress call stops the run.
    explicit RecordingSink(int stopAtCall = -1) : stopAtCall_(stopAtCall) {}

    // Every piece of SQL the importer hands on is joined into one string, so tests can search it
    // or count its statements.
    void appendSql(const QString& text) override { sql += text; }
    // The count is appended before the comparison, so stopAtCall is 1-based: the call with that
    // number says stop, and every call before it lets the run go on.
    bool keepGoing(qint64 linesDone) override {
        progress << linesDone;
        return progress.size() != stopAtCall_;
    }

    QString sql;
    QList<qint64> progress;

private:
    int stopAtCall_;
};

}  // namespace

// A run of the importer on a database: groups of lines, refused lines, keys and stopping.
class TestImporter : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Only one of sqlite_ and server_ is set at a time; query reads through whichever is non-null.
    std::unique_ptr<test::SqliteFixture> sqlite_;
    std::unique_ptr<test::ServerFixture> server_;
    std::unique_ptr<db::Connection> connection_;

    // The row tags are the bare DBMS names, which is what init looks for when it opens the
    // database before the test runs.
    static void dbmsRows() {
        QTest::addColumn<QString>("dbms");
        QTest::newRow("SQLite") << QStringLiteral("SQLite");
        QTest::newRow("PostgreSQL") << QStringLiteral("PostgreSQL");
    }

    // Lines "<i>,name<i>,city<i>" for i from 1, with "bad" as the name of the lines given.
    QString fileOf(int lines, const QList<int>& bad = {}) {
        QByteArray text;
        for (int i = 1; i <= lines; ++i) {
            text += QByteArray::number(i) + ',' +
                    (bad.contains(i) ? QByteArray("bad") : "name" + QByteArray::number(i)) +
                    ",city" + QByteArray::number(i) + "\r\n";
        }
        // Every call writes the same people.csv and truncates it, so each call replaces the file
        // written by the call before.
        const QString path = folder_.filePath(QStringLiteral("people.csv"));
        QFile file(path);
        // qFatal ends the whole test program, not just the current row.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) < 0) {
            qFatal("cannot write the test file");
        }
        return path;
    }

    QString query(const QString& sql) const {
        // The result is trimmed so it compares to a literal without a trailing line break; the
        // tests expect columns joined by "|" and rows by line breaks.
        return (sqlite_ ? sqlite_->run(sql) : server_->rows(sql)).trimmed();
    }

    // Opens a fresh database of that DBMS made by the schema; why the test skips when its
    // server is not there, else "".
    QString openOn(const QString& dbms, const QString& schema) {
        // Clears the fixtures and connection of any earlier row, so that query reads only the
        // database opened here.
        sqlite_.reset();
        server_.reset();
        connection_.reset();
        QString connectionString;
        if (dbms == QLatin1String("SQLite")) {
            sqlite_ = std::make_unique<test::SqliteFixture>(schema);
            connectionString = sqlite_->connectionString();
        } else {
            // For a server DBMS the reason is returned before any connection is made, which leaves
            // connection_ null; the caller skips the row on a non-empty reason.
            server_ = test::serverFixture(dbms, schema);
            if (!server_->isAvailable()) {
                return server_->unavailableReason();
            }
            connectionString = server_->connectionString();
        }
        db::DbError error;
        // The error is not examined here; a failed open leaves connection_ null, which each caller
        // catches with QVERIFY(connection_).
        connection_ = db::Connection::open(connectionString, &error);
        return {};
    }

    // With runInsert false the importer only hands its SQL to the sink, as
    // countsKeysWithoutRunning shows by finding the table unchanged.
    transfer::ImportOutcome import(const QString& path, const QStringList& names,
                                   transfer::ImportSink& sink, bool runInsert = true) {
        transfer::ImportPlan plan;
        plan.table = QStringLiteral("people");
        plan.columns = transfer::importColumns(names, {});
        plan.runInsert = runInsert;
        transfer::DelimitedFileReader reader(path);
        if (!reader.open()) {
            qFatal("cannot open the test file");
        }
        // The importer gets a raw pointer to the connection, so connection_ must stay alive until
        // run returns.
        Importer importer(plan, connection_.get(), sink);
        return importer.run(reader);
    }

private slots:
    void init() {
        // Rows of the two tests with their own data columns carry longer tags such as "SQLite:
        // RAISE(IGNORE)", so init leaves them alone and those tests open their own schema.
        if (QTest::currentDataTag() == nullptr ||
            !QStringList{"SQLite", "PostgreSQL"}.contains(QTest::currentDataTag())) {
            return;
        }
        const QString skip = openOn(QString::fromLatin1(QTest::currentDataTag()), kSchema);
        if (!skip.isEmpty()) {
            // QSKIP in init skips the row before the test function runs.
            QSKIP(qPrintable(skip));
        }
        QVERIFY(connection_);
    }
    void cleanup() { connection_.reset(); }

    // A refused line in the middle of a group costs only itself, and its key goes to the
    // next line that is written.
    void writesEveryLineButTheRefused_data() { dbmsRows(); }
    // The id column is a key, so its values come from a counter that starts after the table's
    // greatest id, 41; a refused line takes no key, so the written lines get 42, 43, ... with no
    // gaps.
    void writesEveryLineButTheRefused() {
        const int lines = int(Importer::kGroupLines) * 2 + 200;
        // The refused lines are the first and the last, two adjacent ones and one more in between.
        const QList<int> bad = {1, 250, 251, 700, lines};
        RecordingSink sink;
        const transfer::ImportOutcome outcome =
            import(fileOf(lines, bad), {"id_pkid", "name", "city"}, sink);

        QCOMPARE(outcome.lines, lines);
        QVERIFY(!outcome.stopped);
        QList<qint64> refused;
        for (const transfer::RefusedLine& line : outcome.refused) {
            refused << line.lineNumber;
            // The record gives the refused line's own fields joined by tabs, e.g.
            // "250\tbad\tcity250"; the first field is the file's value, not a key.
            QCOMPARE(line.record, QStringLiteral("%1\tbad\tcity%1").arg(line.lineNumber));
            QVERIFY(!line.error.isEmpty());
        }
        QCOMPARE(refused, (QList<qint64>{1, 250, 251, 700, lines}));
        const int written = lines - int(bad.size());
        // The filter "id > 41" leaves out the row kSchema put in; the written rows having ids 42
        // through 41 + written, all distinct, shows that no key was skipped or repeated.
        QCOMPARE(query(QStringLiteral("SELECT count(*), min(id), max(id), count(DISTINCT id) "
                                      "FROM people WHERE id > 41;")),
                 QStringLiteral("%1|42|%2|%1").arg(written).arg(41 + written));
        // Line 252 comes after 247 written lines and three refused ones.
        QCOMPARE(query(QStringLiteral("SELECT id FROM people WHERE name = 'name252';")),
                 QStringLiteral("290"));
        QVERIFY(sink.sql.contains(
            QStringLiteral("\r\nINSERT into people (id,name,city) VALUES (290,'name252',"
                           "'city252');\r\n\r\n**")));
        // The sink gets one INSERT for every line, the refused ones included, so a refusal shows
        // only in the outcome and the table.
        QCOMPARE(sink.sql.count(QStringLiteral("INSERT into")), lines);
    }

    void stopsAfterTheGroupInHand_data() { dbmsRows(); }
    void stopsAfterTheGroupInHand() {
        // Stopping on the first call ends the run at the first progress report, which comes after
        // one group of kGroupLines lines of a file three groups long.
        RecordingSink sink(1);
        const transfer::ImportOutcome outcome =
            import(fileOf(int(Importer::kGroupLines) * 3), {"id", "name", "city"}, sink);
        QVERIFY(outcome.stopped);
        QCOMPARE(outcome.lines, Importer::kGroupLines);
        // The count checked next is kGroupLines + 1 because kSchema's row with id 41 is still in
        // the table.
        QCOMPARE(sink.progress, QList<qint64>{Importer::kGroupLines});
        // Written and committed: another connection sees the rows.
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM people;")),
                 QString::number(Importer::kGroupLines + 1));
    }

    // Without running, each line still takes a key of its own.
    void countsKeysWithoutRunning_data() { dbmsRows(); }
    // The names give a key column id, a skipped third field and a key column city_pkid that no
    // line reaches, since each line has only three fields; the keys still start after the table's
    // greatest id, 41.
    void countsKeysWithoutRunning() {
        RecordingSink sink;
        const transfer::ImportOutcome outcome =
            import(fileOf(3, {2}), {"id_pkid", "name", "**", "city_pkid"}, sink, false);
        QCOMPARE(outcome.lines, 3);
        QVERIFY(outcome.refused.isEmpty());
        QCOMPARE(sink.sql, QStringLiteral("\r\nINSERT into people (id,name) VALUES (42,'name1');"
                                          "\r\n\r\n**"
                                          "\r\nINSERT into people (id,name) VALUES (43,'bad');"
                                          "\r\n\r\n**"
                                          "\r\nINSERT into people (id,name) VALUES (44,'name3');"
                                          "\r\n\r\n**"));
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM people;")), QStringLiteral("1"));
    }

    // A group of lines goes as one statement, a line alone as its own: the values are the
    // same either way, whatever characters they hold.
    void writesEveryCharacterAsTheLineHasIt_data() { dbmsRows(); }
    // The expected values show the rules this import uses: blanks around a field are trimmed and
    // "~" becomes CRLF, while quotes, backslashes, a tab, an emoji and a control character reach
    // the table unchanged.
    void writesEveryCharacterAsTheLineHasIt() {
        const QString path = folder_.filePath(QStringLiteral("odd.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("1,  say \"hi\"  ,C:\\new\\x\r\n"
                                  "2,it's~two lines,tab\there 😀\r\n"
                                  "3,ok,\x01 control\r\n")
                       .toUtf8());
        file.close();
        RecordingSink sink;
        const transfer::ImportOutcome outcome = import(path, {"id", "name", "city"}, sink);
        QVERIFY(outcome.refused.isEmpty());
        // "id < 4" leaves out kSchema's row with id 41.
        QCOMPARE(query(QStringLiteral("SELECT id || '|' || name || '|' || city FROM people"
                                      " WHERE id < 4 ORDER BY id;")),
                 QStringLiteral("1|say \"hi\"|C:\\new\\x\n2|it's\r\ntwo lines|tab\there "
                                "😀\n3|ok|\x01 control"));
    }

    // An empty line is never written.
    void refusesEmptyLines_data() { dbmsRows(); }
    void refusesEmptyLines() {
        const QString path = folder_.filePath(QStringLiteral("gaps.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Both CRLF and a lone LF end a line, so the file has four lines, the second and fourth of
        // them empty.
        file.write("1,a,x\r\n\r\n2,b,y\n\n");
        file.close();
        RecordingSink sink;
        const transfer::ImportOutcome outcome = import(path, {"id", "name", "city"}, sink);
        QCOMPARE(outcome.lines, 4);
        QCOMPARE(outcome.refused.size(), 2);
        QCOMPARE(outcome.refused.at(0).lineNumber, 2);
        QCOMPARE(outcome.refused.at(1).lineNumber, 4);
        QCOMPARE(outcome.refused.at(0).error,
                 QStringLiteral("The line is empty: there is nothing to write."));
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM people;")), QStringLiteral("3"));
    }

    // Every line is either kept or listed, on every engine and whatever refuses or drops
    // it: a refused line in a group of many costs only itself; a line the database takes
    // without keeping it (a conflict clause or trigger that ignores it) is listed as not
    // stored; lines refused at commit are found line by line; a table that keeps the rows
    // before a refused one (MyISAM) is written line by line.
    void keepsOrListsEveryLine_data() {
        // These schemas put no row in the table first, so the expected row count is the number of
        // lines minus the lines listed.
        QTest::addColumn<QString>("dbms");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("setup");  // run on the import's connection first
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("bad");      // the lines named "bad"
        QTest::addColumn<QList<int>>("refused");  // the lines listed
        QTest::addColumn<QString>("reason");      // the reason of each, or "~" a part of it
        const QString checked = QStringLiteral(
            "CREATE TABLE people (id integer, name varchar(20) CHECK (name <> 'bad'),"
            " city varchar(20))");
        const QString unique = QStringLiteral(
            "CREATE TABLE people (id integer, name varchar(20) UNIQUE, city varchar(20))");
        const QString ignored = QStringLiteral("not stored: the database ignored it");
        QTest::newRow("SQLite: one refused line in a group of 100")
            << "SQLite" << checked + ";"
            << "" << 100 << QList<int>{57} << QList<int>{57} << "~CHECK constraint failed";
        QTest::newRow("PostgreSQL: one refused line in a group of 100")
            << "PostgreSQL" << checked + ";"
            << "" << 100 << QList<int>{57} << QList<int>{57} << "~violates check constraint";
        QTest::newRow("MariaDB InnoDB: one refused line in a group of 100")
            << "MariaDB" << checked + " ENGINE=InnoDB;"
            << "" << 100 << QList<int>{57} << QList<int>{57} << "~CONSTRAINT";
        QTest::newRow("MariaDB MyISAM: duplicates")
            << "MariaDB" << unique + " ENGINE=MyISAM;"
            << "" << 2500 << QList<int>{1, 4, 1000, 1001, 2500} << QList<int>{4, 1000, 1001, 2500}
            << "~Duplicate entry 'bad'";
        QTest::newRow("MariaDB InnoDB: duplicates")
            << "MariaDB" << unique + " ENGINE=InnoDB;"
            << "" << 2500 << QList<int>{1, 4, 1000, 1001, 2500} << QList<int>{4, 1000, 1001, 2500}
            << "~Duplicate entry 'bad'";
        QTest::newRow("SQLite: ON CONFLICT IGNORE")
            << "SQLite"
            << "CREATE TABLE people (id integer, name varchar(20) UNIQUE ON CONFLICT IGNORE,"
               " city varchar(20));"
            << "" << 2500 << QList<int>{1, 4, 1000, 1001, 2500} << QList<int>{4, 1000, 1001, 2500}
            << ignored;
        QTest::newRow("SQLite: RAISE(IGNORE)")
            << "SQLite"
            << "CREATE TABLE people (id integer, name varchar(20), city varchar(20));"
               "CREATE TRIGGER no_bad BEFORE INSERT ON people WHEN new.name = 'bad'"
               " BEGIN SELECT RAISE(IGNORE); END;"
            << "" << 1200 << QList<int>{1, 300, 1200} << QList<int>{1, 300, 1200} << ignored;
        QTest::newRow("PostgreSQL: a trigger returns NULL")
            << "PostgreSQL"
            << "CREATE TABLE people (id integer, name varchar(20), city varchar(20));"
               "CREATE FUNCTION no_bad() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
               " IF NEW.name = 'bad' THEN RETURN NULL; END IF; RETURN NEW; END $$;"
               "CREATE TRIGGER no_bad BEFORE INSERT ON people FOR EACH ROW"
               " EXECUTE FUNCTION no_bad();"
            << "" << 1200 << QList<int>{2, 999, 1001} << QList<int>{2, 999, 1001} << ignored;
        // SQLite does not count the rows an INSTEAD OF trigger writes.
        QTest::newRow("SQLite: a view that writes through a trigger")
            << "SQLite"
            << "CREATE TABLE base (id integer, name varchar(20), city varchar(20));"
               "CREATE VIEW people AS SELECT * FROM base;"
               "CREATE TRIGGER write_base INSTEAD OF INSERT ON people BEGIN"
               " INSERT INTO base VALUES (new.id, new.name, new.city); END;"
            << "" << 1200 << QList<int>{} << QList<int>{} << "";
        // The names table holds name1 to name1200, which is every line's name except "bad";
        // because the key is deferred, each "bad" line is accepted at insert and fails only at
        // commit.
        const QString names = QStringLiteral(
            "CREATE TABLE names (name varchar(20) PRIMARY KEY);"
            "CREATE TABLE people (id integer, name varchar(20) REFERENCES names (name)"
            " DEFERRABLE INITIALLY DEFERRED, city varchar(20));");
        QTest::newRow("PostgreSQL: a deferred foreign key fails at commit")
            << "PostgreSQL"
            << names + "INSERT INTO names SELECT 'name' || g FROM generate_series(1, 1200) g;"
            << "" << 1030 << QList<int>{1010, 1025} << QList<int>{1010, 1025}
            << "~The database did not keep the line: ";
        QTest::newRow("SQLite: a deferred foreign key fails at commit")
            << "SQLite"
            << names +
                   "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g"
                   " WHERE n < 1200) INSERT INTO names SELECT 'name' || n FROM g;"
            << "PRAGMA foreign_keys = ON" << 1030 << QList<int>{1010, 1025}
            << QList<int>{1010, 1025} << "~The database did not keep the line: ";
    }
    void keepsOrListsEveryLine() {
        QFETCH(QString, dbms);
        QFETCH(QString, schema);
        QFETCH(QString, setup);
        QFETCH(int, lines);
        QFETCH(QList<int>, bad);
        QFETCH(QList<int>, refused);
        QFETCH(QString, reason);
        // The row tags are not bare DBMS names, so init did nothing and the test opens the
        // database itself.
        const QString skip = openOn(dbms, schema);
        if (!skip.isEmpty()) {
            QSKIP(qPrintable(skip));
        }
        QVERIFY(connection_);
        if (!setup.isEmpty()) {
            QVERIFY(connection_->execute(setup).ok());
        }
        RecordingSink sink;
        const transfer::ImportOutcome outcome =
            import(fileOf(lines, bad), {"id", "name", "city"}, sink, true);
        QCOMPARE(outcome.lines, lines);
        QList<int> listed;
        for (const transfer::RefusedLine& line : outcome.refused) {
            listed << int(line.lineNumber);
            // A reason starting with "~" need only appear within the error; any other reason must
            // equal it exactly.
            QVERIFY2(reason.startsWith(QLatin1Char('~')) ? line.error.contains(reason.mid(1))
                                                         : line.error == reason,
                     qPrintable(line.error));
        }
        QCOMPARE(listed, refused);
        QStringList ids;
        // fileOf makes each line's id its line number, so the listed line numbers are also the ids
        // that must be missing from the table.
        for (const int line : std::as_const(refused)) {
            ids << QString::number(line);
        }
        // The count and the distinct count both equal the number of lines minus the listed ones,
        // so no kept line was written twice.
        QCOMPARE(query(QStringLiteral("SELECT count(*), count(DISTINCT id) FROM people;")),
                 QStringLiteral("%1|%1").arg(lines - refused.size()));
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM people WHERE id IN (") +
                       ids.join(QLatin1Char(',')) + QStringLiteral(");")),
                 QStringLiteral("0"));
    }

    // A refusal that rolls the whole transaction back loses no line and mislabels none: the
    // lines written before it in the transaction are written again, and every line is either
    // kept or listed.
    void tellsTheTruthAfterATransactionIsRolledBack_data() {
        QTest::addColumn<QString>("schema");
        QTest::newRow("ON CONFLICT ROLLBACK")
            << "CREATE TABLE people (id integer, name varchar(20) UNIQUE ON CONFLICT ROLLBACK,"
               " city varchar(20));";
        QTest::newRow("RAISE(ROLLBACK) in a trigger")
            << "CREATE TABLE people (id integer, name varchar(20), city varchar(20));"
               "CREATE TRIGGER no_bad BEFORE INSERT ON people WHEN new.name = 'bad'"
               " BEGIN SELECT RAISE(ROLLBACK, 'no bad names'); END;";
        QTest::newRow("ON CONFLICT FAIL keeps the rows before the refused one")
            << "CREATE TABLE people (id integer, name varchar(20) UNIQUE ON CONFLICT FAIL,"
               " city varchar(20));";
    }
    void tellsTheTruthAfterATransactionIsRolledBack() {
        QFETCH(QString, schema);
        // openOn returns a reason only for server DBMSs, so with SQLite its result is not checked.
        openOn(QStringLiteral("SQLite"), schema);
        QVERIFY(connection_);
        // Every fourth line repeats the name "bad" (or the name of the line before it).
        const int lines = 2500;
        QList<int> bad;
        for (int i = 4; i <= lines; i += 4) {
            bad << i;
        }
        bad << 1;
        QString path = fileOf(lines, bad);
        if (!schema.contains(QStringLiteral("TRIGGER"))) {
            // A UNIQUE name refuses every "bad" but the first.
            bad.removeAll(1);
        }
        RecordingSink sink;
        const transfer::ImportOutcome outcome = import(path, {"id", "name", "city"}, sink);
        QCOMPARE(outcome.lines, lines);
        QStringList refused;
        for (const transfer::RefusedLine& line : outcome.refused) {
            refused << QString::number(line.lineNumber);
        }
        QStringList expected;
        for (const int line : std::as_const(bad)) {
            expected << QString::number(line);
        }
        std::sort(expected.begin(), expected.end(),
                  [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        QCOMPARE(refused, expected);
        // Kept: every line not listed, once.
        QCOMPARE(query(QStringLiteral("SELECT count(*), count(DISTINCT id) FROM people;")),
                 QStringLiteral("%1|%1").arg(lines - expected.size()));
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM people WHERE id IN (") +
                       expected.join(QLatin1Char(',')) + QStringLiteral(");")),
                 QStringLiteral("0"));
    }

    // A key column whose greatest value is no number refuses every line that reaches it.
    void refusesLinesWithoutAKey_data() { dbmsRows(); }
    void refusesLinesWithoutAKey() {
        RecordingSink sink;
        const QString path = folder_.filePath(QStringLiteral("short.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("alone\r\nA,B\r\n");
        file.close();
        const transfer::ImportOutcome outcome = import(path, {"name", "city_pkid"}, sink);
        QCOMPARE(outcome.refused.size(), 1);
        QCOMPARE(outcome.refused.at(0).lineNumber, 2);
        QCOMPARE(outcome.refused.at(0).error,
                 QStringLiteral("The greatest value of the key column city is not a whole "
                                "number: x"));
        QCOMPARE(query(QStringLiteral("SELECT name FROM people ORDER BY name;")),
                 QStringLiteral("alone\nold"));
    }
};

TABRIX_TEST_CLASS(TestImporter)
#include "tst_importer.moc"
