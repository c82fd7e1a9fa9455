/*
 * Checks how the runner reads SQL text for each DBMS. runStatements cuts a script at the
 * semicolons where that DBMS ends a statement. splitRunText cuts run text at "**" separators, but
 * only outside quotes and comments. errorPlace finds where in a statement a DBMS error message
 * points. Each SqlReading pairs a Dbms with whether backslashes escape inside literals, and the
 * constants below feed the data-driven rows.
 */
#include <QTest>

#include "runner/errorplace.h"
#include "runner/panerun.h"
#include "runner/sqltext.h"
#include "support/testregistry.h"

using namespace tabrix;
using db::Backslash;
using db::Dbms;
using runner::SqlReading;

// Registering the type lets QTest use SqlReading as a data column and fetch it with QFETCH.
Q_DECLARE_METATYPE(runner::SqlReading)

namespace {

const SqlReading kSqlite{Dbms::Sqlite, Backslash::Plain};
const SqlReading kPostgres{Dbms::Postgres, Backslash::Plain};
// MySQL is read two ways: with backslash escapes, and plain for the NO_BACKSLASH_ESCAPES mode.
const SqlReading kMySql{Dbms::MySql, Backslash::Escape};
const SqlReading kMySqlPlain{Dbms::MySql, Backslash::Plain};
const SqlReading kAccess{Dbms::Access, Backslash::Plain};

}  // namespace

// Statement text read as each DBMS's session reads it: where ";" ends a statement and where
// the "**" separator stands outside quotes and comments.
class TestSqlText : public QObject {
    Q_OBJECT

private slots:
    void splitsWhereTheDbmsEndsAStatement_data() {
        QTest::addColumn<SqlReading>("reading");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");

        QTest::newRow("SQLite: two statements") << kSqlite << "SELECT 1 AS a; SELECT 2 AS b;"
                                                << QStringList{"SELECT 1 AS a;", "SELECT 2 AS b;"};
        // Semicolons inside a trigger's BEGIN body do not end the statement, and the CASE's own
        // END does not close the body either.
        QTest::newRow("SQLite: a trigger's body, a CASE ... END in it")
            << kSqlite
            << "create table t (a);\r\ncreate TEMP trigger tr after insert on t begin\r\n"
               "  insert into log values (new.a);\r\n"
               "  update c set n = case when n > 9 then 0 else n + 1 end;\r\nEND;\r\n"
               "insert into t values (1)"
            << QStringList{"create table t (a);",
                           "create TEMP trigger tr after insert on t begin\r\n"
                           "  insert into log values (new.a);\r\n"
                           "  update c set n = case when n > 9 then 0 else n + 1 end;\r\nEND;",
                           "insert into t values (1)"};
        // A -- comment runs to its newline, so the ";" after it ends the first statement, and the
        // block comment that follows opens the second.
        QTest::newRow("SQLite: quotes, names and comments hold semicolons")
            << kSqlite << "select 'a;b', \"c;d\", [e;f], `g;h` -- i;j\n; /* k;l */ select 2"
            << QStringList{"select 'a;b', \"c;d\", [e;f], `g;h` -- i;j\n;", "/* k;l */ select 2"};
        // A lone semicolon, blanks and trailing comments produce no statement.
        QTest::newRow("SQLite: comments and blanks alone are no statement")
            << kSqlite << " ; select 1; -- done\r\n;\r\n/* end */ " << QStringList{"select 1;"};
        // end_date is not END, and "old.a end" does not close the body because no semicolon
        // precedes it; only "; end;" does.
        QTest::newRow("SQLite: END ends a trigger only after a semicolon")
            << kSqlite
            << "create trigger x before delete on t begin select end_date from t; "
               "select raise(abort, 'no') where old.a end; end; select 1"
            << QStringList{
                   "create trigger x before delete on t begin select end_date from t; "
                   "select raise(abort, 'no') where old.a end; end;",
                   "select 1"};
        QTest::newRow("SQLite: a trigger named in EXPLAIN")
            << kSqlite << "explain create trigger y after update on t begin select 1; end; select 2"
            << QStringList{"explain create trigger y after update on t begin select 1; end;",
                           "select 2"};

        // A dollar quote closes only at the same tag, so $body$ hides the semicolon inside it.
        QTest::newRow("PostgreSQL: dollar-quoted bodies")
            << kPostgres
            << "create function f() returns int as $$ select 1; $$ language sql;\n"
               "do $body$ begin perform 1; end $body$; select f()"
            << QStringList{"create function f() returns int as $$ select 1; $$ language sql;",
                           "do $body$ begin perform 1; end $body$;", "select f()"};
        // In E'it\'s;' the backslash escapes the quote, but in a plain 'a\' the second quote ends
        // the literal.
        QTest::newRow("PostgreSQL: backslashes escape in E'' strings only")
            << kPostgres << "select E'it\\'s;'; select 'a\\'; select 2"
            << QStringList{"select E'it\\'s;';", "select 'a\\';", "select 2"};
        // Comments nest, so the text stays a comment until the inner and the outer closers have
        // both been seen.
        QTest::newRow("PostgreSQL: nested comments")
            << kPostgres << "/* a /* b; */ c; */ select 1; select 2"
            << QStringList{"/* a /* b; */ c; */ select 1;", "select 2"};
        QTest::newRow("PostgreSQL: a BEGIN ATOMIC body")
            << kPostgres
            << "create or replace function g() returns int language sql begin atomic "
               "select 1; select case when true then 2 end; end; select 3"
            << QStringList{
                   "create or replace function g() returns int language sql begin atomic "
                   "select 1; select case when true then 2 end; end;",
                   "select 3"};
        // The semicolon inside the rule's parentheses does not split, and since brackets do not
        // quote in PostgreSQL, a[1] and ']' are read normally.
        QTest::newRow("PostgreSQL: a rule's actions in parentheses, no bracket quotes")
            << kPostgres
            << "create rule r as on insert to t do (insert into a values (1); delete from b);"
               " select a[1] from t; select ']'"
            << QStringList{
                   "create rule r as on insert to t do (insert into a values (1); "
                   "delete from b);",
                   "select a[1] from t;", "select ']'"};

        // 1--1 is not a comment here because MySQL needs a blank after --, while # hides the
        // apostrophe up to its newline.
        QTest::newRow("MySQL: backslash escapes, # and -- comments")
            << kMySql
            << "select 'it\\'s;', \"a\\\";b\"; # it's; a note\nselect 1--1; select 2 -- it's\n;"
            << QStringList{"select 'it\\'s;', \"a\\\";b\";", "# it's; a note\nselect 1--1;",
                           "select 2 -- it's\n;"};
        QTest::newRow("MySQL: no escapes under NO_BACKSLASH_ESCAPES")
            << kMySqlPlain << "select 'a\\'; select 2" << QStringList{"select 'a\\';", "select 2"};
        // END IF, END CASE and END LOOP do not close the procedure's body; the bare END; does.
        QTest::newRow("MySQL: a procedure's compound body")
            << kMySql
            << "create procedure p() begin declare x int default 1; if x then select 1; end if; "
               "case x when 1 then select 2; end case; lbl: loop leave lbl; end loop; end; call p()"
            << QStringList{
                   "create procedure p() begin declare x int default 1; if x then select "
                   "1; end if; case x when 1 then select 2; end case; lbl: loop leave "
                   "lbl; end loop; end;",
                   "call p()"};
        // A trigger without BEGIN ends at its first semicolon.
        QTest::newRow("MySQL: a trigger of one statement")
            << kMySql << "create trigger t before insert on a for each row set new.b = 1; select 1"
            << QStringList{"create trigger t before insert on a for each row set new.b = 1;",
                           "select 1"};
        QTest::newRow("Access: bracketed names") << kAccess << "select [a;b] from t; select 2"
                                                 << QStringList{"select [a;b] from t;", "select 2"};
    }
    void splitsWhereTheDbmsEndsAStatement() {
        QFETCH(SqlReading, reading);
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QStringList got;
        for (const runner::RunStatement& statement : runner::runStatements(script, reading)) {
            // Each statement's start offset must point at its exact text in the script, and piece
            // 0 shows the script was taken as one piece.
            QCOMPARE(script.mid(statement.start, statement.text.size()), statement.text);
            QCOMPARE(statement.piece, 0);
            got << statement.text;
        }
        QCOMPARE(got, statements);
    }

    // The "**" separator too stands only outside what the session reads as quoted.
    void splitsAtSeparatorsAsTheSessionReads_data() {
        QTest::addColumn<SqlReading>("reading");
        QTest::addColumn<QString>("runText");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("MySQL: a # comment holding an apostrophe")
            << kMySql << "select 1 # it's\n**select 2"
            << QStringList{"select 1 # it's\n", "select 2"};
        QTest::newRow("MySQL: an escaped quote") << kMySql << "select 'it\\'s ** x'**select 2"
                                                 << QStringList{"select 'it\\'s ** x'", "select 2"};
        // Without escapes, 'it\' is already closed, so the first "**" splits the text, and the
        // stray x' then opens a literal that hides the second "**".
        QTest::newRow("MySQL without escapes: the literal ends at the backslash")
            << kMySqlPlain << "select 'it\\'s ** x'**select 2"
            << QStringList{"select 'it\\'s ", " x'**select 2"};
        QTest::newRow("PostgreSQL: a nested comment")
            << kPostgres << "/* a /* ** */ ** */ 1**2" << QStringList{"/* a /* ** */ ** */ 1", "2"};
        // In PostgreSQL, "--x**" is a comment without a blank, so the "**" inside it is hidden
        // until the newline.
        QTest::newRow("PostgreSQL: a -- comment does not need a blank")
            << kPostgres << "select 1 --x**\n**2" << QStringList{"select 1 --x**\n", "2"};
    }
    void splitsAtSeparatorsAsTheSessionReads() {
        QFETCH(SqlReading, reading);
        QFETCH(QString, runText);
        QFETCH(QStringList, pieces);
        QStringList got;
        for (const runner::RunPiece& piece : runner::splitRunText(runText, reading)) {
            got << piece.statement;
        }
        QCOMPARE(got, pieces);
    }

    // The place is a 0-based index into the statement: "Milliseconds" starts at 16, after "select
    // Name," (12 characters), CR LF and two blanks, and PostgreSQL's 1-based "character 17" maps
    // to the same 16.
    void findsWhereTheDbmsSaysItFailed_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("place");
        const QString select = QStringLiteral("select Name,\r\n  Milliseconds from Track t");
        QTest::newRow("SQLite, a column") << "no such column: Milliseconds (1)" << select << 16;
        QTest::newRow("SQLite, near a token")
            << "near \"Milliseconds\": syntax error (1)" << select << 16;
        // A qualified name points at its qualifier: t.Milli is found at 7, right after "select ".
        QTest::newRow("SQLite, a qualified column") << "no such column: t.Milli (1)"
                                                    << "select t.Milli from x t" << 7;
        QTest::newRow("PostgreSQL, in another letter case")
            << "ERROR: column \"milliseconds\" does not exist;\nError while executing the query"
            << select << 16;
        // The end of input maps to the last character, 21 in this 22-character statement.
        QTest::newRow("PostgreSQL, a position")
            << "ERROR: syntax error at character 17" << select << 16;
        QTest::newRow("PostgreSQL, the end") << "ERROR: syntax error at end of input;"
                                             << "select 1 from t where " << 21;
        // "near 'from Track t'" points at "from", 29, right after Milliseconds (16 to 27) and a
        // blank.
        QTest::newRow("MariaDB, the rest of the statement on its line")
            << "You have an error in your SQL syntax; check the manual that corresponds to your "
               "MariaDB server version for the right syntax to use near 'from Track t' at line 2"
            << select << 29;
        // The database prefix is dropped, and Track is found at 34.
        QTest::newRow("MariaDB, a table of the database")
            << "Table 'shop.Track' doesn't exist" << select << 34;
        // The "Tr" inside Track at 7 is passed over for the whole word at 18.
        QTest::newRow("a whole word only") << "no such table: Tr"
                                           << "select Track from Tr" << 18;
        // -1 means no place was found, whether the message names nothing or names something the
        // statement lacks.
        QTest::newRow("nothing named") << "database is locked" << select << -1;
        QTest::newRow("a name the statement lacks") << "no such table: x"
                                                    << "select 1" << -1;
    }
    void findsWhereTheDbmsSaysItFailed() {
        QFETCH(QString, message);
        QFETCH(QString, statement);
        QFETCH(int, place);
        QCOMPARE(runner::errorPlace(message, statement), place);
    }
};

TABRIX_TEST_CLASS(TestSqlText)
#include "tst_sqltext.moc"
