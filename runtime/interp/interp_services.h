// What the interpreter needs of the rest of the program, as small interfaces that the owners
// register: the vocab a run reads its items from, and the host (the shell, the forms, the
// debugger, the output device and the file layer) whose dialogs and clean-ups the run reaches.
// Until a host is registered the default one stands in: it pumps nothing, stops at every stop
// code and has no forms.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/types.h"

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
    // Finds an item by its name (OEM code page): its key and kind word.
    virtual bool SearchItem(const std::string& name, DWORD* key, DWORD* kindWord) = 0;
};

class InterpreterHost {
public:
    virtual ~InterpreterHost() = default;

    // The application's message pump: serves pending window messages.
    virtual void PumpAppMessages() {}

    // The Debug dialog for a run that stopped with `code`, with a text that says more when there is
    // one. True when the user continues the run.
    virtual bool ShowStopDialog(int code, const std::string& detail) {
        (void)code, (void)detail;
        return false;
    }
    // Called after a statement while a noun is watched, and when a verb stack was asked for.
    virtual void ShowWatchedNoun() {}
    virtual void ShowVerbStack() {}

    // Runs a form (a dialog or a menu form) with its frame current.
    virtual void RunForm(CVerbInterpreter& interpreter, FormDefinition* form) {
        (void)interpreter, (void)form;
    }

    // Steps of a reset and of a run by name that other parts carry out. The output device's own steps
    // are the defaults: close the print file; close the communications device and select the screen;
    // select the screen.
    virtual void CloseOdbcConnections() {}
    virtual void RestoreFilePaths() {}
    virtual void CloseOutputFile();
    virtual void OpenScreenDevice();
    virtual void SelectScreenOutput();
    // Sets the main window title for a run (the running title or the development title).
    virtual void SetRunTitle() {}
    // Builds the program menu bar from program_menu_state()'s table (a menu form asks for it).
    virtual void BuildUserMenuBar() {}
    // The status line (texts in the OEM code page).
    virtual void SetStatusText(const std::string& oemText) { (void)oemText; }
    virtual std::string GetStatusText() { return std::string(); }
};

InterpreterHost& interpreter_host();
// Puts `host` in force; nullptr restores the default. The caller keeps ownership.
void set_interpreter_host(InterpreterHost* host);

// The vocab context of the program, which runs by name use: the one set, else the program's open
// vocab file; nullptr when there is neither.
VocabContext* program_vocab_context();
void set_program_vocab_context(VocabContext* context);
