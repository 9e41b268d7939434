#include "tools/host/tool_host.h"

#include "runtime/interp/runtime_services.h"

ToolHost& tool_host() {
    static ToolHost standIn;
    ToolHost* host = runtime_services().toolHost;
    return host != nullptr ? *host : standIn;
}
