// Menus: menu bars and popup menus built at run time or loaded from the menu resources, the system menu, the
// menu loop that the mouse and the keyboard drive (with the owner window told what happens through
// WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_MENUCHAR, WM_ENTERIDLE and
// WM_EXITMENULOOP, and the choice arriving as a posted WM_COMMAND or WM_SYSCOMMAND), popup menus tracked at a
// point, and accelerator tables.
//
// A menu is a list of items: strings (a "&" marks the mnemonic, "&&" is a plain "&", and text after a tab is
// shown right-aligned, as the accelerator's name), separators and bitmaps; an item may open a popup menu.
// Handles are checked: a destroyed menu's handle is refused, never followed.
#pragma once

#include "platform/base/types.h"
#include "platform/window/menu_flags.h"
#include "platform/window/window.h"

// Bitmap items that stand for the buttons of a maximised MDI child in the frame's menu bar.
#define HBMMENU_SYSTEM (reinterpret_cast<HBITMAP>(1))
#define HBMMENU_MBAR_RESTORE (reinterpret_cast<HBITMAP>(2))
#define HBMMENU_MBAR_MINIMIZE (reinterpret_cast<HBITMAP>(3))
#define HBMMENU_MBAR_CLOSE (reinterpret_cast<HBITMAP>(5))

// TrackPopupMenu.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// WM_MENUCHAR answers (high word) and WM_ENTERIDLE's source.
constexpr WORD MNC_IGNORE = 0;
constexpr WORD MNC_CLOSE = 1;
constexpr WORD MNC_EXECUTE = 2;
constexpr WORD MNC_SELECT = 3;
constexpr WPARAM MSGF_DIALOGBOX = 0;
constexpr WPARAM MSGF_MENU = 2;

// A menu resource starts with this header; the items follow `offset` bytes after it. Each item is a 16-bit
// flags word (MF_POPUP, MF_END and the state flags), then for a plain item its 16-bit command, then its text
// as NUL-terminated 16-bit units; a popup item's own items follow it, the last of each level flagged MF_END.
struct MENUITEMTEMPLATEHEADER {
    WORD versionNumber;
    WORD offset;
};

constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
constexpr DWORD ERROR_MENU_ITEM_NOT_FOUND = 1456;

// Making and destroying. DestroyMenu destroys the popups the menu opens too.
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HMENU LoadMenuIndirect(const void* menu_template);

// Items. `item` is either the new item's command or, with MF_POPUP, the popup menu it opens; `content` is the
// text (MF_STRING) or the bitmap handle (MF_BITMAP). With MF_BYCOMMAND the item is looked for among the
// popups too; InsertMenu by a command that no item has appends the new item at the end of `menu`, and a
// position past the end (or -1) appends as well.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, LPCSTR content);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR content);
// Replaces an item; a popup that the item opened and no longer opens is destroyed.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR content);
// Takes an item out; RemoveMenu leaves the popup it opened alone, DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);

// States. Both return the item's previous state (MF_CHECKED or MF_UNCHECKED; MF_ENABLED, MF_GRAYED and
// MF_DISABLED), or (DWORD)-1 when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);

// Reading. GetMenuItemCount is -1 for a bad handle; GetMenuItemID is (UINT)-1 for an item that opens a popup
// or a position past the end; GetMenuState is (UINT)-1 when there is no such item, and for an item that opens
// a popup holds the popup's item count in bits 8-15.
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPSTR text, int size, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

// The menu bar of a top-level window; the old bar is not destroyed. DrawMenuBar shows changes made to the bar
// (its height follows the number of rows its items need).
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);

// The system menu (Restore, Move, Size, Minimize, Maximize, a separator and Close, Alt+F4). The window's own
// copy is made on the first call with `revert` FALSE, which returns it for changing; `revert` TRUE goes back
// to the standard menu and returns null.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// The screen rectangle of item `position` of the menu bar of `hwnd`, or of a popup menu that is open (`hwnd`
// may then be null).
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, LPRECT rect);
// Asks an open popup menu's window (class "#32768") for the menu it shows.
constexpr UINT MN_GETHMENU = 0x01E1;

// Shows a popup menu at a screen point and runs the menu loop until an item is chosen or the menu is closed.
// With TPM_RETURNCMD the chosen command is returned (0 for none) and nothing is posted; otherwise the choice
// is posted to `owner` as WM_COMMAND and the result is nonzero when the menu was shown.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, LPCRECT not_used);

// Ends the menu loop that is running, as if the user had closed the menus; FALSE when none runs.
BOOL EndMenu();

// Accelerators.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
typedef ACCEL* LPACCEL;

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
HACCEL CreateAcceleratorTable(LPACCEL entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Copies up to `count` entries (all of them for a null `out`); returns the number copied (or held).
int CopyAcceleratorTable(HACCEL table, LPACCEL out, int count);
// A key message (WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR, WM_SYSCHAR) that matches an entry becomes that entry's
// command, sent to `hwnd` as WM_COMMAND (WM_SYSCOMMAND when the command is a system-menu command), with
// WM_INITMENU and WM_INITMENUPOPUP first when the command is on the window's menu; a command that the menu
// shows grey or disabled is not sent, but the key counts as translated. Nonzero when the key was translated.
int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg);
