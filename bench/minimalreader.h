#pragma once

#include <QString>

namespace tabrix::bench {

// The fastest plain reading of a result that the driver allows: straight ODBC calls, every
// column bound as text of up to 255 bytes, 1,000 rows a fetch, the values not kept. What a
// data layer can be measured against. -1 when it fails.
double minimalBlockReaderSeconds(const QString& connectionString, const QString& sql);

}  // namespace tabrix::bench
