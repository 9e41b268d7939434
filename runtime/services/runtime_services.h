// The services the runtime calls upward: what a run needs of the shell, the forms and the debugger above it,
// and what a folder of the runtime reaches of one above it (the terminal its host, the interpreter the verb
// table). Each is one small interface, declared beside the runtime code that calls it. The folder stands
// below every other folder of the runtime and holds only the slots. The shell puts the program's
// implementations in place once, at start-up (install_program_services); tests put fakes in place for their
// own length with ScopedServices (tests/support/scoped_runtime_services.h). An empty slot (nullptr) is served
// by the stand-in named at the slot.
#pragma once

struct BuiltinEntry;
class CFormGrid;
class FormDialogRunner;
class FormVerbs;
class InterpreterHost;
class OdbcVerbs;
class PrintGridSource;
class SystemHost;
class TerminalHost;
class VerbDialogs;
class VocabContext;

struct RuntimeServices {
    // The application's pump, the Debug dialog, the program menu and the status line as a run reaches them
    // (runtime/host/interp_services.h). Stand-in: the base class, which pumps nothing, stops at every stop
    // code and has no program menu.
    InterpreterHost* interpreterHost = nullptr;
    // The same host as the terminal reaches it: the application's pump and terminal window
    // (runtime/terminal/terminal_host.h). Whoever puts the interpreter host in place puts it here too.
    // Stand-in: the base class, which pumps nothing and makes no window.
    TerminalHost* terminalHost = nullptr;
    // The forms' modal run of a normal form (runtime/host/interp_services.h). Stand-in: none; a form does
    // not open.
    FormDialogRunner* formDialogs = nullptr;
    // The application object as the system, window and help built-ins see it
    // (runtime/system/system_host.h). Stand-in: the base class, with the settings of a fresh start and no
    // windows, menu table or help.
    SystemHost* systemHost = nullptr;
    // The colour and picture dialogs of the verbs (runtime/verbs/colour_picture.h). Stand-in: none; the
    // colour dialog answers as if cancelled and no picture is shown.
    VerbDialogs* verbDialogs = nullptr;
    // The vocab that runs by name read their items from (runtime/host/interp_services.h). Stand-in: the
    // program's open vocab file, which the program itself uses; tests give a vocab of their own.
    VocabContext* programVocab = nullptr;
    // The grid of the running form, for the print engine (runtime/print/printer.h). Not put in place at
    // start-up: a form dialog with a grid puts its grid here while it runs and the one before it back when
    // it ends. Stand-in: none; printing the grid reports that no form runs.
    PrintGridSource* printGrid = nullptr;
    // The grid of the running form, for the grid verbs (runtime/grid/grid_verbs.h). Not put in place at
    // start-up: a form dialog with a grid puts its grid here while it runs and the one before it back when
    // it ends. Stand-in: none; the grid verbs do nothing.
    CFormGrid* formGrid = nullptr;
    // The forms' handlers of the element, list and list view built-ins (runtime/builtins/form_verbs.h).
    // Stand-in: none; those built-ins do nothing, as no form can run.
    FormVerbs* formVerbs = nullptr;
    // The files library's handlers of the ODBC built-ins (runtime/builtins/odbc_verb_rows.h). Stand-in: none;
    // those built-ins set file status 16.
    OdbcVerbs* odbcVerbs = nullptr;
    // The rows of the built-in verb table (runtime/builtins/builtin_verb_table.cpp), BUILTIN_ROW_COUNT of
    // them, which the interpreter resolves built-in verbs by (runtime/interp/builtin_table.h); the table
    // stands above every area whose handlers it names, so the program puts it here. Stand-in: none; no
    // built-in resolves.
    const BuiltinEntry* builtinVerbs = nullptr;
};

// The services in force.
RuntimeServices& runtime_services();
