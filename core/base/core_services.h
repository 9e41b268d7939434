// The services the core calls upward: what it needs of the program above it (its boxes and message texts,
// the runtime-error dialog, the end of the program) and the one call it makes across its own parts (closing
// the user files before a file folder changes). Each is one small interface, declared beside the core code
// that calls it. The shell puts the program's implementations in place once, at start-up
// (install_program_services); tests put fakes in place for their own length with ScopedCoreServices
// (tests/support/scoped_services.h), or ScopedServices (tests/support/scoped_runtime_services.h) where the
// runtime is linked too. An empty slot (nullptr) is served by the stand-in named at the slot.
#pragma once

class MessageBoxService;
class RuntimeErrorService;

struct CoreServices {
    // Every box and beep of the program, and the message file's boxes and texts as the helpers below it ask
    // for them (core/base/message_box.h). Stand-in: the base class itself, which writes boxes, errors and
    // warnings to standard error, answers a box with its default button and has empty message texts.
    MessageBoxService* messageBoxes = nullptr;
    // Runtime errors about a value cell or a user file (core/base/runtime_error.h). Stand-in:
    // FatalRuntimeErrorService, which ends the program with the error's number as exit code.
    RuntimeErrorService* runtimeErrors = nullptr;
    // The program's end with an exit code, before the exit helper unwinds (core/base/exit_program.h); it must
    // not return. Stand-in: none; the helper unwinds at once.
    void (*exitProgram)(int code) = nullptr;
    // Closes every user file before a file folder changes (core/config/runtime_config.h); the program puts
    // the file layer's close_all_files here. Stand-in: none; nothing is closed.
    void (*closeUserFiles)() = nullptr;
};

// The services in force.
CoreServices& core_services();
