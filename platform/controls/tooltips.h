// The tooltip control ("tooltips_class32"): a small popup that shows a tool's text when the mouse rests on
// the tool. A tool is a window (TTF_IDISHWND) or a rectangle of a window. The owner relays the mouse messages
// of its tools (TTM_RELAYEVENT); the tip appears after the initial delay, goes after the pop-up delay, and
// moves to a neighbouring tool after the shorter reshow delay, all on the clock. A tool's text may be asked
// for each time it shows (TTN_NEEDTEXT to the tool's window).
#pragma once

#include <cstddef>
#include <string>

#include "platform/controls/common_controls.h"

// Styles.
constexpr DWORD TTS_ALWAYSTIP = 0x01; // also while the owner's window is not active
constexpr DWORD TTS_NOPREFIX = 0x02;

// TOOLINFO::uFlags.
constexpr UINT TTF_IDISHWND = 0x0001; // uId is the tool's window
constexpr UINT TTF_CENTERTIP = 0x0002;
constexpr UINT TTF_RTLREADING = 0x0004;
constexpr UINT TTF_SUBCLASS = 0x0010;
constexpr UINT TTF_TRANSPARENT = 0x0100;

// A text the tool's window gives each time the tip shows.
inline const LPSTR LPSTR_TEXTCALLBACKA = reinterpret_cast<LPSTR>(-1);
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKA

struct TOOLINFOA {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd; // the window that holds the tool and hears its notifications
    UINT_PTR uId;
    RECT rect; // in hwnd's client coordinates, unless TTF_IDISHWND
    HINSTANCE hinst;
    LPSTR lpszText; // a text, LPSTR_TEXTCALLBACK, or with hinst a string resource number
    LPARAM lParam;
};
typedef TOOLINFOA TOOLINFO;
typedef TOOLINFOA* LPTOOLINFO;
// The size of the first version of the structure, without lParam; both are accepted.
constexpr UINT TTTOOLINFOA_V1_SIZE = static_cast<UINT>(offsetof(TOOLINFOA, lParam));

struct TTHITTESTINFOA {
    HWND hwnd;
    POINT pt;
    TOOLINFOA ti;
};
typedef TTHITTESTINFOA TTHITTESTINFO;

// TTM_SETDELAYTIME, TTM_GETDELAYTIME.
constexpr WPARAM TTDT_AUTOMATIC = 0;
constexpr WPARAM TTDT_RESHOW = 1;
constexpr WPARAM TTDT_AUTOPOP = 2;
constexpr WPARAM TTDT_INITIAL = 3;

// Messages.
constexpr UINT TTM_ACTIVATE = WM_USER + 1;
constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
constexpr UINT TTM_ADDTOOLA = WM_USER + 4;
constexpr UINT TTM_DELTOOLA = WM_USER + 5;
constexpr UINT TTM_NEWTOOLRECTA = WM_USER + 6;
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
constexpr UINT TTM_GETTOOLINFOA = WM_USER + 8;
constexpr UINT TTM_SETTOOLINFOA = WM_USER + 9;
constexpr UINT TTM_HITTESTA = WM_USER + 10;
constexpr UINT TTM_GETTEXTA = WM_USER + 11;
constexpr UINT TTM_UPDATETIPTEXTA = WM_USER + 12;
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
constexpr UINT TTM_ENUMTOOLSA = WM_USER + 14;
constexpr UINT TTM_GETCURRENTTOOLA = WM_USER + 15;
constexpr UINT TTM_SETTIPBKCOLOR = WM_USER + 19;
constexpr UINT TTM_SETTIPTEXTCOLOR = WM_USER + 20;
constexpr UINT TTM_GETDELAYTIME = WM_USER + 21;
constexpr UINT TTM_GETTIPBKCOLOR = WM_USER + 22;
constexpr UINT TTM_GETTIPTEXTCOLOR = WM_USER + 23;
constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
constexpr UINT TTM_GETMAXTIPWIDTH = WM_USER + 25;
constexpr UINT TTM_SETMARGIN = WM_USER + 26;
constexpr UINT TTM_GETMARGIN = WM_USER + 27;
constexpr UINT TTM_POP = WM_USER + 28;
constexpr UINT TTM_UPDATE = WM_USER + 29;
constexpr UINT TTM_ADDTOOL = TTM_ADDTOOLA;
constexpr UINT TTM_DELTOOL = TTM_DELTOOLA;
constexpr UINT TTM_NEWTOOLRECT = TTM_NEWTOOLRECTA;
constexpr UINT TTM_GETTOOLINFO = TTM_GETTOOLINFOA;
constexpr UINT TTM_SETTOOLINFO = TTM_SETTOOLINFOA;
constexpr UINT TTM_HITTEST = TTM_HITTESTA;
constexpr UINT TTM_GETTEXT = TTM_GETTEXTA; // wParam: the room in lpszText (0: 80 characters)
constexpr UINT TTM_UPDATETIPTEXT = TTM_UPDATETIPTEXTA;
constexpr UINT TTM_ENUMTOOLS = TTM_ENUMTOOLSA;
constexpr UINT TTM_GETCURRENTTOOL = TTM_GETCURRENTTOOLA;

// Notifications, sent to the tool's window.
constexpr UINT TTN_FIRST = 0U - 520U;
constexpr UINT TTN_GETDISPINFOA = TTN_FIRST - 0;
constexpr UINT TTN_NEEDTEXTA = TTN_GETDISPINFOA;
constexpr UINT TTN_NEEDTEXT = TTN_NEEDTEXTA;
constexpr UINT TTN_SHOW = TTN_FIRST - 1;
constexpr UINT TTN_POP = TTN_FIRST - 2;

// TTN_NEEDTEXT: the tool's window answers in lpszText (a text of its own, szText, or with hinst a string
// resource number). hdr.idFrom is the tool's uId.
struct NMTTDISPINFOA {
    NMHDR hdr;
    LPSTR lpszText;
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
typedef NMTTDISPINFOA NMTTDISPINFO;
typedef NMTTDISPINFOA TOOLTIPTEXTA;
typedef NMTTDISPINFOA TOOLTIPTEXT;

// The text the tooltip control `tooltip` would show for the point `pt` of `window`'s client area (asking the
// tool's window when the text is given on demand); false when no tool of it lies there.
bool tooltip_text_at(HWND tooltip, HWND window, POINT pt, std::string* text);
