// What the interpreter needs of the rest of the program, as small interfaces that the program puts
// in place at start-up (runtime/services/runtime_services.h): the vocab a run reads its items from,
// and the host (the shell, the forms, the debugger, the output device and the file layer) whose
// dialogs and clean-ups the run reaches. Until a host is in place the base class stands in: it pumps
// nothing, stops at every stop code and has no forms. The host stands on the terminal and the output
// device, whose steps of a reset are its defaults (terminal_steps.cpp, device_steps.cpp); the terminal
// reaches the host's part it needs as its own TerminalHost.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/vocab/vocab_item.h"
#include "platform/base/codepage.h"
#include "platform/base/types.h"
#include "runtime/terminal/terminal_host.h"

struct FormDefinition;
class CVerbInterpreter;

// The vocab of a run: items are found by name and read and rewritten by key (the record address
// of the item in the vocab file).
class VocabContext {
public:
    virtual ~VocabContext() = default;
    // The whole packed record of the item; false when it cannot be read.
    virtual bool ReadItemRecord(DWORD key, std::vector<BYTE>* record) = 0;
    // Rewrites the record of the item in place; false when it was not written.
    virtual bool RewriteItemRecord(DWORD key, const BYTE* record, size_t length) = 0;
    // Finds an item by its name, as the vocab holds it: its key and kind word.
    virtual bool SearchItem(const OemText& name, DWORD* key, DWORD* kindWord) = 0;
    // Whether this vocab tells what records hold without reading them whole (ReadItemHeader). A run checks
    // the items its loaded verbs refer to only in a vocab that tells (item_identity.h).
    virtual bool TellsItemHeaders() const { return false; }
    // The first 36 bytes (kind word and name) of the record under `key` as it stands now, read without the
    // rest of it; false when no record begins there.
    virtual bool ReadItemHeader(DWORD key, BYTE header[ITEM_HEADER_SIZE]) {
        (void)key, (void)header;
        return false;
    }

    // The item under `key`, unpacked; empty when its record cannot be read or unpacked.
    ScopedVocabItem ReadItem(DWORD key) {
        std::vector<BYTE> record;
        VocabItem* item = nullptr;
        if (!ReadItemRecord(key, &record) ||
            vocab_record_unpack(record.data(), record.size(), &item) != VOCAB_RECORD_OK)
            return ScopedVocabItem();
        return ScopedVocabItem(item);
    }
};

// One row of the program menu table that a menu form fills.
struct ProgramMenuRow {
    std::string text; // ANSI
    DWORD slot = 0;
    LONG position = 0;
    DWORD kind = 0; // PROGRAM_MENU_POPUP ... PROGRAM_MENU_SUBMENU
    DWORD submenuSlot = 0;
    DWORD enabled = 0;
    DWORD checked = 0;
    DWORD command = 0;
};
constexpr DWORD PROGRAM_MENU_POPUP = 0;
constexpr DWORD PROGRAM_MENU_ITEM = 1;
constexpr DWORD PROGRAM_MENU_SEPARATOR = 2;
constexpr DWORD PROGRAM_MENU_SUBMENU = 3;
// The first command of the program menu entries: the command of element k is this plus k.
constexpr DWORD PROGRAM_MENU_FIRST_COMMAND = 1000;

// The splash window a run's first menu form shows: a picture file (ANSI), its place, how long it stays
// (seconds, 0 until closed) and a second text.
struct MenuFormSplash {
    std::string pictureFile;
    RECT rect{};
    DWORD seconds = 0;
    std::string secondText;
};

// The forms' side of running a normal form: the form's dialog, made and run modally.
class FormDialogRunner {
public:
    virtual ~FormDialogRunner() = default;
    // The modal result (-1 when the dialog could not be made); *endCode is the dialog's end code.
    virtual INT_PTR RunFormDialog(FormDefinition* form, int* endCode) = 0;
};
// The runner in force, nullptr while no forms are in place (a form then does not open).
FormDialogRunner* form_dialog_runner();

// The application's pump and terminal window are the TerminalHost's.
class InterpreterHost : public TerminalHost {
public:
    // Asked at every pump-interval-th backward jump of a running verb: whether to serve window messages
    // there. A yes is taken as a pump made. The shell says yes once a few milliseconds have passed since
    // the last; this stand-in at every asking. It is asked in the middle of the run loop's own steps,
    // while numbers may be held (core/values/held_whole.h), so it reads none of the run's values.
    virtual bool RunPumpDue() { return true; }

    // The Debug dialog for a run that stopped with `code`, with a text that says more when there is
    // one. True when the user continues the run.
    virtual bool ShowStopDialog(int code, const std::string& detail) {
        (void)code, (void)detail;
        return false;
    }
    // Called after a statement while a noun is watched, and when a verb stack was asked for.
    virtual void ShowWatchedNoun() {}
    virtual void ShowVerbStack() {}

    // Menu forms: the shell keeps the program menu table and builds the bar from it.
    // The element index of the program menu entry the user chose, -1 when none; and its clearing.
    virtual int ChosenMenuEntry() { return -1; }
    virtual void ClearChosenMenuEntry() {}
    // Empties the program menu table and the list of ending commands and fills them anew (rows in the
    // order the bar is built); the running title is in the OEM code page.
    virtual void SetProgramMenu(const std::vector<ProgramMenuRow>& rows,
                                const std::vector<DWORD>& endingCommands, const std::string& runningTitle) {
        (void)rows, (void)endingCommands, (void)runningTitle;
    }
    virtual void BuildUserMenuBar() {}
    virtual void SetRunContinues() {}
    // The first-menu-form flag of the run, which this call clears.
    virtual bool TakeFirstMenuForm() { return false; }
    virtual void ShowMenuFormSplash(const MenuFormSplash& splash) { (void)splash; }

    // Steps of a reset and of a run by name that other parts carry out. The output device's own steps
    // are the defaults: close the print file; close the communications device and select the screen;
    // select the screen. The terminal's own step is the default of closing the windows the verbs
    // opened in it.
    virtual void CloseOdbcConnections() {}
    virtual void RestoreFilePaths() {}
    virtual void CloseTerminalWindows();
    virtual void CloseOutputFile();
    virtual void OpenScreenDevice();
    virtual void SelectScreenOutput();
    // Sets the main window title for a run (the running title or the development title).
    virtual void SetRunTitle() {}
    // The status line (texts in the OEM code page).
    virtual void SetStatusText(const std::string& oemText) { (void)oemText; }
    virtual std::string GetStatusText() { return std::string(); }
    // The application's help for a running form's help context (F1 in the form).
    virtual void ShowFormHelp(DWORD context) { (void)context; }
};

// The host in force.
InterpreterHost& interpreter_host();

// The vocab context of the program, which runs by name use: the one in place, else the program's
// open vocab file; nullptr when there is neither.
VocabContext* program_vocab_context();
