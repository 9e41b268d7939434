// The program menu of a run: the table of menu entries that a menu form fills, from which the shell
// builds the program's menu bar, and the state of the run around it (which entry was chosen, whether
// it ends the run, whether the run leaves program interface up). One process-wide ProgramMenuState,
// reached through program_menu_state(): the forms fill it and the shell reads it, neither reaching
// the other.
//
// Invariant: rows are in the order the bar is built (by slot, then position, then element order), so
// the row that makes a popup or submenu comes before the rows of its entries; slots index the
// shell's PROGRAM_MENU_SLOTS menu handles only when they are below that bound.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

// Kinds of rows.
constexpr DWORD PROGRAM_MENU_POPUP = 0;
constexpr DWORD PROGRAM_MENU_ITEM = 1;
constexpr DWORD PROGRAM_MENU_SEPARATOR = 2;
constexpr DWORD PROGRAM_MENU_SUBMENU = 3;

// The menu handles a program menu bar can hold (popups and submenus together).
constexpr DWORD PROGRAM_MENU_SLOTS = 40;
// Commands of program menu items: 1000 plus the element's index in the menu form.
constexpr UINT PROGRAM_MENU_COMMAND_BASE = 1000;
constexpr UINT PROGRAM_MENU_FIRST_COMMAND = 1001;
constexpr UINT PROGRAM_MENU_LAST_COMMAND = 1500;
// A chosen program menu entry whose element has no event verb.
constexpr long MESSAGE_MENU_ENTRY_WITHOUT_VERB = 51104;

// One entry of the table. Texts in the ANSI code page.
struct ProgramMenuRow {
    std::string text;      // "separator" for a separator
    DWORD slot = 0;        // popup: its place on the bar and its slot; others: the slot of their holder
    LONG position = -1;    // place inside the holder (-1 for a popup)
    DWORD kind = PROGRAM_MENU_ITEM;
    DWORD submenuSlot = 0; // submenu: the slot the new submenu occupies
    DWORD enabled = 1;
    DWORD checked = 0;
    DWORD command = 0;     // item: 1000 plus the element's index; others 0
};

struct ProgramMenuState {
    std::vector<ProgramMenuRow> rows;
    std::vector<UINT> endingCommands; // commands of entries that end the run
    int chosenEntry = -1;             // command minus 1000 of the entry being handled; -1 none
    int chosenEntryEnds = 0;
    int runContinues = 0;             // the run left a program menu bar or the terminal window up
    int firstMenuForm = 0;            // the run's first menu form is still to come (it shows the splash)
    std::string runningTitle;         // the main window's title under a program menu bar (OEM)
    // Runs the termination verb of the named menu form (the forms set it); nullptr runs nothing.
    void (*runTerminationVerb)(const std::string& formName) = nullptr;
};

ProgramMenuState& program_menu_state();
