// The services the development tools call upward: what they need of the shell and of the files library above
// them. Each is one small interface of this folder. The shell puts the program's implementations in place
// once, at start-up (install_program_services); tests put fakes in place for their own length with
// ScopedServices (tests/support/scoped_runtime_services.h). An empty slot (nullptr) is served by the stand-in
// named at the slot; callers reach the services only through tool_host() and user_file_dialogs().
#pragma once

class ToolHost;
class UserFileDialogs;

struct ToolServices {
    // What the development tools need of the shell: the editor flag, the status line, the terminal window,
    // the recent lists (tools/host/tool_host.h). Stand-in: the base class, which shows nothing.
    ToolHost* toolHost = nullptr;
    // The files library's dialogs of a user file item that the tools open: its header and the data view of
    // its records (tools/host/user_file_dialogs.h). Stand-in: the base class, which opens neither.
    UserFileDialogs* userFileDialogs = nullptr;
};

// The services in force. Inline, so that a test of a lower layer can put the slots back without linking the
// tools (tests/support/scoped_runtime_services.h); the program holds one of them.
inline ToolServices& tool_services() {
    static ToolServices services;
    return services;
}
