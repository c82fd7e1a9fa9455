/*
 * Exercises the window's table copy. A SQLite source holding awkward names, typed columns and
 * twelve numbered rows is connected through a WindowHarness. Tables are selected, the file dialog
 * is scripted to answer with a target path, and cdCopyTables is clicked. Each test reads the
 * outcome back from three places: the fourth status panel, the recorded prompts, and a second
 * SqliteFixture that opens the target and queries it. PostgreSQL and MariaDB sources skip when
 * their server is unavailable. A refused target is checked by comparing a SHA-256 of the file
 * taken before the click with one taken after it.
 */
#include <QCryptographicHash>
#include <QFile>
#include <QTest>

#include <unistd.h>

#include "shell/statuspanels.h"
#include "support/mariadbfixture.h"
#include "support/postgresfixture.h"
#include "support/sqlitefixture.h"
#include "support/testenvironment.h"
#include "support/testregistry.h"
#include "support/windowharness.h"
#include "ui_frmmain.h"

using namespace tabrix;
using Kind = test::ScriptedPrompts::Kind;

namespace {

// Hashes the whole file with SHA-256, or returns an empty array when it cannot be opened. A
// refused copy must leave this value unchanged, which proves nothing was written to the target.
QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

// Copying the first rows of the selected tables into a SQLite file: a new one or one that has
// tables already; an Access file or any other file is refused.
class TestTableCopy : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SqliteFixture> source_;

    // Loads the window on the source's connection string, then clicks CdDisConnect once so the
    // source's tables get listed. copy() relies on that list: findItems(...).first() needs the
    // current table's entry to be there.
    std::unique_ptr<test::WindowHarness> connected() {
        auto harness = test::WindowHarness::loadedOn(source_->connectionString());
        harness->ui().CdDisConnect->click();
        return harness;
    }
    // Panel 3 carries the copy's summary line. copy() seeds it with "before", so a test can tell a
    // status the click cleared from one it never touched.
    static QString status(test::WindowHarness& harness) {
        return harness.window.statusPanels().panelText(3);
    }
    // Copies the selected tables, the last one named current, into the file.
    static void copy(test::WindowHarness& harness, const QStringList& tables,
                     const QString& current, const QString& target) {
        // Selects every named table first. The current item is then moved with NoUpdate, so the
        // selection stays as it is. The copy starts at the current entry and skips selected tables
        // listed above it, as startsAtTheCurrentEntry checks.
        harness.selectTables(tables);
        harness.ui().lsTable->setCurrentItem(
            harness.ui().lsTable->findItems(current, Qt::MatchExactly).first(),
            QItemSelectionModel::NoUpdate);
        // Queues the answer that the one file dialog opened by the click consumes; a test passes
        // nullopt instead to cancel.
        harness.prompts.answerOpenFile(target);
        // Gives the status a known text, so a test can check whether the click cleared it.
        harness.window.ShowStatus(QStringLiteral("before"));
        harness.ui().cdCopyTables->click();
    }

private slots:
    // Builds a fresh source for each test. "It's data" has a quote in its own name, a column whose
    // name holds doubled quotes, and one column of each declared type. Its first row holds values
    // and its second holds NULLs. Numbers gets 1 to 12 from a recursive CTE, which is more rows
    // than the copy takes. Other has a column named commit, which is a keyword.
    void init() {
        source_ = std::make_unique<test::SqliteFixture>(QStringLiteral(
            "create table \"It's data\" (Id integer, \"say \"\"hi\"\"\" varchar(20),"
            " Born date, Seen datetime, Picture blob, Price numeric(10,2), Ok boolean,"
            " Ratio double);"
            "insert into \"It's data\" values"
            " (1, 'O''Brien', '2020-02-29', '2024-03-05 10:11:12', x'00ff10', 12.5, 1, 0.25),"
            " (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
            "create table Numbers (n integer);"
            "with recursive c(i) as (select 1 union all select i + 1 from c where i < 12)"
            " insert into Numbers select i from c;"
            "create table Other (a integer, \"commit\" integer);"
            "insert into Other values (7, 1);"));
        QVERIFY(source_->isValid());
    }

    // Only the first ten rows of each table are copied. So the status counts 2 + 10 + 1 = 13 rows
    // over the three tables.
    void copiesIntoANewFile() {
        auto harness = connected();
        const QString target = source_->folder() + QStringLiteral("/new copy.db");
        copy(*harness, {"It's data", "Numbers", "Other"}, QStringLiteral("It's data"), target);

        QVERIFY2(harness->prompts.callsOf(Kind::Message).isEmpty(),
                 qPrintable(harness->prompts.callsOf(Kind::Message).value(0).text));
        const auto dialogs = harness->prompts.callsOf(Kind::OpenFile);
        QCOMPARE(dialogs.size(), 1);
        // The dialog has to allow a name that does not exist yet, since the target is a new file.
        QVERIFY(dialogs.first().file.mayBeNew);
        QCOMPARE(status(*harness), QStringLiteral("3 Tables and 13 Rows Copied to new copy.db"));
        // This second fixture serves only as a SQLite shell. Its run() takes dot-commands, so each
        // query below starts with .open on the target.
        test::SqliteFixture copied(QString(), QStringLiteral("unused.db"));
        const QString open = QStringLiteral(".open '") + target + QStringLiteral("'\n");
        // Declared types are mapped onto SQLite's: varchar(20) becomes TEXT, and numeric(10,2) and
        // double both become REAL. The quoted table and column names come back spelled as in the
        // source.
        QCOMPARE(copied
                     .run(open + QStringLiteral("select sql from sqlite_master where name = "
                                                "'It''s data';"))
                     .trimmed(),
                 QStringLiteral("CREATE TABLE \"It's data\" (Id INTEGER, \"say \"\"hi\"\"\" TEXT, "
                                "Born DATE, Seen DATETIME, Picture BLOB, Price REAL, Ok "
                                "BOOLEAN, Ratio REAL)"));
        // quote() shows how each value is stored. The blob arrives as X'00FF10', 12.5 and 0.25
        // arrive as reals, the dates arrive as text, and the second row stays NULL in every
        // column.
        QCOMPARE(copied
                     .run(open +
                          QStringLiteral("select quote(Id), quote(\"say \"\"hi\"\"\"), quote(Born),"
                                         " quote(Seen), quote(Picture), quote(Price), quote(Ok),"
                                         " quote(Ratio) from \"It's data\" order by Id;"))
                     .trimmed(),
                 QStringLiteral("1|'O''Brien'|'2020-02-29'|'2024-03-05 10:11:12'|X'00FF10'|12.5|"
                                "1|0.25\n2|NULL|NULL|NULL|NULL|NULL|NULL|NULL"));
        // The 10|1|10 result shows the first ten rows in insertion order, 1 to 10, were taken, and
        // 11 and 12 were left out.
        QCOMPARE(copied.run(open + QStringLiteral("select count(*), min(n), max(n) from Numbers;"))
                     .trimmed(),
                 QStringLiteral("10|1|10"));
        QCOMPARE(copied.run(open + QStringLiteral("select a, \"commit\" from Other;")).trimmed(),
                 QStringLiteral("7|1"));
    }

    // With Numbers current, It's data lies above it, so it is left out and named in the status.
    // The copy takes 10 rows of Numbers and 1 of Other, which makes 11. Afterwards the current
    // item has moved on to Other.
    void startsAtTheCurrentEntry() {
        auto harness = connected();
        const QString target = source_->folder() + QStringLiteral("/part.db");
        copy(*harness, {"It's data", "Numbers", "Other"}, QStringLiteral("Numbers"), target);
        QCOMPARE(status(*harness),
                 QStringLiteral("2 Tables and 11 Rows Copied to part.db; not copied, as they "
                                "stand above the current table: It's data"));
        test::SqliteFixture copied(QString(), QStringLiteral("unused.db"));
        QCOMPARE(copied
                     .run(QStringLiteral(".open '") + target +
                          QStringLiteral("'\nselect group_concat(name) from sqlite_master;"))
                     .trimmed(),
                 QStringLiteral("Numbers,Other"));
        QCOMPARE(harness->ui().lsTable->currentItem()->text(), QStringLiteral("Other"));
    }

    // Every value of a PostgreSQL table arrives as it was: text with its blanks, binary, all
    // digits of a double and of a decimal wider than a double, dates SQLite keeps as text.
    void copiesEveryValueFromPostgres() {
        // Row 1 holds text with blanks at both ends, a bytea, 0.1 + 0.2 (whose 17-digit form is
        // 0.30000000000000004) and a 41-digit numeric. Row 2 holds an empty bytea, NaN, an
        // infinite timestamp and a BC date. Row 3 holds a four-byte character, -Infinity and a
        // fractional second.
        test::PostgresFixture postgres(QStringLiteral(
            "create table hard (id integer, t text, b bytea, r double precision,"
            " n numeric(41,10), ts timestamp, d date, ok boolean, u uuid);"
            "insert into hard values"
            " (1, ' O''Brien ** ', '\\x00ff10', 0.1::float8 + 0.2::float8,"
            "  1234567890123456789012345678901.1234567890, '2021-01-01 00:00:00', '2024-03-05',"
            "  true, 'A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11'),"
            " (2, NULL, '', 'NaN', 0.1, 'infinity', '0044-03-15 BC', false, NULL),"
            " (3, '😀', NULL, '-Infinity', NULL, '2024-03-05 10:11:12.25', NULL, NULL, NULL);"));
        // The test is skipped rather than failed when no PostgreSQL server is reachable.
        if (!postgres.isAvailable()) {
            QSKIP(qPrintable(postgres.unavailableReason()));
        }
        QVERIFY(postgres.isValid());
        auto harness = test::WindowHarness::loadedOn(postgres.connectionString());
        harness->ui().CdDisConnect->click();
        QVERIFY(harness->tableNames().contains(QStringLiteral("hard")));
        const QString target = source_->folder() + QStringLiteral("/from postgres.db");
        copy(*harness, {"hard"}, QStringLiteral("hard"), target);
        QVERIFY2(harness->prompts.callsOf(Kind::Message).isEmpty(),
                 qPrintable(harness->prompts.callsOf(Kind::Message).value(0).text));
        // Only row 2's NaN is counted and written as NULL. Row 3's -Infinity stays a real, shown
        // as -Inf below.
        QCOMPARE(status(*harness),
                 QStringLiteral("1 Tables and 3 Rows Copied to from postgres.db; 1 NaN values "
                                "written as NULL, which SQLite has no value for"));
        test::SqliteFixture copied(QString(), QStringLiteral("unused.db"));
        // The wide numeric is stored as text, so all its digits survive. The uuid comes back
        // lower-case, the .25 second is written as .250, and the infinite timestamp and the BC
        // date stay as text. For row 2, typeof(r) is null, which is the NaN written as NULL.
        QCOMPARE(
            copied
                .run(QStringLiteral(".open '") + target +
                     QStringLiteral("'\nselect id, quote(t), quote(b), printf('%!.17g', r),"
                                    " typeof(r), quote(n), quote(ts), quote(d), quote(ok), quote(u)"
                                    " from hard order by id;"))
                .trimmed(),
            QStringLiteral("1|' O''Brien ** '|X'00FF10'|0.30000000000000004|real|"
                           "'1234567890123456789012345678901.1234567890'|'2021-01-01 00:00:00'|"
                           "'2024-03-05'|1|'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'\n"
                           "2|NULL|X''|0.0|null|'0.1000000000'|'infinity'|'0044-03-15 BC'|0|NULL\n"
                           "3|'😀'|NULL|-Inf|real|NULL|'2024-03-05 10:11:12.250'|NULL|NULL|NULL"));
    }

    // The MariaDB table adds a backslash inside text, the largest unsigned bigint, a year column
    // holding 0, and microsecond datetimes.
    void copiesEveryValueFromMariaDb() {
        test::MariaDbFixture mariadb(QStringLiteral(
            "create table `it's hard` (id int, t text, b blob, r double, n decimal(40,10),"
            " ts datetime(6), d date, ok boolean, u bigint unsigned, y year);"
            "insert into `it's hard` values"
            " (1, ' O''Brien ** C:\\\\new ', x'00ff10', 0.1e0 + 0.2e0,"
            "  123456789012345678901234567890.1234567890, '2021-01-01 00:00:00', '2024-03-05',"
            "  true, 18446744073709551615, 0),"
            " (2, NULL, x'', -1.5, 0.1, '2024-03-05 10:11:12.25', '0001-01-01', false, 7, 2024),"
            " (3, '😀', NULL, NULL, NULL, '9999-12-31 23:59:59.999999', NULL, NULL, NULL, NULL);"));
        if (!mariadb.isAvailable()) {
            QSKIP(qPrintable(mariadb.unavailableReason()));
        }
        QVERIFY(mariadb.isValid());
        auto harness = test::WindowHarness::loadedOn(mariadb.connectionString());
        harness->ui().CdDisConnect->click();
        const QString target = source_->folder() + QStringLiteral("/from mariadb.db");
        copy(*harness, {"it's hard"}, QStringLiteral("it's hard"), target);
        QVERIFY2(harness->prompts.callsOf(Kind::Message).isEmpty(),
                 qPrintable(harness->prompts.callsOf(Kind::Message).value(0).text));
        // MariaDB has no NaN here, so the status carries no note about NULLs.
        QCOMPARE(status(*harness), QStringLiteral("1 Tables and 3 Rows Copied to from mariadb.db"));
        test::SqliteFixture copied(QString(), QStringLiteral("unused.db"));
        // 18446744073709551615 does not fit a signed 64-bit SQLite integer, and the unsigned
        // column arrives as text even for 7. Year 0 arrives as '0000'. datetime(6) keeps six
        // fractional digits in row 3, while row 2's .25 shows as .250. The doubled backslash in
        // the insert is stored as a single one.
        QCOMPARE(copied
                     .run(QStringLiteral(".open '") + target +
                          QStringLiteral("'\nselect id, quote(t), quote(b), printf('%!.17g', r),"
                                         " typeof(r), quote(n), quote(ts), quote(d), quote(ok),"
                                         " quote(u), quote(y) from \"it's hard\" order by id;"))
                     .trimmed(),
                 QStringLiteral("1|' O''Brien ** C:\\new '|X'00FF10'|0.30000000000000004|real|"
                                "'123456789012345678901234567890.1234567890'|'2021-01-01 00:00:00'|"
                                "'2024-03-05'|1|'18446744073709551615'|'0000'\n"
                                "2|NULL|X''|-1.5|real|'0.1000000000'|'2024-03-05 10:11:12.250'|"
                                "'0001-01-01'|0|'7'|'2024'\n"
                                "3|'😀'|NULL|0.0|null|NULL|'9999-12-31 23:59:59.999999'|NULL|NULL|"
                                "NULL|NULL"));
    }

    // The target's Numbers has the same single column, though spelled N rather than n. Ten rows
    // are added to its one, which gives count 11 and max 100. The target's Other has columns a and
    // b against the source's a and commit. It is kept unchanged and named in one Copy Tables
    // message, and the status counts only Numbers.
    void addsToAnExistingFileAndKeepsTablesWithOtherColumns() {
        test::SqliteFixture target(
            QStringLiteral("create table Numbers (N integer);"
                           "insert into Numbers values (100);"
                           "create table Other (a integer, b text);"
                           "insert into Other values (1, 'kept');"));
        auto harness = connected();
        copy(*harness, {"Numbers", "Other"}, QStringLiteral("Numbers"), target.path());

        const auto messages = harness->prompts.callsOf(Kind::Message);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().title, QStringLiteral("Copy Tables"));
        QVERIFY2(messages.first().text.contains(QLatin1String("The table Other of test.db")),
                 qPrintable(messages.first().text));
        QCOMPARE(status(*harness), QStringLiteral("1 Tables and 10 Rows Copied to test.db"));
        QCOMPARE(target
                     .run(QStringLiteral("select count(*), max(N) from Numbers;"
                                         "select * from Other;"))
                     .trimmed(),
                 QStringLiteral("11|100\n1|kept"));
    }

    // A table that cannot be written is named with the reason, and the tables after it are
    // copied all the same.
    void goesOnAfterAFailureAndNamesTheTable() {
        // The target's Numbers is a view, so writing rows into it fails.
        test::SqliteFixture target(QStringLiteral("create view Numbers as select 1 as n;"));
        auto harness = connected();
        copy(*harness, {"Numbers", "Other"}, QStringLiteral("Numbers"), target.path());

        const auto messages = harness->prompts.callsOf(Kind::Message);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().text.startsWith(
                     QLatin1String("Copying the table Numbers failed:\r\n")),
                 qPrintable(messages.first().text));
        // The message carries the database's own reason after the table's name, and that reason
        // mentions the view.
        QVERIFY(messages.first().text.contains(QLatin1String("view")));
        QCOMPARE(messages.first().title, QStringLiteral("Copy Tables"));
        QCOMPARE(messages.first().icon, platform::MessageIcon::Exclamation);
        // Other's one row is still copied, and the status lists the failed table after "failed:".
        QCOMPARE(status(*harness),
                 QStringLiteral("1 Tables and 1 Rows Copied to test.db; failed: Numbers"));
        // sqlite_master holds two entries: the view that was there before and the newly created
        // Other.
        QCOMPARE(target
                     .run(QStringLiteral("select count(*) from sqlite_master;"
                                         "select a, \"commit\" from Other;"))
                     .trimmed(),
                 QStringLiteral("2\n7|1"));
    }

    // Each row names a kind of target that must be refused, together with a part of the message it
    // must produce.
    void refusesFilesItCannotWrite_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("Access file") << "access"
                                     << "Access files can be read but not written here";
        QTest::newRow("text file") << "text"
                                   << "is no SQLite database";
        QTest::newRow("the source itself") << "source"
                                           << "the database they come from";
        QTest::newRow("the source under another name") << "hard link"
                                                       << "the database they come from";
    }
    // Each row places its target next to the source. It is a copy of an Access sample with .mdb
    // appended, a two-line CSV text, a POSIX hard link to the source, or the source's own path.
    // The hard link has a different path from the source yet must be refused just as the source
    // itself is.
    void refusesFilesItCannotWrite() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QString target = source_->folder() + QStringLiteral("/target");
        if (kind == QLatin1String("access")) {
            const QString nwind = test::accessFixture(QStringLiteral("nwind.mdb"));
            if (nwind.isEmpty()) {
                // Access rows depend on sample files outside this tree and are skipped when those
                // are absent.
                QSKIP("the Access sample files (../shared/fixtures) are absent");
            }
            target += QStringLiteral(".mdb");
            QVERIFY(QFile::copy(nwind, target));
        } else if (kind == QLatin1String("text")) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Id,Name\n1,Ann\n");
        } else if (kind == QLatin1String("hard link")) {
            QVERIFY(::link(QFile::encodeName(source_->path()).constData(),
                           QFile::encodeName(target).constData()) == 0);
        } else {
            target = source_->path();
        }
        // Taken before the click. For every kind of target, the hash after the click must equal
        // this one.
        const QByteArray before = fileHash(target);
        auto harness = connected();
        // Copies only Numbers; any kind of target here yields exactly one Exclamation message.
        copy(*harness, {"Numbers"}, QStringLiteral("Numbers"), target);

        const auto messages = harness->prompts.callsOf(Kind::Message);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().text.contains(message), qPrintable(messages.first().text));
        QCOMPARE(messages.first().icon, platform::MessageIcon::Exclamation);
        QCOMPARE(fileHash(target), before);
        // Cleared by the click, and nothing written after it.
        QCOMPARE(status(*harness), QString());
    }

    // A cancelled dialog (nullopt) ends the copy without any message.
    void doesNothingWhenTheDialogIsCancelled() {
        auto harness = connected();
        harness->selectTables({"Numbers"});
        harness->prompts.answerOpenFile(std::nullopt);
        harness->window.ShowStatus(QStringLiteral("before"));
        harness->ui().cdCopyTables->click();
        QVERIFY(harness->prompts.callsOf(Kind::Message).isEmpty());
        // Cleared by the click, and nothing written after it.
        QCOMPARE(status(*harness), QString());
    }
};

TABRIX_TEST_CLASS(TestTableCopy)
#include "tst_tablecopy.moc"
