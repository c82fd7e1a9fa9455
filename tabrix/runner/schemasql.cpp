/*
 * Builds the SQL text and messages behind the schema commands: per-database queries that describe
 * a table's columns or a view's definition, the drop, empty, drop-column and add-column
 * statements, and the confirmation and refusal texts. It also recognises statements that change
 * the schema. It splits a definition into display lines, breaking a one-line definition before its
 * clauses, and turns a definition row set into a one-column row set with one row per line. Names
 * reach the catalogue queries as quoted literals through sqlText, and reach statements as
 * already-quoted identifiers.
 */
#include "runner/schemasql.h"

#include <QSet>
#include <QStringView>

#include <sqlext.h>

#include "db/adotypes.h"
#include "db/rowset.h"

namespace tabrix::runner {

namespace {

// Carries its own surrounding blanks, so it can be placed straight between a table name and a
// column name.
const QString kDropColumn = QStringLiteral(" Drop Column ");

// The object a catalogue query asks about: the name as listed when it is one name, the
// name as statements write it when it carries its schema.
QString catalogueName(const browser::CatalogEntry& entry, const QString& tableSql) {
    // A qualified entry's name would not match a catalogue column compared as text, so the
    // statement form is used; otherwise the bare listed name is compared.
    return entry.qualified ? tableSql : entry.name;
}

QString sqliteColumns(const QString& table) {
    const QString name = sqlText(table);
    return QStringLiteral(
               "select c.name as \"Name\", c.type as \"Type\","
               " case when instr(c.type, '(') > 0"
               " then rtrim(substr(c.type, instr(c.type, '(') + 1), ') ') end as \"Size\","
               " case when c.\"notnull\" then 'No' else 'Yes' end as \"Nullable\","
               " c.dflt_value as \"Default\","
               " trim(case when c.pk > 0 then 'Primary key' else '' end"
               " || coalesce((select ' References ' || f.\"table\""
               " || coalesce(' (' || f.\"to\" || ')', '') from pragma_foreign_key_list(") +
           name +
           QStringLiteral(
               ") f where f.\"from\" = c.name limit 1), '')) as \"Key\""
               " from pragma_table_info(") +
           name + QStringLiteral(") c order by c.cid");
}

// Reads the stored CREATE VIEW text; a name that is not a view yields no row.
QString sqliteView(const QString& view) {
    return QStringLiteral(
               "select sql as \"Definition\" from sqlite_master where type = 'view' and name = ") +
           sqlText(view);
}

// The name is cast to regclass, so the server resolves it as a statement would, schema and quoting
// included. attnum > 0 skips system columns, and attisdropped hides dropped ones. Key lists
// primary key, unique and references, ordered by position in 'puf'.
QString postgresColumns(const QString& tableSql) {
    return QStringLiteral(
               "select a.attname as \"Name\", format_type(a.atttypid, a.atttypmod) as \"Type\","
               " case when a.atttypid in (1042, 1043) and a.atttypmod > 4 then a.atttypmod - 4"
               " when a.atttypid = 1700 and a.atttypmod > 4 then (a.atttypmod - 4) >> 16"
               " end as \"Size\","
               " case when a.attnotnull then 'No' else 'Yes' end as \"Nullable\","
               " pg_get_expr(d.adbin, d.adrelid) as \"Default\","
               " coalesce((select string_agg(case k.contype when 'p' then 'Primary key'"
               " when 'u' then 'Unique' else 'References ' || k.confrelid::regclass::text"
               " || ' (' || (select string_agg(r.attname, ', ') from pg_attribute r"
               " where r.attrelid = k.confrelid and r.attnum = any(k.confkey)) || ')' end,"
               " ', ' order by position(k.contype::text in 'puf'))"
               " from pg_constraint k where k.conrelid = a.attrelid"
               " and a.attnum = any(k.conkey) and k.contype in ('p', 'u', 'f')), '') as \"Key\""
               " from pg_attribute a left join pg_attrdef d"
               " on d.adrelid = a.attrelid and d.adnum = a.attnum"
               " where a.attrelid = ") +
           sqlText(tableSql) +
           QStringLiteral("::regclass and a.attnum > 0 and not a.attisdropped order by a.attnum");
}

// The second argument true asks the server for the pretty-printed form of the definition.
QString postgresView(const QString& viewSql) {
    return QStringLiteral("select pg_get_viewdef(") + sqlText(viewSql) +
           QStringLiteral("::regclass, true) as \"Definition\"");
}

// Matches on table_name alone, in ordinal order; Size falls back to numeric precision when a
// column has no character length.
QString standardColumns(const QString& table) {
    return QStringLiteral(
               "select column_name as \"Name\", data_type as \"Type\","
               " coalesce(character_maximum_length, numeric_precision) as \"Size\","
               " is_nullable as \"Nullable\", column_default as \"Default\""
               " from information_schema.columns where table_name = ") +
           sqlText(table) + QStringLiteral(" order by ordinal_position");
}

QString standardView(const QString& view) {
    return QStringLiteral(
               "select view_definition as \"Definition\" from information_schema.views"
               " where table_name = ") +
           sqlText(view);
}

// Words that begin a clause of their own line; JOIN and OUTER only where no join word before
// them has begun the line already.
bool beginsClause(const QString& word, const QString& previous) {
    // Words that may start a new display line.
    static const QSet<QString> kClauses = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"),   QStringLiteral("WHERE"),
        QStringLiteral("GROUP"),  QStringLiteral("HAVING"), QStringLiteral("ORDER"),
        QStringLiteral("UNION"),  QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"),
        QStringLiteral("LIMIT"),  QStringLiteral("WINDOW"), QStringLiteral("JOIN"),
        QStringLiteral("LEFT"),   QStringLiteral("RIGHT"),  QStringLiteral("INNER"),
        QStringLiteral("FULL"),   QStringLiteral("CROSS"),  QStringLiteral("NATURAL"),
        QStringLiteral("OUTER")};
    // A clause word that directly follows one of these stays on the same line, so "LEFT OUTER
    // JOIN" and "UNION SELECT" each break only once, before their first word.
    static const QSet<QString> kJoinWords = {QStringLiteral("LEFT"),   QStringLiteral("RIGHT"),
                                             QStringLiteral("INNER"),  QStringLiteral("FULL"),
                                             QStringLiteral("CROSS"),  QStringLiteral("NATURAL"),
                                             QStringLiteral("OUTER"),  QStringLiteral("UNION"),
                                             QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT")};
    // An empty previous means the word opens the text, so a leading SELECT never causes a break.
    return kClauses.contains(word) && !previous.isEmpty() && !kJoinWords.contains(previous);
}

// Scans one line character by character, tracking quotes, brackets and parenthesis depth. It
// breaks only at depth 0, so a subquery stays on its clause's line. Example: "select a from t
// where x=1" gives "select a", "from t", "where x=1".
QStringList brokenBeforeClauses(const QString& line) {
    QStringList lines;
    QString current;
    QString previous;  // the last word outside quotes, in capitals
    QChar closing;     // the character that ends the quote or bracket we are in
    int depth = 0;
    for (qsizetype i = 0; i < line.size();) {
        const QChar ch = line.at(i);
        // Inside a quote, text is copied until the closing character. A doubled quote closes the
        // quote and reopens it on the next character, so 'it''s' is read whole.
        if (!closing.isNull()) {
            current += ch;
            ++i;
            if (ch == closing) {
                closing = QChar();
            }
            continue;
        }
        // The opening character itself is added by the shared append at the bottom of the loop.
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`')) {
            closing = ch;
        } else if (ch == QLatin1Char('[')) {
            closing = QLatin1Char(']');
        } else if (ch == QLatin1Char('-') && line.mid(i, 2) == QLatin1String("--")) {
            // Nothing inside a trailing comment can cause a break.
            current += line.mid(i);  // a comment runs to the end of the line
            break;
        } else if (ch == QLatin1Char('(')) {
            ++depth;
        } else if (ch == QLatin1Char(')')) {
            // Clamped at zero, so a stray ')' cannot leave depth negative and stop every later
            // break.
            depth = qMax(0, depth - 1);
        } else if (ch.isLetter() || ch == QLatin1Char('_')) {
            // A word starts with a letter or underscore and runs on through letters, digits and
            // underscores; words inside quotes never reach here, so they never update previous.
            qsizetype end = i;
            while (end < line.size() &&
                   (line.at(end).isLetterOrNumber() || line.at(end) == QLatin1Char('_'))) {
                ++end;
            }
            const QString word = line.mid(i, end - i);
            const QString upper = word.toUpper();
            // The emptiness check keeps a clause word at the very start from producing an empty
            // line.
            if (depth == 0 && beginsClause(upper, previous) && !current.trimmed().isEmpty()) {
                lines << current.trimmed();
                current.clear();
            }
            current += word;
            previous = upper;
            i = end;
            continue;
        }
        current += ch;
        ++i;
    }
    if (!current.trimmed().isEmpty()) {
        lines << current.trimmed();
    }
    return lines;
}

}  // namespace

// Turns CRLF and lone CR into LF and drops trailing newlines. Text that already has line breaks is
// split on them as written, keeping any blank lines. One-line text is broken before its clauses,
// and empty text gives no lines.
QStringList definitionLines(const QString& definition) {
    QString text = definition;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    if (text.contains(QLatin1Char('\n'))) {
        return text.split(QLatin1Char('\n'));
    }
    return text.isEmpty() ? QStringList() : brokenBeforeClauses(text);
}

// Reads only column 0 of each row and skips null values, or every row when there are no columns.
// One source row may expand into several: a view stored as "select a from t" gives two Text rows.
std::shared_ptr<db::RowSet> definitionLineRows(const db::RowSet& definition) {
    db::Column column;
    column.name = QStringLiteral("Text");
    column.adoType = db::AdoType::VarWChar;
    column.sqlType = SQL_WVARCHAR;
    auto rows = std::make_shared<db::RowSet>(db::Columns{column});
    for (qsizetype row = 0; row < definition.rowCount(); ++row) {
        if (definition.columnCount() == 0 || definition.isNull(row, 0)) {
            continue;
        }
        for (const QString& line : definitionLines(definition.value(row, 0).toString())) {
            rows->startRow();
            rows->setText(0, line);
        }
    }
    return rows;
}

bool changesSchema(const QString& statement) {
    qsizetype i = 0;
    // Blanks and comments before the first word.
    for (;;) {
        while (i < statement.size() && statement.at(i).isSpace()) {
            ++i;
        }
        if (statement.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = statement.indexOf(QLatin1Char('\n'), i);
            // An unterminated comment moves i to the end, leaving an empty word and a false
            // result.
            i = end < 0 ? statement.size() : end + 1;
        } else if (statement.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = statement.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? statement.size() : end + 2;
        } else {
            break;
        }
    }
    qsizetype end = i;
    while (end < statement.size() && statement.at(end).isLetter()) {
        ++end;
    }
    const QString word = statement.mid(i, end - i).toUpper();
    return word == QLatin1String("CREATE") || word == QLatin1String("DROP") ||
           word == QLatin1String("ALTER") || word == QLatin1String("RENAME");
}

// Doubles each single quote and wraps the result: O'Brien becomes 'O''Brien'.
QString sqlText(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// On Access a view entry is called a query; every non-view entry is a table.
QString objectKind(const browser::CatalogEntry& entry, Dbms dbms) {
    if (entry.type != browser::kTypeView) {
        return QStringLiteral("table");
    }
    return dbms == Dbms::Access ? QStringLiteral("query") : QStringLiteral("view");
}

// The question is followed by a blank line, then at most 12 names, one per line. With 15 objects,
// 12 names are listed, followed by "and 3 more". The database line is added only when a name is
// given.
QString confirmationText(const QString& question, const QStringList& objects,
                         const QString& database) {
    constexpr qsizetype kMostNamed = 12;
    QString text = question + QStringLiteral("\r\n");
    for (const QString& object : objects.mid(0, kMostNamed)) {
        text += QStringLiteral("\r\n") + object;
    }
    if (objects.size() > kMostNamed) {
        text += QStringLiteral("\r\nand ") + QString::number(objects.size() - kMostNamed) +
                QStringLiteral(" more");
    }
    if (!database.isEmpty()) {
        text += QStringLiteral("\r\nin ") + database;
    }
    return text;
}

// The wording follows the count. With views a and b in db, the text starts "The views a, b in db
// are not tables: " followed by the command and what it does.
QString notATableMessage(const QStringList& views, const QString& database, const QString& command,
                         const QString& whatItDoes) {
    const bool several = views.size() > 1;
    QString text = (several ? QStringLiteral("The views ") : QStringLiteral("The view ")) +
                   views.join(QStringLiteral(", "));
    if (!database.isEmpty()) {
        text += QStringLiteral(" in ") + database;
    }
    return text +
           (several ? QStringLiteral(" are not tables: ") : QStringLiteral(" is not a table: ")) +
           command + QLatin1Char(' ') + whatItDoes +
           QStringLiteral(", so nothing was changed.\r\n\r\nDrop Objects drops a view itself.");
}

// Qualified names are used as listed; others are quoted in the connection's identifier style.
QString quotedObjectName(const browser::CatalogEntry& entry,
                         const browser::IdentifierStyle& style) {
    return entry.qualified ? entry.name : browser::quotedName(entry.name, style);
}

// On Access a view entry still gets Drop Table; elsewhere views get Drop View.
QString dropObjectStatement(const browser::CatalogEntry& entry, Dbms dbms,
                            const browser::IdentifierStyle& style) {
    const bool view = entry.type == browser::kTypeView && dbms != Dbms::Access;
    return (view ? QStringLiteral("Drop View ") : QStringLiteral("Drop Table ")) +
           quotedObjectName(entry, style);
}

// Deletes every row and keeps the table.
QString emptyTableStatement(const browser::CatalogEntry& entry,
                            const browser::IdentifierStyle& style) {
    return QStringLiteral("delete from ") + quotedObjectName(entry, style);
}

QString droppedStatus(int dropped) {
    return QString::number(dropped) + QStringLiteral(" Statements Succssfull");
}

// Access and SQL Server get one statement with one Drop Column: "Alter Table t Drop Column a,b".
// SQLite gets one statement per column. Other databases get one statement that repeats the clause:
// "Drop Column a, Drop Column b".
QStringList dropColumnStatements(const QString& tableSql, const QStringList& columnsSql,
                                 Dbms dbms) {
    const QString alter = QStringLiteral(" Alter Table ") + tableSql;
    switch (dbms) {
        case Dbms::Access:
        case Dbms::SqlServer:
            return {alter + kDropColumn + columnsSql.join(QLatin1Char(','))};
        case Dbms::Sqlite: {
            QStringList statements;
            for (const QString& column : columnsSql) {
                statements << alter + kDropColumn + column;
            }
            return statements;
        }
        case Dbms::Postgres:
        case Dbms::MySql:
        case Dbms::Other:
            // These cases fall through to the shared repeated-clause form below.
            break;
    }
    return {alter + kDropColumn + columnsSql.join(QLatin1Char(',') + kDropColumn)};
}

// The names offered in the add-column dialog; columnTypeFor maps them to each database's own type.
QStringList newColumnTypes() {
    return {QStringLiteral("Numeric"),  QStringLiteral("Currency"),
            QStringLiteral("DateTime"), QStringLiteral("String(50)"),
            QStringLiteral("Boolean"),  QStringLiteral("Long Integer"),
            QStringLiteral("Integer")};
}

// Chooses 0 over a blank as the value fillColumnStatement writes.
bool isNumericColumnType(const QString& type) {
    return type == QLatin1String("Numeric") || type == QLatin1String("Currency") ||
           type == QLatin1String("Integer") || type == QLatin1String("Long Integer");
}

// Access, SQL Server and other databases get the name unchanged, and SQLite changes only
// String(50). Postgres keeps Numeric, and both Postgres and MySQL keep Boolean, through the final
// return. Example: Currency on MySQL becomes decimal(19,4).
QString columnTypeFor(const QString& type, Dbms dbms) {
    // SQLite gives a column the affinity its type name implies: "String(50)" would be a
    // number column, which keeps '007' as 7.
    if (dbms == Dbms::Sqlite && type == QLatin1String("String(50)")) {
        return QStringLiteral("varchar(50)");
    }
    if (dbms != Dbms::Postgres && dbms != Dbms::MySql) {
        return type;
    }
    const bool postgres = dbms == Dbms::Postgres;
    // On Postgres, Numeric skips this step and comes back unchanged at the end.
    if (type == QLatin1String("Numeric") && !postgres) {
        // Access's Numeric is a double; MySQL's would be a decimal without a fraction.
        return QStringLiteral("double");
    }
    if (type == QLatin1String("Currency")) {
        return postgres ? QStringLiteral("numeric(19,4)") : QStringLiteral("decimal(19,4)");
    }
    if (type == QLatin1String("DateTime")) {
        return postgres ? QStringLiteral("timestamp") : QStringLiteral("datetime");
    }
    if (type == QLatin1String("String(50)")) {
        return QStringLiteral("varchar(50)");
    }
    if (type == QLatin1String("Long Integer")) {
        return postgres ? QStringLiteral("integer") : QStringLiteral("int");
    }
    if (type == QLatin1String("Integer")) {
        return QStringLiteral("smallint");
    }
    return type;
}

// Keeps the text up to and including the first underscore: "cust_name" gives "cust_"; with no
// underscore the result is empty.
QString defaultFieldName(const QString& fieldText) {
    const qsizetype underscore = fieldText.indexOf(QLatin1Char('_'));
    return underscore < 0 ? QString() : fieldText.left(underscore + 1);
}

// Example: table t, column c and Integer on Postgres give "Alter Table t Add Column c  smallint".
QString addColumnStatement(const QString& tableSql, const QString& columnSql, const QString& type,
                           Dbms dbms) {
    return QStringLiteral("Alter Table ") + tableSql + QStringLiteral(" Add Column ") + columnSql +
           QStringLiteral("  ") + columnTypeFor(type, dbms);
}

// DateTime and Boolean columns get no fill statement and stay null. Otherwise every row is set, to
// 0 for numeric types and to a single blank for the rest.
std::optional<QString> fillColumnStatement(const QString& tableSql, const QString& columnSql,
                                           const QString& type) {
    if (type == QLatin1String("DateTime") || type == QLatin1String("Boolean")) {
        return std::nullopt;
    }
    return QStringLiteral("Update ") + tableSql + QStringLiteral(" set ") + columnSql +
           (isNumericColumnType(type) ? QStringLiteral("  = 0 ") : QStringLiteral("  = ' '"));
}

// Access, and SQL Server entries that are neither table nor view, get an empty statement. SQLite
// compares the bare listed name as text; Postgres resolves tableSql through regclass; other
// databases query information_schema by catalogueName.
QString definitionStatement(const browser::CatalogEntry& entry, const QString& tableSql,
                            Dbms dbms) {
    const bool view = entry.type == browser::kTypeView;
    switch (dbms) {
        case Dbms::Access:
            return {};
        case Dbms::SqlServer:
            if (entry.type == browser::kTypeTable) {
                return QStringLiteral("Sp_Help ") + tableSql;
            }
            return view ? QStringLiteral("Sp_HelpText ") + tableSql : QString();
        case Dbms::Sqlite:
            return view ? sqliteView(entry.name) : sqliteColumns(entry.name);
        case Dbms::Postgres:
            return view ? postgresView(tableSql) : postgresColumns(tableSql);
        case Dbms::MySql:
            // The server finds the object as it finds it in any statement: no name is
            // compared as text, whatever its case or the database it belongs to.
            return (view ? QStringLiteral("Show Create View ")
                         : QStringLiteral("Show Columns From ")) +
                   tableSql;
        case Dbms::Other:
            break;
    }
    const QString name = catalogueName(entry, tableSql);
    return view ? standardView(name) : standardColumns(name);
}

}  // namespace tabrix::runner
