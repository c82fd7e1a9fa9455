#pragma once

#include <QString>
#include <QStringView>

namespace tabrix::runner {

// Where in the statement the DBMS's error message says it failed, 0-based, or -1 when the
// message names no place that the statement holds: a position ("at character 17", "at end of
// input"), the text
// where MySQL stopped reading ("near 'x' at line 2"), or a token or name that the message
// quotes ("near "Milliseconds"", "column "x" does not exist", "no such table: x"), found as a
// whole word, in any letter case.
qsizetype errorPlace(const QString& message, QStringView statement);

}  // namespace tabrix::runner
