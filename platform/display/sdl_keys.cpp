/*
 * Turns a physical SDL key into a virtual key, a scan code and the extended flag. Letters, digits
 * and F1 to F12 are computed from their position in SDL's numbering, and other keys are looked up
 * in a table. The result is then adjusted for Ctrl, Num Lock, keypad Enter and the right-hand
 * modifiers. The order of those steps matters, because some must come before the scan code is
 * taken and others after it.
 */
#include "platform/display/sdl_keys.h"

#include "platform/window/input.h"
#include "platform/window/keys.h"

namespace {

struct KeyMap {
    SDL_Scancode sc;
    UINT vk;
    UINT vk_no_num_lock; // keypad keys with Num Lock off; 0 elsewhere
};

// Holds only keys whose codes do not follow a run; a key missing both here and in the computed
// ranges is reported as unknown.
constexpr KeyMap kKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN, 0},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0},
    {SDL_SCANCODE_TAB, VK_TAB, 0},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0},
    {SDL_SCANCODE_CANCEL, VK_CANCEL, 0},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0},
    {SDL_SCANCODE_HOME, VK_HOME, 0},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0},
    {SDL_SCANCODE_END, VK_END, 0},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0},
    {SDL_SCANCODE_UP, VK_UP, 0},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0},
    {SDL_SCANCODE_KP_1, VK_NUMPAD1, VK_END},
    {SDL_SCANCODE_KP_2, VK_NUMPAD2, VK_DOWN},
    {SDL_SCANCODE_KP_3, VK_NUMPAD3, VK_NEXT},
    {SDL_SCANCODE_KP_4, VK_NUMPAD4, VK_LEFT},
    {SDL_SCANCODE_KP_5, VK_NUMPAD5, VK_CLEAR},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6, VK_RIGHT},
    {SDL_SCANCODE_KP_7, VK_NUMPAD7, VK_HOME},
    {SDL_SCANCODE_KP_8, VK_NUMPAD8, VK_UP},
    {SDL_SCANCODE_KP_9, VK_NUMPAD9, VK_PRIOR},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, VK_INSERT},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, 0},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0},
    {SDL_SCANCODE_LALT, VK_MENU, 0},
    {SDL_SCANCODE_RCTRL, VK_RCONTROL, 0},
    {SDL_SCANCODE_RSHIFT, VK_RSHIFT, 0},
    {SDL_SCANCODE_RALT, VK_RMENU, 0},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0},
};

} // namespace

bool sdl_key_to_vk(SDL_Scancode sc, bool num_lock, bool ctrl, UINT* vk, UINT* scan, bool* extended) {
    UINT v = 0, alt = 0;
    // SDL numbers the letters consecutively and their virtual keys are the ASCII capitals, so
    // SDL_SCANCODE_C gives 'A' + 2 = 'C'. The digit 0 has its own case because SDL places it after
    // 9.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        v = 'A' + (sc - SDL_SCANCODE_A);
    else if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        v = '1' + (sc - SDL_SCANCODE_1);
    else if (sc == SDL_SCANCODE_0)
        v = '0';
    else if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        v = VK_F1 + (sc - SDL_SCANCODE_F1);
    else {
        for (const KeyMap& k : kKeys)
            if (k.sc == sc) {
                v = k.vk;
                alt = k.vk_no_num_lock;
                break;
            }
    }
    // The outputs are left unwritten for an unknown key, so callers must test the result before
    // using them.
    if (!v) return false;
    // Done before the scan code lookup, so that the scan code is the Break key's and not that of
    // Pause.
    if (v == VK_PAUSE && ctrl) v = VK_CANCEL;
    bool ext = false;
    // Keypad keys keep their own scan codes (not extended) whatever Num Lock makes of them.
    UINT s = vk_scan_code(v, &ext);
    // Swapped only after the scan code was taken: keypad 7 with Num Lock off gives VK_HOME but
    // keeps the scan code of VK_NUMPAD7, which tells it from the separate Home key.
    if (alt && !num_lock) v = alt;
    // Both Enter keys map to VK_RETURN, so the extended flag is what marks the keypad one.
    if (sc == SDL_SCANCODE_KP_ENTER) ext = true;
    // The scan code and flag are read with the right-hand key code before it is folded into the
    // general one. Right Ctrl thus reports VK_CONTROL with the scan data of VK_RCONTROL; folding
    // first would make it look like the left key.
    if (v == VK_RCONTROL || v == VK_RSHIFT || v == VK_RMENU) {
        s = vk_scan_code(v, &ext);
        v = v == VK_RCONTROL ? VK_CONTROL : v == VK_RSHIFT ? VK_SHIFT : VK_MENU;
    }
    *vk = v;
    *scan = s;
    *extended = ext;
    return true;
}
