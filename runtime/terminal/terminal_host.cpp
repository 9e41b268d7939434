// The terminal's host in force: what runtime_services() holds, else the stand-in.
#include "runtime/terminal/terminal_host.h"

#include "runtime/services/runtime_services.h"

TerminalHost& terminal_host() {
    static TerminalHost stand_in;
    TerminalHost* host = runtime_services().terminalHost;
    return host ? *host : stand_in;
}
