#include "platform/base/exit_seam.h"

#include <cstdlib>

namespace {

// Thrown by exit_unwind and caught only by run_guarded. It is deliberately not derived from
// std::exception so that no generic handler swallows it.
struct ExitUnwind {
    int code;
};

int g_last_code = -1;
int g_depth = 0;

} // namespace

void exit_unwind(int code) {
    g_last_code = code;
    if (g_depth == 0) std::exit(exit_status_of(code));
    throw ExitUnwind{code};
}

int run_guarded(const std::function<int()>& body) {
    ++g_depth;
    int result;
    try {
        result = body();
    } catch (const ExitUnwind& e) {
        result = e.code;
    } catch (...) {
        --g_depth;
        throw;
    }
    --g_depth;
    return result;
}

int last_exit_code() {
    return g_last_code;
}
void reset_last_exit_code() {
    g_last_code = -1;
}
bool exit_seam_active() {
    return g_depth > 0;
}

int exit_status_of(int code) {
    return (code == 0 || code == 30) ? 0 : code;
}
