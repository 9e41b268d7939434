// The report of a broken invariant (invariant.h): the place, the condition and the promise, then the
// end of the process, with no unwinding through code whose state is no longer what it says it is.
#include "platform/base/invariant.h"

#include <cstdio>
#include <cstdlib>

#if defined(OSTREL_CHECK_INVARIANTS)
void invariant_broken(const char* file, int line, const char* condition, const char* promise) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, promise, condition);
    std::fflush(stderr);
    std::abort();
}
#endif
