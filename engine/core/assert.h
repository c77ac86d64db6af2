#pragma once
// Engine invariants. A failed ISLET_ASSERT is a bug in the engine, never in game
// content: it reports where and what to do, then calls the assert handler
// (which aborts unless a test or tool installed another one).

namespace islet {

using AssertHandler = void (*)(const char* condition, const char* message, const char* file, int line);

// Replaces the handler called on a failed assertion; returns the previous one.
AssertHandler SetAssertHandler(AssertHandler handler);

[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace islet

#define ISLET_ASSERT(cond, message)                                          \
    do {                                                                     \
        if (!(cond)) ::islet::AssertFailed(#cond, message, __FILE__, __LINE__); \
    } while (false)
