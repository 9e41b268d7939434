// Keyboard input: key messages to the focus window with the platform's lParam bits (repeat count, scan code,
// extended key, context code for Alt, previous state, transition), system keys while Alt is held, the key
// state tables, and TranslateMessage with the US keyboard layout and Alt+keypad character codes.
#include "platform/base/codepage.h"
#include "platform/window/input_impl.h"

namespace win {

namespace {

// Raw key events become window messages here, and key messages later become characters. cook_key
// records the transition in the two key tables of the shared state, picks the target window, packs
// lParam and queues the message. When the message loop hands that message to TranslateMessage, the
// tables and the US layout decide which character, if any, is posted to the same window. The two
// stages also share text_follows, which holds the key downs whose character arrives separately,
// while alt_numpad carries a half-typed Alt+keypad code from one TranslateMessage call to the
// next.
struct ScanEntry {
    UINT vk;
    UINT scan;
    // Tells apart keys that share a scan code: Home and keypad 7 are both 0x47, and Home has this
    // flag set.
    bool ext;
};

// Scan codes of the standard 101/102-key keyboard.
constexpr ScanEntry kScan[] = {
    {VK_ESCAPE, 0x01, false},     {'1', 0x02, false},         {'2', 0x03, false},
    {'3', 0x04, false},           {'4', 0x05, false},         {'5', 0x06, false},
    {'6', 0x07, false},           {'7', 0x08, false},         {'8', 0x09, false},
    {'9', 0x0A, false},           {'0', 0x0B, false},         {VK_OEM_MINUS, 0x0C, false},
    {VK_OEM_PLUS, 0x0D, false},   {VK_BACK, 0x0E, false},     {VK_TAB, 0x0F, false},
    {'Q', 0x10, false},           {'W', 0x11, false},         {'E', 0x12, false},
    {'R', 0x13, false},           {'T', 0x14, false},         {'Y', 0x15, false},
    {'U', 0x16, false},           {'I', 0x17, false},         {'O', 0x18, false},
    {'P', 0x19, false},           {VK_OEM_4, 0x1A, false},    {VK_OEM_6, 0x1B, false},
    {VK_RETURN, 0x1C, false},     {VK_CONTROL, 0x1D, false},  {'A', 0x1E, false},
    {'S', 0x1F, false},           {'D', 0x20, false},         {'F', 0x21, false},
    {'G', 0x22, false},           {'H', 0x23, false},         {'J', 0x24, false},
    {'K', 0x25, false},           {'L', 0x26, false},         {VK_OEM_1, 0x27, false},
    {VK_OEM_7, 0x28, false},      {VK_OEM_3, 0x29, false},    {VK_SHIFT, 0x2A, false},
    {VK_OEM_5, 0x2B, false},      {'Z', 0x2C, false},         {'X', 0x2D, false},
    {'C', 0x2E, false},           {'V', 0x2F, false},         {'B', 0x30, false},
    {'N', 0x31, false},           {'M', 0x32, false},         {VK_OEM_COMMA, 0x33, false},
    {VK_OEM_PERIOD, 0x34, false}, {VK_OEM_2, 0x35, false},    {VK_RSHIFT, 0x36, false},
    {VK_MULTIPLY, 0x37, false},   {VK_MENU, 0x38, false},     {VK_SPACE, 0x39, false},
    {VK_CAPITAL, 0x3A, false},    {VK_F1, 0x3B, false},       {VK_F2, 0x3C, false},
    {VK_F3, 0x3D, false},         {VK_F4, 0x3E, false},       {VK_F5, 0x3F, false},
    {VK_F6, 0x40, false},         {VK_F7, 0x41, false},       {VK_F8, 0x42, false},
    {VK_F9, 0x43, false},         {VK_F10, 0x44, false},      {VK_NUMLOCK, 0x45, false},
    {VK_SCROLL, 0x46, false},     {VK_NUMPAD7, 0x47, false},  {VK_NUMPAD8, 0x48, false},
    {VK_NUMPAD9, 0x49, false},    {VK_SUBTRACT, 0x4A, false}, {VK_NUMPAD4, 0x4B, false},
    {VK_NUMPAD5, 0x4C, false},    {VK_NUMPAD6, 0x4D, false},  {VK_ADD, 0x4E, false},
    {VK_NUMPAD1, 0x4F, false},    {VK_NUMPAD2, 0x50, false},  {VK_NUMPAD3, 0x51, false},
    {VK_NUMPAD0, 0x52, false},    {VK_DECIMAL, 0x53, false},  {VK_F11, 0x57, false},
    {VK_F12, 0x58, false},        {VK_DIVIDE, 0x35, true},    {VK_RCONTROL, 0x1D, true},
    {VK_RMENU, 0x38, true},       {VK_HOME, 0x47, true},      {VK_UP, 0x48, true},
    {VK_PRIOR, 0x49, true},       {VK_LEFT, 0x4B, true},      {VK_RIGHT, 0x4D, true},
    {VK_END, 0x4F, true},         {VK_DOWN, 0x50, true},      {VK_NEXT, 0x51, true},
    {VK_INSERT, 0x52, true},      {VK_DELETE, 0x53, true},    {VK_CANCEL, 0x46, true},
    {VK_PAUSE, 0x45, false},      {VK_SNAPSHOT, 0x37, true},  {VK_LWIN, 0x5B, true},
    {VK_RWIN, 0x5C, true},        {VK_APPS, 0x5D, true},      {VK_LSHIFT, 0x2A, false},
    {VK_LCONTROL, 0x1D, false},   {VK_LMENU, 0x38, false},    {VK_CLEAR, 0x4C, false},
};

// The US layout: the character of each key, unshifted and shifted.
struct LayoutEntry {
    UINT vk;
    char plain;
    char shifted;
};

// Letters are left out because layout_char and vk_for_char compute them. Space has the same
// character in both columns, so it types with or without Shift.
constexpr LayoutEntry kLayout[] = {
    {'1', '1', '!'},      {'2', '2', '@'},       {'3', '3', '#'},          {'4', '4', '$'},
    {'5', '5', '%'},      {'6', '6', '^'},       {'7', '7', '&'},          {'8', '8', '*'},
    {'9', '9', '('},      {'0', '0', ')'},       {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PLUS, '=', '+'},
    {VK_OEM_4, '[', '{'}, {VK_OEM_6, ']', '}'},  {VK_OEM_1, ';', ':'},     {VK_OEM_7, '\'', '"'},
    {VK_OEM_3, '`', '~'}, {VK_OEM_5, '\\', '|'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_PERIOD, '.', '>'},
    {VK_OEM_2, '/', '?'}, {VK_SPACE, ' ', ' '},
};

// The keys whose low state bit flips on each fresh press.
bool is_toggle(UINT vk) {
    return vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL;
}

// The generic key of a left or right one, and which side an event means.
UINT generic_vk(UINT vk) {
    // Folding the sides together lets cook_key test one code for Shift, Ctrl and Alt; sided_vk
    // recovers the side afterwards.
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return vk;
    }
}

// Right Shift is not an extended key, so its scan code 0x36 decides, while Ctrl and Alt go by the
// extended flag. A result of 0 means the key has no sides, and cook_key then sets no second entry.
UINT sided_vk(UINT generic, UINT scan, bool ext) {
    if (generic == VK_SHIFT) return scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    if (generic == VK_CONTROL) return ext ? VK_RCONTROL : VK_LCONTROL;
    if (generic == VK_MENU) return ext ? VK_RMENU : VK_LMENU;
    return 0;
}

// Bit 0x80 means held and bit 0x01 toggled on. The new value goes into both tables, and vk must be
// a valid index into them.
void set_key(UINT vk, bool down) {
    State& s = st();
    BYTE& k = s.async_keys[vk];
    if (down) {
        // The toggle flips only on the change from up to down, so auto-repeat leaves it alone.
        // Caps Lock goes 0x00, 0x81 while held, 0x01 after release, then 0x80 on the next press.
        if (!(k & 0x80) && is_toggle(vk)) k ^= 0x01;
        k |= 0x80;
    } else {
        k &= ~0x80;
    }
    s.keys[vk] = k;
}

// The digit 0 to 9 that a keypad key stands for in an Alt code, or -1 for another key.
int keypad_digit(const MSG* m) {
    UINT vk = static_cast<UINT>(m->wParam);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<int>(vk - VK_NUMPAD0);
    // With Num Lock off the keypad keys arrive as editing keys, told apart by not being extended.
    if (m->lParam & (1 << 24)) return -1;
    // Bits 16 to 23 hold the scan code: an lParam of 0x20480001 has 0x48 there, which is keypad 8.
    switch ((m->lParam >> 16) & 0xFF) {
    case 0x52:
        return 0;
    case 0x4F:
        return 1;
    case 0x50:
        return 2;
    case 0x51:
        return 3;
    case 0x4B:
        return 4;
    case 0x4C:
        return 5;
    case 0x4D:
        return 6;
    case 0x47:
        return 7;
    case 0x48:
        return 8;
    case 0x49:
        return 9;
    default:
        return -1;
    }
}

// The character a key gives, or -1.
int layout_char(UINT vk, bool shift, bool ctrl, bool alt) {
    State& s = st();
    bool caps = (s.keys[VK_CAPITAL] & 0x01) != 0;
    if (ctrl && alt) return -1;
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives codes 1 to 26 whatever Shift and Caps Lock say: Ctrl+C is 'C' -
        // 'A' + 1 = 3.
        if (ctrl) return static_cast<int>(vk - 'A' + 1);
        // Caps Lock inverts Shift, so both together give a small letter. This applies to letters
        // alone; the table lookup below looks only at Shift.
        bool upper = shift != caps;
        return upper ? static_cast<int>(vk) : static_cast<int>(vk - 'A' + 'a');
    }
    switch (vk) {
    case VK_RETURN:
        return ctrl ? 10 : 13;
    case VK_BACK:
        return ctrl ? 127 : 8;
    case VK_TAB:
        return ctrl ? -1 : 9;
    case VK_ESCAPE:
        return 27;
    case VK_CANCEL:
        return 3;
    case VK_DECIMAL:
        return '.';
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DIVIDE:
        return '/';
    default:
        break;
    }
    // Comes before the Ctrl test, so keypad digits type themselves even while Ctrl is held.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<int>('0' + vk - VK_NUMPAD0);
    // With Ctrl held just these few keys give a character; Ctrl+1, for example, ends in -1.
    if (ctrl) {
        if (vk == VK_OEM_4) return 27;
        if (vk == VK_OEM_5) return 28;
        if (vk == VK_OEM_6) return 29;
        if (vk == '6' && shift) return 30;
        if (vk == VK_OEM_MINUS && shift) return 31;
        if (vk == VK_SPACE) return ' ';
        return -1;
    }
    // The cast to BYTE keeps the result non-negative, so it can't be mistaken for the -1 that
    // means no character.
    for (const LayoutEntry& e : kLayout)
        if (e.vk == vk) return static_cast<BYTE>(shift ? e.shifted : e.plain);
    return -1;
}

} // namespace

bool key_down(UINT vk) {
    return (st().async_keys[vk] & 0x80) != 0;
}

// Handles one raw key event in a fixed order: read the old state, update the tables, choose the
// target and message kind, then build lParam. A Char event skips all that and goes straight in as
// WM_CHAR.
void cook_key(const RawInput& r) {
    State& s = st();
    if (r.kind == RawKind::Char) {
        HWND target = s.focus ? s.focus : s.active;
        if (!target) return;
        // The character borrows the scan code and flag bits of last_key_lparam, with the repeat
        // count in the low word set to 1.
        LPARAM lp = (s.last_key_lparam & ~static_cast<LPARAM>(0xFFFF)) | 1;
        s.cooked.push_back(MSG{target, WM_CHAR, r.ch, lp, r.time, s.cursor});
        return;
    }
    UINT vk = generic_vk(r.vk);
    // Must be read before set_key changes the entry; it separates a first press from auto-repeat
    // and supplies the previous-state bit.
    bool was_down = key_down(vk);
    // Alt or F10 alone, pressed and released with nothing between, enters the menu bar.
    if (r.down && !was_down) s.menu_key_alone = vk == VK_MENU || vk == VK_F10;
    // The tables change before a target is looked for, so key state stays right even when no
    // window takes the message.
    set_key(vk, r.down);
    if (UINT side = sided_vk(vk, r.scan, r.extended)) set_key(side, r.down);
    bool alt = key_down(VK_MENU), ctrl = key_down(VK_CONTROL);
    HWND target = s.focus;
    bool sys;
    bool context;
    if (vk == VK_MENU) {
        // On release the table already shows Alt as up, so Alt's own messages are classed by Ctrl
        // instead of by `alt`.
        sys = !ctrl;
        context = r.down;
    } else {
        // Ctrl+Alt combinations count as ordinary keys. F10 is a system key even without Alt, but
        // its context bit then stays clear.
        sys = (alt && !ctrl) || vk == VK_F10;
        context = alt && !ctrl;
    }
    if (!target) {
        // With no focus, keys go to the active window as system keys.
        target = s.active;
        sys = true;
        context = alt && !ctrl;
    }
    if (!target) return;
    // For the A key alone this builds 0x001E0001 on the first press, 0x401E0001 on a repeat and
    // 0xC01E0001 on release.
    LPARAM lp = 1 | (static_cast<LPARAM>(r.scan & 0xFF) << 16);
    if (r.extended) lp |= 1 << 24;
    if (context && sys) lp |= 1 << 29;
    if (r.down ? was_down : true) lp |= 1 << 30;
    if (!r.down) lp |= static_cast<LPARAM>(1u << 31);
    lp &= 0xFFFFFFFF;
    UINT msg = sys ? (r.down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (r.down ? WM_KEYDOWN : WM_KEYUP);
    if (r.down && r.text_follows) {
        // TranslateMessage finds this key down again by its lParam and drops its character. The
        // cap of 16 discards the oldest entry, so key downs that are not translated can't pile up.
        s.text_follows.push_back(lp);
        if (s.text_follows.size() > 16) s.text_follows.pop_front();
    }
    s.cooked.push_back(MSG{target, msg, vk, lp, r.time, s.cursor});
}

} // namespace win

using namespace win;

// A key that is not in the table gives 0 and not extended. `extended` may be null.
UINT vk_scan_code(UINT vk, bool* extended) {
    for (const ScanEntry& e : kScan)
        if (e.vk == vk) {
            if (extended) *extended = e.ext;
            return e.scan;
        }
    if (extended) *extended = false;
    return 0;
}

bool vk_types_text(UINT vk) {
    if (vk == VK_RETURN || vk == VK_BACK || vk == VK_TAB || vk == VK_ESCAPE || vk == VK_CANCEL) return false;
    // layout_char reads Caps Lock from the shared table, so the entry is cleared for the call and
    // must be put back before returning.
    BYTE saved = st().keys[VK_CAPITAL];
    st().keys[VK_CAPITAL] = 0;
    int c = layout_char(vk, false, false, false);
    st().keys[VK_CAPITAL] = saved;
    return c >= 32 && c < 127;
}

// Fills vk and shift on success and leaves both untouched when it returns false. The answer for
// letters assumes Caps Lock is off.
bool vk_for_char(BYTE ch, UINT* vk, bool* shift) {
    if (ch >= 'a' && ch <= 'z') {
        *vk = ch - 'a' + 'A';
        *shift = false;
        return true;
    }
    if (ch >= 'A' && ch <= 'Z') {
        *vk = ch;
        *shift = true;
        return true;
    }
    // '!' is found in the shifted column of the '1' row and gives '1' with Shift; a space matches
    // the plain column first and needs no Shift.
    for (const LayoutEntry& e : kLayout) {
        if (static_cast<BYTE>(e.plain) == ch) {
            *vk = e.vk;
            *shift = false;
            return true;
        }
        if (static_cast<BYTE>(e.shifted) == ch) {
            *vk = e.vk;
            *shift = true;
            return true;
        }
    }
    if (ch == '\r' || ch == '\n') {
        *vk = VK_RETURN;
        *shift = false;
        return true;
    }
    if (ch == '\t') {
        *vk = VK_TAB;
        *shift = false;
        return true;
    }
    return false;
}

// Returns TRUE for each of the four key messages, even when no character comes of it, and FALSE
// for other messages or null.
BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    State& s = st();
    UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_KEYUP && m != WM_SYSKEYUP) return FALSE;
    UINT vk = static_cast<UINT>(msg->wParam);
    bool alt = key_down(VK_MENU), ctrl = key_down(VK_CONTROL), shift = key_down(VK_SHIFT);
    if (m == WM_KEYUP || m == WM_SYSKEYUP) {
        // Releasing Alt after keypad digits types the character of that code: with a leading zero an ANSI
        // code, otherwise an OEM one.
        if (vk == VK_MENU && s.alt_numpad >= 0) {
            int code = s.alt_numpad & 0xFFFF;
            bool ansi = (code & 0x8000) != 0;
            // Only the low byte counts, so Alt+300 gives 300 - 256 = 44.
            BYTE c = static_cast<BYTE>(code & 0xFF);
            if (!ansi) c = oem_to_ansi_char(c);
            s.alt_numpad = -1;
            PostMessage(msg->hwnd, WM_CHAR, c, msg->lParam);
        }
        return TRUE;
    }
    if (m == WM_SYSKEYDOWN && alt && !ctrl) {
        int d = keypad_digit(msg);
        if (d >= 0) {
            // The low bits hold the value; bit 15 marks a leading zero.
            int flags = s.alt_numpad < 0 ? (d == 0 ? 0x8000 : 0) : (s.alt_numpad & 0x8000);
            int value = s.alt_numpad < 0 ? 0 : (s.alt_numpad & 0x7FFF);
            // Typing 0, 2, 3, 3 stores 0x8000, 0x8002, 0x8017 and 0x80E9, which is 233 with the
            // leading-zero mark. The mask keeps a long number from running into bit 15.
            value = (value * 10 + d) & 0x7FFF;
            s.alt_numpad = flags | value;
            return TRUE;
        }
    }
    // Another key pressed in between abandons the code. Alt is exempt because its auto-repeat must
    // not lose the digits.
    if (vk != VK_MENU) s.alt_numpad = -1;
    if (m == WM_KEYDOWN && vk == VK_F1 && !alt && !ctrl && !shift) {
        PostMessage(msg->hwnd, WM_KEYF1, 0, 0);
        return TRUE;
    }
    for (auto it = s.text_follows.begin(); it != s.text_follows.end(); ++it)
        if (*it == msg->lParam) {
            // Each entry silences one key down; returning at once matters because the erase
            // invalidates the iterator.
            s.text_follows.erase(it);
            return TRUE;
        }
    int ch = layout_char(vk, shift, ctrl, m == WM_SYSKEYDOWN && alt);
    if (ch < 0) return TRUE;
    PostMessage(msg->hwnd, m == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(ch), msg->lParam);
    return TRUE;
}

// The upper-cased character after the first single '&', or 0 when there is none: "Save && E&xit"
// gives 'X', as "&&" stands for a literal ampersand. Null text gives 0.
BYTE text_mnemonic(LPCSTR text) {
    for (const char* p = text; p && p[0] && p[1]; ++p) {
        if (p[0] != '&') continue;
        if (p[1] == '&') {
            ++p;
            continue;
        }
        if (p[1] == '\t') return 0;
        BYTE c = static_cast<BYTE>(p[1]);
        return (c >= 'a' && c <= 'z') ? static_cast<BYTE>(c - 32) : c;
    }
    return 0;
}

// A held key sets the top bit, which makes the result negative, and a toggle that is on sets bit
// 0: 0x81 in the table becomes 0x8001. Codes outside 0 to 255 give 0.
SHORT GetKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    BYTE k = st().keys[vk];
    return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

// Reports only whether the key is held; the toggle bit is left out, unlike in GetKeyState.
SHORT GetAsyncKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    return static_cast<SHORT>((st().async_keys[vk] & 0x80) ? 0x8000 : 0);
}

// The caller's buffer must have room for 256 bytes, one for each virtual key.
BOOL GetKeyboardState(BYTE* state) {
    if (!state) return FALSE;
    for (int i = 0; i < 256; ++i)
        state[i] = st().keys[i];
    return TRUE;
}
