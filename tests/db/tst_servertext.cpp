/*
 * Table-driven test of db::withServerValues. Each row pairs a SQL text with the ODBC types of its
 * result columns and turns those types into db::Column values. It then compares the rewrite the
 * function returns, or an empty string when it returns none. The expected rewrites wrap the query,
 * unchanged, in a subselect whose columns are renamed "c1", "c2" and so on. Date and time stamp
 * columns are cast to text, money is cast to numeric, and other columns are left as they are.
 */
#include <QTest>

#include <sql.h>
#include <sqlext.h>

#include "db/adotypes.h"
#include "db/servertext.h"
#include "support/testregistry.h"

using namespace tabrix;

namespace {

// A column of that ODBC type; SQL_DECIMAL with the ADO type of currency stands for money.
db::Column column(int sqlType) {
    db::Column made;
    made.sqlType = sqlType;
    if (sqlType == SQL_DECIMAL) {
        made.adoType = db::AdoType::Currency;
    }
    return made;
}

}  // namespace

// How a PostgreSQL query is rewritten to read its dates and money as the server writes them.
class TestServerText : public QObject {
    Q_OBJECT

private slots:
    void rewritesOnlyQueriesWithDatesOrMoney_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QString>("rewritten");  // "" for none
        const QList<int> dateAndText = {SQL_TYPE_DATE, SQL_VARCHAR, SQL_TYPE_TIMESTAMP};
        QTest::newRow("select") << "select d, t, ts from x" << dateAndText
                                << "select \"c1\"::text, \"c2\", \"c3\"::text from (\n"
                                   "select d, t, ts from x\n) as q(\"c1\", \"c2\", \"c3\")";
        QTest::newRow("money") << "select m, t from x" << QList<int>{SQL_DECIMAL, SQL_VARCHAR}
                               << "select \"c1\"::numeric, \"c2\" from (\n"
                                  "select m, t from x\n) as q(\"c1\", \"c2\")";
        // The leading comments stay inside the subselect and the trailing semicolons and blanks
        // are dropped. The closing parenthesis starts a new line, so the line comment at the end
        // cannot swallow it.
        QTest::newRow("comments, semicolons and a line comment at the end")
            << "/* a */ -- b\n  SELECT d from x -- c;\n;; " << QList<int>{SQL_TYPE_DATE}
            << "select \"c1\"::text from (\n/* a */ -- b\n  SELECT d from x -- c\n) as "
               "q(\"c1\")";
        QTest::newRow("with") << "with y as (select 1) select now()::date"
                              << QList<int>{SQL_TYPE_DATE}
                              << "select \"c1\"::text from (\nwith y as (select 1) select "
                                 "now()::date\n) as q(\"c1\")";
        // A time column, with no date, time stamp or money beside it, leads to no rewrite.
        QTest::newRow("no date") << "select t from x" << QList<int>{SQL_VARCHAR, SQL_TYPE_TIME}
                                 << "";
        // A WITH whose part deletes rows gets no rewrite, just as the insert below gets none.
        QTest::newRow("a WITH that changes data")
            << "with a as (delete from x returning d) select * from a" << QList<int>{SQL_TYPE_DATE}
            << "";
        QTest::newRow("no query") << "insert into x values (1) returning d"
                                  << QList<int>{SQL_TYPE_DATE} << "";
        // The keyword has to stand as a whole word: "selective" is no query.
        QTest::newRow("a word starting with select")
            << "selective" << QList<int>{SQL_TYPE_DATE} << "";
    }
    void rewritesOnlyQueriesWithDatesOrMoney() {
        QFETCH(QString, sql);
        QFETCH(QList<int>, types);
        QFETCH(QString, rewritten);
        db::Columns columns;
        for (const int type : types) {
            columns << column(type);
        }
        // value_or maps "no rewrite" to the empty string that the data rows use for none.
        QCOMPARE(db::withServerValues(sql, columns).value_or(QString()), rewritten);
    }
};

TABRIX_TEST_CLASS(TestServerText)
#include "tst_servertext.moc"
