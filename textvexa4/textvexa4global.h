#pragma once

#include <QtGlobal>

#if defined(TEXTVEXA4_LIBRARY)
#define TEXTVEXA4_EXPORT Q_DECL_EXPORT
#else
#define TEXTVEXA4_EXPORT Q_DECL_IMPORT
#endif
