// The script runner: with OSTREL_SCRIPT=FILE in its environment, a program runs the steps of FILE (the step
// language of platform/testing/script.h) one at a time, each when its message loop next has nothing to do,
// through the same driver as the tests. The program then runs on a virtual clock that starts at the real time
// and moves only by `advance` (and by the waits of expectations), so that a run is the same every time.
//
// Steps (one a line):
//   click TARGET [at=X,Y] [button=left|right|middle]   a click at the centre (or at a client point)
//   double-click TARGET [at=X,Y]
//   hover TARGET [at=X,Y]                              the pointer moves over the target (a tooltip's
//                                                      timer then starts; `advance` lets it fire)
//   drag TARGET from=X,Y to=X,Y                        client points of the target
//   key KEY...                                         "Enter", "Tab", "Ctrl+S", "Shift+Tab", "Alt+F4", "a",
//                                                      "Ctrl+Break", "Pause"
//   type "TEXT"                                        characters, each as a keyboard types it (key down, the
//                                                      character, key up)
//   alt-code DIGITS                                    Alt held while the keypad digits are pressed
//   menu "&File|E&xit"   or   menu id=N                a menu item of the active window by path or command
//   answer BUTTON                                      the next message box (or the one up now) is answered:
//                                                      OK, Cancel, Yes, No, Abort, Retry, Ignore, Close
//                                                      or an id
//   advance MS                                         moves the clock on, firing the timers that come due
//   idle                                               lets the program run until it waits again
//   timeout MS                                         how long expectations wait (virtual time; 2000 at
//                                                      first)
//   expect-window TARGET                               a visible window matching TARGET exists
//   expect-gone TARGET                                 no visible window matches TARGET
//   expect-text TARGET "TEXT"                          the target's text is TEXT
//   dump FILE                                          the window tree, one window a line ("-": standard
//                                                      output)
//   screenshot FILE [TARGET]                           a PNG of the desktop (or of the target)
//   terminal-text FILE                                 the terminal's screen as UTF-8 text, one line a row
//   wait-input                                         waits until the terminal asks for input
//   quit [STATUS]                                      ends the program's message loop with STATUS (0)
//   expect-exit CODE                                   the last step only: the program ends by itself, with
//                                                      its own exit code CODE
// A TARGET is any of class=NAME, text="TEXT" (a "&" before a mnemonic may be left out), id=N and in="TITLE"
// (the caption of its top-level window); the first visible match in z-order counts. An action whose target is
// not there yet, and an expectation not met yet, wait for it as long as the timeout allows.
//
// An unknown step or a malformed line stops the program before it starts with "FILE:LINE: ..." on standard
// error and status 2; a failed expectation, a target that never comes or an output that cannot be written
// ends it with "FILE:LINE: ..." and status 1. After the last step (without `quit`) the program goes on with
// the real clock. A script never passes by not being run to its end: when the program ends with steps left
// (other than its `expect-exit`), with another exit code than `expect-exit` says, or with the dialog of a
// runtime error still up that no step found, the status is 1 and standard error names what was missed.
#pragma once

#include <string>

#include "platform/testing/script.h"

// Starts the runner when OSTREL_SCRIPT is set (once the display is open); returns false when it is not set.
bool script_runner_start_from_environment();
// Starts the runner on a script already read.
void script_runner_start(Script script);
// What the terminal steps ask of the program; its terminal window puts them in place. Until then those steps
// wait for a terminal (and fail when none comes in time).
struct ScriptTerminal {
    std::string (*screen_text)() = nullptr; // the screen as UTF-8 text, one line a row
    bool (*asks_for_input)() = nullptr;     // a wait for a key finds none queued
};
void script_runner_set_terminal(const ScriptTerminal& terminal);
// True while a script runs.
bool script_runner_active();
// A dialog that reports a runtime error is up (`up`), or its user has answered it (`!up`). A program that
// ends while such a dialog is still up fails its script unless a step of the script found the dialog.
void script_runner_error_dialog(HWND dialog, bool up);
// The program ends with its own exit `code` and the process `status` made of it: returns the status to end
// with, which is 1 (with the reason on standard error) when the script was not run to its end or its end was
// not what it expected; `status` when no script runs.
int script_runner_end(int code, int status);
