// What the terminal needs of the application above it: the terminal window, made and shown where the
// terminal is first used, and the application's messages served while a key is awaited. The interpreter's
// host is one (runtime/host/interp_services.h), and whoever puts a host in place puts it in this slot too
// (install_program_services, ScopedServices). Until one is in place the base class stands in: it makes no
// window and serves no messages.
#pragma once

class TerminalHost {
public:
    virtual ~TerminalHost() = default;

    // The application's message pump: serves pending window messages.
    virtual void PumpAppMessages() {}
    // The terminal window where a run uses it: made at its first use and shown when it is hidden.
    virtual void ShowTerminal() {}
};

// The host in force.
TerminalHost& terminal_host();
