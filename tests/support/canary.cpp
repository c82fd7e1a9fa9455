#include <cstdlib>

// A library that nothing should load: loading it leaves a mark in the process's environment,
// so a test can tell whether a library named in a connection or data source was loaded.
namespace {

struct Mark {
    Mark() { setenv("TABRIX_CANARY_LOADED", "1", 1); }
};

const Mark mark;

}  // namespace
