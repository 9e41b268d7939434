// The up-down control ("msctls_updown32"): a pair of arrow buttons over a position in a range. A press asks
// the parent first (UDN_DELTAPOS, which may refuse or change the step), moves the position, and reports it
// as WM_VSCROLL (WM_HSCROLL for the horizontal style) with SB_THUMBPOSITION; holding the button repeats on
// the clock; the release ends with SB_ENDSCROLL. A buddy window (UDM_SETBUDDY, or with UDS_AUTOBUDDY the
// window made just before the control) is narrowed to make room for the control at its right or left edge
// (UDS_ALIGNRIGHT, UDS_ALIGNLEFT); with UDS_SETBUDDYINT it shows the position as its text (in groups of three
// digits unless UDS_NOTHOUSANDS) and a number typed into it is the position the next step starts from; with
// UDS_ARROWKEYS its up and down keys step the control.
#pragma once

#include "platform/controls/common_controls.h"

// Styles.
constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

// Messages.
constexpr UINT UDM_SETRANGE = WM_USER + 101; // lParam: maximum in the low word, minimum in the high word
constexpr UINT UDM_GETRANGE = WM_USER + 102;
constexpr UINT UDM_SETPOS = WM_USER + 103;
constexpr UINT UDM_GETPOS = WM_USER + 104;
constexpr UINT UDM_SETBUDDY = WM_USER + 105;
constexpr UINT UDM_GETBUDDY = WM_USER + 106;
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
constexpr UINT UDM_GETRANGE32 = WM_USER + 112;

constexpr int UD_MAXVAL = 0x7FFF;
constexpr int UD_MINVAL = -UD_MAXVAL;

// Notifications.
constexpr UINT UDN_FIRST = 0U - 721U;
constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;

struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};
typedef NMUPDOWN* LPNMUPDOWN;
