// Message boxes: a modal dialog with a text, an optional icon and one of the standard button sets, answering
// with the id of the button pressed.
//
// The box is owned by the top-level window of the window given, or by the active window when none is given,
// and that owner is disabled while the box runs. Esc and the close box answer IDCANCEL when the box has a
// Cancel button, IDOK when its only button is OK, and do nothing otherwise.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "platform/base/types.h"
#include "platform/window/window.h"

// Button sets.
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_CANCELTRYCONTINUE = 0x00000006;
constexpr UINT MB_TYPEMASK = 0x0000000F;
// Icons (MB_OK and the first four icon values are the window layer's).
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
// Default button.
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFBUTTON4 = 0x00000300;
constexpr UINT MB_DEFMASK = 0x00000F00;
// Modality and placement.
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_MODEMASK = 0x00003000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

constexpr DWORD ERROR_INVALID_MSGBOX_STYLE = 1438;

// Shows a message box and returns the id of the button pressed; 0 (with the last error set) when `type` names
// no button set. A null caption is "Error".
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// A box for as long as a wait lasts: the text, caption and icon of `type` (its button set is not used) with
// one Cancel button. While it is up `check` runs every `checkMs` milliseconds; a nonzero answer ends the box
// with that answer. Cancel, Esc and the close box end it with IDCANCEL.
int message_box_waiting(HWND owner, LPCSTR text, LPCSTR caption, UINT type, UINT checkMs,
                        std::function<int()> check);

// What a message box shows, as given to a responder.
struct MessageBoxInfo {
    HWND box = nullptr;
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = 0;
};

// A responder sees each message box once it is up (it exists, is shown and has the focus, inside its own
// modal loop) and may answer it: a button id ends the box with that id as pressing the button would; 0 leaves
// it to the keyboard and mouse. Tests script message boxes with it. Null removes the responder.
void set_message_box_responder(std::function<int(const MessageBoxInfo&)> responder);

// Where no one sees the screen (the headless display without a script), a program has each message box also
// written to `out` as it comes up, with its buttons: "CAPTION: TEXT [OK] [Cancel]". `notice` is written once,
// before the first box or when message_box_echo_notice asks for it. A null `out` stops the echo.
void message_box_echo(FILE* out, std::string notice);
void message_box_echo_notice();
