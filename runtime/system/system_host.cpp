/*
 * Finds the host anew at every call, so a host put in the slot later serves the next call; the
 * default one answers while the slot is empty.
 */
#include "runtime/system/system_host.h"

#include "runtime/services/runtime_services.h"

SystemHost& system_host() {
    static SystemHost stand_in;
    SystemHost* host = runtime_services().systemHost;
    return host ? *host : stand_in;
}
