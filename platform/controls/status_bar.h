// The status bar ("msctls_statusbar32"): a bar along the bottom of its parent divided into parts, each with a
// text in a sunken (or raised, or no) border; the window text is the first part's text. In simple mode one
// text covers the whole bar. With SBARS_SIZEGRIP a grip in the corner sizes the parent.
#pragma once

#include "platform/controls/common_controls.h"

// Styles.
constexpr DWORD SBARS_SIZEGRIP = 0x0100;

// Messages.
constexpr UINT SB_SETTEXTA = WM_USER + 1; // wParam: part number | drawing type
constexpr UINT SB_GETTEXTA =
    WM_USER + 2; // result: the length in the low word, the drawing type in the high word
constexpr UINT SB_GETTEXTLENGTHA = WM_USER + 3;
constexpr UINT SB_SETPARTS = WM_USER + 4; // wParam: count; lParam: the right edges (-1: to the end)
constexpr UINT SB_GETPARTS = WM_USER + 6;
constexpr UINT SB_GETBORDERS = WM_USER + 7;
constexpr UINT SB_SETMINHEIGHT = WM_USER + 8;
constexpr UINT SB_SIMPLE = WM_USER + 9;
constexpr UINT SB_GETRECT = WM_USER + 10;
constexpr UINT SB_ISSIMPLE = WM_USER + 14;
constexpr UINT SB_SETTEXT = SB_SETTEXTA;
constexpr UINT SB_GETTEXT = SB_GETTEXTA;
constexpr UINT SB_GETTEXTLENGTH = SB_GETTEXTLENGTHA;
constexpr UINT SB_SETBKCOLOR = CCM_SETBKCOLOR;

// The part number of simple mode's one text.
constexpr WPARAM SB_SIMPLEID = 0x00FF;

// Drawing types, ORed into SB_SETTEXT's wParam.
constexpr WPARAM SBT_NOBORDERS = 0x0100;
constexpr WPARAM SBT_POPOUT = 0x0200;
constexpr WPARAM SBT_RTLREADING = 0x0400;
constexpr WPARAM SBT_OWNERDRAW = 0x1000;

// The height the bar `bar` takes with its font (at least its SB_SETMINHEIGHT).
int status_bar_height(HWND bar);
