#include "runtime/system/system_host.h"

namespace {

SystemHost g_default_host;
SystemHost* g_host = &g_default_host;

} // namespace

SystemHost& system_host() {
    return *g_host;
}

void set_system_host(SystemHost* host) {
    g_host = host ? host : &g_default_host;
}
