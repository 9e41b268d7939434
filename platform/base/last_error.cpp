#include "platform/base/types.h"

namespace {
// Each thread has its own, as on the platform.
thread_local DWORD t_last_error = ERROR_SUCCESS;
} // namespace

DWORD GetLastError() {
    return t_last_error;
}
void SetLastError(DWORD code) {
    t_last_error = code;
}
