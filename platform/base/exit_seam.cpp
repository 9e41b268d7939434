#include "platform/base/exit_seam.h"

#include <cstdlib>

namespace {

// Thrown by exit_unwind and caught only by run_guarded. It is deliberately not derived from
// std::exception so that no generic handler swallows it.
struct ExitUnwind {
    int code;
};

// The code the last exit_unwind was given (-1 none since the last reset), and how many run_guarded calls
// are active.
struct ExitSeamState {
    int lastCode = -1;
    int depth = 0;
};
ExitSeamState g_exit_seam;

} // namespace

void exit_unwind(int code) {
    g_exit_seam.lastCode = code;
    if (g_exit_seam.depth == 0) std::exit(exit_status_of(code));
    throw ExitUnwind{code};
}

int run_guarded(const std::function<int()>& body) {
    ++g_exit_seam.depth;
    int result;
    try {
        result = body();
    } catch (const ExitUnwind& e) {
        result = e.code;
    } catch (...) {
        --g_exit_seam.depth;
        throw;
    }
    --g_exit_seam.depth;
    return result;
}

int last_exit_code() {
    return g_exit_seam.lastCode;
}
void reset_last_exit_code() {
    g_exit_seam.lastCode = -1;
}
bool exit_seam_active() {
    return g_exit_seam.depth > 0;
}

int exit_status_of(int code) {
    return (code == 0 || code == 30) ? 0 : code;
}
