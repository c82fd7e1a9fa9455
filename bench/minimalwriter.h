#pragma once

#include <QByteArrayList>
#include <QString>

namespace tabrix::bench {

// The plainest writing that the driver allows: straight ODBC calls sending each statement as
// it is, in one transaction committed at the end. What an import can be measured against. -1
// when a statement fails. The time, and the processor time in *processorSeconds, cover
// sending and committing, not connecting nor making the statements.
double minimalWriterSeconds(const QString& connectionString, const QByteArrayList& statements,
                            double* processorSeconds);

}  // namespace tabrix::bench
