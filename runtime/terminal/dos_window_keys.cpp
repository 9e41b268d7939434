// The terminal window's keys: translation of key-downs into the system's key codes, the character messages,
// the key queue, Ctrl+Break's interrupt and the wait for a key.
#include <algorithm>

#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "platform/base/codepage.h"
#include "runtime/terminal/dos_window.h"
#include "runtime/terminal/run_interrupt.h"
#include "runtime/terminal/terminal_host.h"
#include "runtime/terminal/terminal_process_state.h"

namespace {

constexpr int kCtrlBreakCode = 27;

// One row of the key table: the code plain, with Shift, with Ctrl and with Alt, and whether the key's
// character message is dropped.
struct KeyRow {
    UINT virtualKey;
    int plain, shift, ctrl, alt;
    bool swallowsChar;
};

constexpr KeyRow kKeyTable[] = {
    {VK_CANCEL, 27, 27, 27, 27, true},
    {VK_BACK, 18, 18, 18, 18, true},
    {VK_TAB, 9, 0x0F1F, 9, 9, true},
    {VK_RETURN, 24, 10, 24, 24, true},
    {VK_ESCAPE, 3, 3, 3, 3, true},
    {VK_PRIOR, 0x491F, 0x491F, 0x841F, 0x491F, false},
    {VK_NEXT, 12, 12, 0x761F, 12, false},
    {VK_END, 6, 6, 0x751F, 6, false},
    {VK_HOME, 5, 5, 0x771F, 5, false},
    {VK_LEFT, 8, 8, 23, 8, false},
    {VK_UP, 26, 26, 26, 26, false},
    {VK_RIGHT, 21, 21, 25, 21, false},
    {VK_DOWN, 10, 10, 10, 10, false},
    {VK_INSERT, 20, 20, 20, 20, false},
    {VK_DELETE, 17, 17, 17, 17, false},
    {VK_F11, 0x851F, 0x871F, 0x891F, 0x8B1F, false},
    {VK_F12, 0x861F, 0x881F, 0x8A1F, 0x8C1F, false},
};

// F1 to F10 step by 0x100 a key in each column; Ctrl+F2 stands apart from the others.
int function_key_code(int index, int modifiers) {
    int step = index * 0x100;
    if (modifiers & kTerminalAlt) return 0x681F + step;
    if (modifiers & kTerminalCtrl)
        return index == 0 ? 0x5E1F : index == 1 ? 0x461F : 0x601F + (index - 2) * 0x100;
    if (modifiers & kTerminalShift) return 0x541F + step;
    return 0x3B1F + step;
}

} // namespace

bool terminal_translate_key(UINT virtualKey, int modifiers, TerminalKeyCode* out) {
    if (virtualKey >= VK_F1 && virtualKey <= VK_F10) {
        *out = {function_key_code(static_cast<int>(virtualKey - VK_F1), modifiers), false};
        return true;
    }
    for (const KeyRow& row : kKeyTable) {
        if (row.virtualKey != virtualKey) continue;
        int code = row.plain;
        if (virtualKey == VK_F11 || virtualKey == VK_F12) {
            code = modifiers & kTerminalAlt     ? row.alt
                   : modifiers & kTerminalCtrl  ? row.ctrl
                   : modifiers & kTerminalShift ? row.shift
                                                : row.plain;
        } else if (modifiers & kTerminalCtrl && row.ctrl != row.plain) {
            code = row.ctrl;
        } else if (modifiers & kTerminalShift && row.shift != row.plain) {
            code = row.shift;
        }
        *out = {code, row.swallowsChar};
        return true;
    }
    return false;
}

namespace {

int modifier_bit(UINT virtualKey) {
    switch (virtualKey) {
    case VK_SHIFT:
        return kTerminalShift;
    case VK_CONTROL:
        return kTerminalCtrl;
    case VK_MENU:
        return kTerminalAlt;
    default:
        return 0;
    }
}

} // namespace

void CDOSWindow::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (int bit = modifier_bit(key)) {
        modifiers |= bit;
        Default();
        return;
    }
    TerminalKeyCode translated{};
    if (!terminal_translate_key(key, modifiers, &translated)) {
        Default(); // the character message carries the key
        return;
    }
    if (translated.swallowsChar) swallowChar = 1;
    QueueKey(translated.code, repeat, flags);
}

void CDOSWindow::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    (void)repeat, (void)flags;
    modifiers &= ~modifier_bit(key);
    Default();
}

void CDOSWindow::OnChar(UINT ch, UINT repeat, UINT flags) {
    if (swallowChar) {
        swallowChar = 0;
        return;
    }
    QueueKey(static_cast<int>(ch), repeat, flags);
}

void CDOSWindow::QueueKey(int code, UINT repeat, UINT flags) {
    // Windows hand characters over in the ANSI code page; a character typed as an Alt+keypad code is already
    // the code meant.
    if (code < 256 && flags != kTerminalAltKeypadFlags) code = ansi_to_oem_char(static_cast<BYTE>(code));
    if (code == '.' && flags == kTerminalKeypadDecimalFlags && !g_app_settings.usNumberFormat) code = ',';
    if (code == kCtrlBreakCode) {
        InterruptCounter = std::min<int>(InterruptCounter + static_cast<int>(repeat), 2);
        return;
    }
    for (UINT i = 0; i < repeat; i++) {
        if (keyQueue.size() >= static_cast<size_t>(kTerminalKeyQueueLimit)) {
            // The keys already waiting are kept; the one that does not fit is heard, not stored.
            message_box_service().Beep(1, BEEP_SOUND_WARNING);
            continue;
        }
        keyQueue.push_back(code);
    }
    keyCount = static_cast<int>(keyQueue.size());
}

int CDOSWindow::PopKey() {
    if (keyQueue.empty()) return -1;
    int code = keyQueue.front();
    keyQueue.pop_front();
    keyCount = static_cast<int>(keyQueue.size());
    return code;
}

// The window may go while messages are served (the program closing): it is looked for again after every pump.
int CDOSWindow::WaitKey() {
    // A key can only come to a window that is shown.
    if (!IsWindowVisible()) terminal_host().ShowTerminal();
    SetFocus();
    for (;;) {
        terminal_host().PumpAppMessages();
        CDOSWindow* window = Current();
        if (!window) return -1;
        int code = window->PopKey();
        if (code >= 0) return code;
        // A second Ctrl+Break ends a paused run's wait.
        if (TerminalPauseWaiting() && InterruptCounter >= 2) return -1;
        // A quit taken by the pump is posted again: no key can come any more.
        MSG quit;
        if (::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) return -1;
        // What was written shows before the program waits.
        window->Settle();
        terminal_process_state().windowWaitingForKey = true;
        BOOL open = ::WaitMessage();
        terminal_process_state().windowWaitingForKey = false;
        if (!open) return -1;
    }
}

bool TerminalWaitingForKey() {
    return terminal_process_state().windowWaitingForKey;
}

int TerminalPopKey() {
    CDOSWindow* window = CDOSWindow::Current();
    return window ? window->PopKey() : -1;
}
