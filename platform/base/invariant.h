// Invariants: what a comment of the code promises about the program's own state at a place (a lock
// held, a list kept in order, a count within its bound), checked at that place in the test build and
// compiled out of every other.
//
// OSTREL_ASSERT(condition, "what the comment promises") states it. The build of ./test defines
// OSTREL_CHECK_INVARIANTS (CMakeLists.txt): there a condition found false prints the file, the line,
// the condition and the promise on standard error and aborts the process, so that the test that got
// there fails at the fault and not later. Every other build (./run's release, the benchmarks) leaves
// the condition unevaluated: it costs nothing there. A condition has no side effects; it checks what
// the code itself keeps, never what a file or a peer sends (that gets its own error), and a check
// that walks more than a few steps has a bound.
#pragma once

#if defined(OSTREL_CHECK_INVARIANTS)
// Reports the broken invariant and aborts.
[[noreturn]] void invariant_broken(const char* file, int line, const char* condition, const char* promise);
#define OSTREL_ASSERT(condition, promise)                                                                    \
    ((condition) ? static_cast<void>(0) : invariant_broken(__FILE__, __LINE__, #condition, promise))
#else
#define OSTREL_ASSERT(condition, promise) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif
