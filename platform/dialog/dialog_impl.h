// Inside the dialog manager: the state each dialog keeps besides its window words, and the helpers the dialog
// files share.
#pragma once

#include "platform/dialog/dialog.h"

struct DialogInfo {
    HFONT font = nullptr;        // the dialog font (null: the system font)
    HFONT owned_font = nullptr;  // the font made from the template, deleted with the dialog
    int base_x = 8, base_y = 16; // dialog base units of the font, in pixels
    bool modal = false;
    bool ended = false; // EndDialog was called
    INT_PTR result = 0;
    int def_id = 0;       // the default push button's id (0: none)
    HWND focus = nullptr; // the control that had the focus when the dialog was last active
};

// The state of a dialog window, or null for any other window.
DialogInfo* dialog_info(HWND dialog);
// True when `hwnd` is a dialog made by the dialog manager.
bool is_dialog(HWND hwnd);

// What a control answers to WM_GETDLGCODE (for the key message `msg`, may be null).
LRESULT dialog_code(HWND control, const MSG* msg);
// Moves the focus to `control` the way the keyboard does: an edit control gets all its text selected, and the
// default push button follows the focus.
void dialog_set_focus(HWND dialog, HWND control);
// Gives the default look to the push button that has the focus, or (when the focus is on anything else) back
// to the dialog's default push button.
void dialog_check_default_button(HWND dialog, HWND focus);
// The dialog that `hwnd` is, or the nearest dialog among its ancestors; null when there is none.
HWND dialog_of(HWND hwnd);
