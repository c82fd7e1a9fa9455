/*
 * Tells an import how the DBMS treats the statements it writes into a table. writtenNameParts
 * splits a table name, as SQL writes it, into its unquoted parts. refusedStatementsLeaveNothing
 * answers for SQLite and PostgreSQL at once; for MySQL it uses those parts to ask
 * information_schema whether the table's engine has transactions. rowCountsTellWhatIsKept uses the
 * parts to ask a SQLite database's sqlite_master whether the name is a view. A failed or empty
 * lookup gives false in the first and true in the second.
 */
#include "transfer/writemode.h"

#include "browser/identifiers.h"
#include "db/connection.h"
#include "db/dbms.h"

namespace tabrix::transfer {

namespace {

// The character that closes a quoted part opened by `open`; none when it opens none.
QChar closingQuote(QChar open) {
    // A bracket closes with its partner, and a quote or backtick with itself; the null QChar
    // returned for anything else marks an unquoted part.
    switch (open.unicode()) {
        case u'"':
            return QLatin1Char('"');
        case u'`':
            return QLatin1Char('`');
        case u'[':
            return QLatin1Char(']');
        default:
            return {};
    }
}

// Asks MySQL or MariaDB whether the engine of the table has transactions.
bool engineHasTransactions(const db::Connection& connection, const QStringList& parts) {
    // %1 becomes a bound schema for a qualified name and the session's DATABASE() otherwise; the
    // table name is always the last parameter and is never spliced into the text.
    static const QString kQuery = QStringLiteral(
        "SELECT e.TRANSACTIONS FROM information_schema.TABLES t"
        " JOIN information_schema.ENGINES e ON e.ENGINE = t.ENGINE"
        " WHERE t.TABLE_SCHEMA = %1 AND t.TABLE_NAME = ?");
    const bool qualified = parts.size() == 2;
    const db::Result answer = connection.executeWithParameters(
        kQuery.arg(qualified ? QStringLiteral("?") : QStringLiteral("DATABASE()")),
        qualified ? QVariantList{parts.first(), parts.last()} : QVariantList{parts.last()});
    if (!answer.ok() || !answer.hasRows() || answer.rows->rowCount() == 0) {
        return false;
    }
    // Every matching row must say YES, in any case; any other answer gives false.
    for (qsizetype row = 0; row < answer.rows->rowCount(); ++row) {
        if (answer.rows->value(row, 0).toString().compare(QLatin1String("YES"),
                                                          Qt::CaseInsensitive) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

// A quoted part runs to its closing quote, and a doubled closing quote stands for one; an unquoted
// part runs to the next dot and keeps its blanks. Examples: `my db`.`t` gives {my db, t} and
// [a]]b] gives {a]b}, while "a"b, main. and an unclosed quote each give an empty list.
QStringList writtenNameParts(const QString& written) {
    QStringList parts;
    qsizetype i = 0;
    const qsizetype size = written.size();
    while (i < size) {
        QString part;
        const QChar close = closingQuote(written[i]);
        if (!close.isNull()) {
            bool closed = false;
            for (++i; i < size; ++i) {
                if (written[i] != close) {
                    part += written[i];
                } else if (i + 1 < size && written[i + 1] == close) {
                    part += close;
                    ++i;
                } else {
                    closed = true;
                    ++i;
                    break;
                }
            }
            if (!closed) {
                return {};
            }
        } else {
            const qsizetype dot = written.indexOf(QLatin1Char('.'), i);
            const qsizetype end = dot < 0 ? size : dot;
            part = written.sliced(i, end - i);
            i = end;
        }
        // An empty part, as in "" or a..b, makes the whole name unreadable.
        if (part.isEmpty()) {
            return {};
        }
        parts << part;
        if (i == size) {
            break;
        }
        if (written[i] != QLatin1Char('.') || i + 1 == size) {
            return {};
        }
        ++i;
    }
    return parts;
}

bool refusedStatementsLeaveNothing(const db::Connection& connection, const QString& table) {
    // On MySQL, names of three parts or more, or unreadable names, give false without a query.
    switch (db::dbmsOf(1, connection.dbmsName())) {
        case db::Dbms::Sqlite:
        case db::Dbms::Postgres:
            return true;
        case db::Dbms::MySql: {
            const QStringList parts = writtenNameParts(table);
            return (parts.size() == 1 || parts.size() == 2) &&
                   engineHasTransactions(connection, parts);
        }
        default:
            // Not seen on the others' drivers: each line goes on its own.
            return false;
    }
}

bool rowCountsTellWhatIsKept(const db::Connection& connection, const QString& table) {
    if (db::dbmsOf(1, connection.dbmsName()) != db::Dbms::Sqlite) {
        return true;
    }
    const QStringList parts = writtenNameParts(table);
    // A name that cannot be read is taken as a table.
    if (parts.isEmpty() || parts.size() > 2) {
        return true;
    }
    // A qualified name looks in the catalogue of its own schema, whose name is quoted for the
    // statement.
    const QString catalogue = parts.size() == 2 ? browser::quotedName(parts.first(), {}) +
                                                      QStringLiteral(".sqlite_master")
                                                : QStringLiteral("sqlite_master");
    // COLLATE NOCASE matches the name with letter case aside.
    const db::Result type =
        connection.executeWithParameters(QStringLiteral("SELECT type FROM ") + catalogue +
                                             QStringLiteral(" WHERE name = ? COLLATE NOCASE"),
                                         {parts.last()});
    // Only a first row that says view gives false; a failed query or no row keeps true.
    return !(type.ok() && type.hasRows() && type.rows->rowCount() > 0 &&
             type.rows->value(0, 0).toString() == QLatin1String("view"));
}

}  // namespace tabrix::transfer
