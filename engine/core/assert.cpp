/*
 * Keeps one process-wide assertion handler and passes each failure to it; a handler that returns
 * normally still ends in an abort.
 */
#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace islet {
namespace {

void AbortHandler(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n  %s\n", file, line, condition, message);
    std::abort();
}

AssertHandler currentHandler = &AbortHandler;

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler previous = currentHandler;
    // Null restores the default, so currentHandler is never null and AssertFailed can call it
    // unchecked.
    currentHandler = handler ? handler : &AbortHandler;
    return previous;
}

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    currentHandler(condition, message, file, line);
    // A handler that returns would let the broken invariant run on.
    std::abort();
}

}  // namespace islet
