#pragma once

#include <QString>

namespace tabrix::bench {

// The fastest plain reading of a result that the driver allows: straight ODBC calls, every
// column bound as text of up to 255 bytes, 1,000 rows a fetch, the values not kept. What a
// data layer can be measured against. -1 when it fails. The time, and the processor time in
// *processorSeconds, cover running, reading and closing the result, not connecting.
double minimalBlockReaderSeconds(const QString& connectionString, const QString& sql,
                                 double* processorSeconds);

}  // namespace tabrix::bench
