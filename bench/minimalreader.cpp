/*
 * Times reading a whole result through straight ODBC with row-wise block binding. One buffer holds
 * kBlockRows rows with each value bound into it as text, and SQLFetch refills the buffer until the
 * result ends.
 */
#include "minimalreader.h"

#include "benchsupport.h"
#include "plainodbc.h"

#include <QElapsedTimer>

#include <vector>

namespace tabrix::bench {

namespace {

constexpr SQLULEN kBlockRows = 1000;
constexpr SQLLEN kValueBytes = 256;

}  // namespace

double minimalBlockReaderSeconds(const QString& connectionString, const QString& sql,
                                 double* processorSeconds) {
    PlainOdbc handles;
    if (!handles.connect(connectionString)) {
        return -1;
    }
    const double processorBefore = bench::processorSeconds();
    QElapsedTimer timer;
    timer.start();
    QByteArray query = sql.toUtf8();
    if (!SQL_SUCCEEDED(
            SQLExecDirect(handles.statement, reinterpret_cast<SQLCHAR*>(query.data()), SQL_NTS))) {
        return -1;
    }
    SQLSMALLINT columns = 0;
    SQLNumResultCols(handles.statement, &columns);
    // Each column takes a length indicator followed by kValueBytes of text. With 5 columns and an
    // 8-byte SQLLEN, a row is 5 × 264 = 1,320 bytes and the buffer is 1,320,000 bytes. Setting the
    // row bind type to that stride tells the driver where each row starts.
    const auto rowBytes = static_cast<SQLULEN>(columns) * (kValueBytes + sizeof(SQLLEN));
    std::vector<char> rows(rowBytes * kBlockRows);
    SQLULEN fetched = 0;
    SQLSetStmtAttr(handles.statement, SQL_ATTR_ROW_BIND_TYPE,
                   reinterpret_cast<SQLPOINTER>(rowBytes), 0);
    SQLSetStmtAttr(handles.statement, SQL_ATTR_ROW_ARRAY_SIZE,
                   reinterpret_cast<SQLPOINTER>(kBlockRows), 0);
    SQLSetStmtAttr(handles.statement, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    for (SQLSMALLINT column = 0; column < columns; ++column) {
        char* value = rows.data() + column * (kValueBytes + sizeof(SQLLEN));
        SQLBindCol(handles.statement, static_cast<SQLUSMALLINT>(column + 1), SQL_C_CHAR,
                   value + sizeof(SQLLEN), kValueBytes, reinterpret_cast<SQLLEN*>(value));
    }
    // SQL_SUCCEEDED also accepts success with info, as for values cut at 255 bytes, so the loop
    // ends only at the end of data or at an error.
    while (SQL_SUCCEEDED(SQLFetch(handles.statement))) {
    }
    // Done with the result as any reader is: some drivers hold all of it until then.
    SQLFreeStmt(handles.statement, SQL_CLOSE);
    *processorSeconds = bench::processorSeconds() - processorBefore;
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace tabrix::bench
