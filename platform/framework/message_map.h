// The entries of message maps: ON_COMMAND, ON_COMMAND_RANGE, ON_COMMAND_EX, ON_UPDATE_COMMAND_UI, ON_CONTROL
// and the button, edit, list-box and combo-box notifications, ON_NOTIFY, ON_MESSAGE, ON_REGISTERED_MESSAGE
// and the ON_WM_* window messages, each bound to a member function with the framework's signature. Write the
// handler's name alone (ON_COMMAND(ID_RUN, OnRun)); the macro names the class of the map itself, casts the
// member to the signature the entry needs (a handler of another signature does not compile) and stores the
// thunk that unpacks the message parameters for it.
#pragma once

#include <type_traits>

#include "platform/controls/controls.h"
#include "platform/framework/cmd_target.h"
#include "platform/framework/control_wrappers.h"
#include "platform/framework/cwnd.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/menu_wrapper.h"
#include "platform/window/mdi.h"

// An entry names its handler through the type of a lambda that gives the member cast to the entry's signature
// (a member pointer converted from a base class's cannot be a template argument itself), so that a map may
// name a handler its class inherits.
template <class L> inline constexpr auto afx_handler = L{}();
// Recovers the class from a member pointer's type, so that a thunk given nothing but the lambda
// type knows what to cast its target to. The primary template stays undefined: a type that is not
// a plain, non-const member function pointer stops the build.
template <class T> struct afx_member_traits;
template <class C, class R, class... A> struct afx_member_traits<R (C::*)(A...)> { using owner = C; };
// Casts the routed target down to the class in the handler's type. AFX_ENTRY casts the member to
// ThisClass::*, so this is the class of the map even when the handler is inherited. The cast is
// static and unchecked: the caller must pass an object of that class. The const of the constexpr
// variable is stripped first, since the traits match the bare pointer type.
template <class L> auto* afx_target(CCmdTarget* t) {
    return static_cast<typename afx_member_traits<std::remove_const_t<decltype(afx_handler<L>)>>::owner*>(t);
}

// Commands and notifications.
template <class L> LRESULT afx_cmd_v(CCmdTarget* t, const AfxMsgCall&) {
    (afx_target<L>(t)->*afx_handler<L>)();
    // The handler returns nothing, so 1 reports the command as handled; a command it must be able
    // to decline needs ON_COMMAND_EX.
    return 1;
}
// Passes on the id that arrived, which lets one handler serve a whole range and tell its members
// apart: with a range of 100 to 109, command 103 calls the handler with 103.
template <class L> LRESULT afx_cmd_id(CCmdTarget* t, const AfxMsgCall& c) {
    (afx_target<L>(t)->*afx_handler<L>)(c.id);
    return 1;
}
// Here the handler's own BOOL becomes the thunk's answer, unlike the two thunks above, which
// report 1 whatever the handler did.
template <class L> LRESULT afx_cmd_ex(CCmdTarget* t, const AfxMsgCall& c) {
    return (afx_target<L>(t)->*afx_handler<L>)(c.id);
}
// The update object travels as an untyped pointer in `extra`, so whoever sends the update must
// have stored a CCmdUI* there; the handler changes that object in place.
template <class L> LRESULT afx_cmd_ui(CCmdTarget* t, const AfxMsgCall& c) {
    (afx_target<L>(t)->*afx_handler<L>)(static_cast<CCmdUI*>(c.extra));
    return 1;
}
// Two answers leave this thunk: the handler writes the reply for the control through c.result,
// while the returned 1 says merely that the notification was handled. `extra` must hold the NMHDR
// pointer, which a handler may cast on to the larger structure of its notification code.
template <class L> LRESULT afx_notify(CCmdTarget* t, const AfxMsgCall& c) {
    (afx_target<L>(t)->*afx_handler<L>)(static_cast<NMHDR*>(c.extra), c.result);
    return 1;
}
// The handler's return value is the result of the message, passed back unchanged, and both
// parameters arrive raw.
template <class L> LRESULT afx_message(CCmdTarget* t, const AfxMsgCall& c) {
    return (afx_target<L>(t)->*afx_handler<L>)(c.wParam, c.lParam);
}

// Window messages.
inline CWnd* afx_wnd(WPARAM v) {
    return CWnd::FromHandle(reinterpret_cast<HWND>(v));
}
inline CWnd* afx_wnd(LPARAM v) {
    return CWnd::FromHandle(reinterpret_cast<HWND>(v));
}
// Coordinates are signed 16-bit halves and must be widened with their sign: 0x000AFFFB gives (-5,
// 10), where a plain LOWORD would give 65531. Negative values are normal with a captured mouse or
// a monitor left of the primary one.
inline CPoint afx_point(LPARAM lp) {
    return CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
}

// For messages whose parameters the handler does not get. The 0 is the result of the message
// itself, unlike the 1 of the command thunks, which reports handling.
template <class L> LRESULT afx_wm_v(CCmdTarget* t, const AfxMsgCall&) {
    (afx_target<L>(t)->*afx_handler<L>)();
    return 0;
}
// The int of the handler goes back as the result because WM_CREATE reads it: 0 lets creation go on
// and -1 makes the window creation fail.
template <class L> LRESULT afx_wm_create(CCmdTarget* t, const AfxMsgCall& c) {
    return (afx_target<L>(t)->*afx_handler<L>)(reinterpret_cast<LPCREATESTRUCT>(c.lParam));
}
// The width is in the low word and the height in the high word: 0x01E00280 arrives as 640 by 480.
// wParam tells the kind of sizing, such as SIZE_MINIMIZED.
template <class L> LRESULT afx_wm_size(CCmdTarget* t, const AfxMsgCall& c) {
    (afx_target<L>(t)->*afx_handler<L>)(static_cast<UINT>(c.wParam),
                                        static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(c.lParam))),
                                        static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(c.lParam))));
    return 0;
}
// Uses the signed macros, since a window may lie left of or above the origin: a low word of 0xFFF8
// is x = -8.
template <class L> LRESULT afx_wm_move(CCmdTarget* t, const AfxMsgCall& c) {
    (afx_target<L>(t)->*afx_handler<L>)(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
    return 0;
}
// The handler's BOOL is the result: for WM_ERASEBKGND a nonzero value says that the background has
// been erased. The device context belongs to the sender and is merely wrapped for the call.
template <class L> LRESULT afx_wm_dc(CCmdTarget* t, const AfxMsgCall& c) {
    return (afx_target<L>(t)->*afx_handler<L>)(CDC::FromHandle(reinterpret_cast<HDC>(c.wParam)));
}
// wParam names the other window of a focus change: the one losing focus for WM_SETFOCUS, the one
// gaining it for WM_KILLFOCUS. The handle can be null, as when focus comes from another program.
template <class L> LRESULT afx_wm_wnd(CCmdTarget* t, const AfxMsgCall& c) {
    (afx_target<L>(t)->*afx_handler<L>)(afx_wnd(c.wParam));
    return 0;
}
// Splits lParam into repeat count and flags, so its bit numbers drop by 16 in the flags argument.
// For 0x401E0001 the count is 1 and the flags are 0x401E: scan code 0x1E, and bit 14 (bit 30 of
// lParam) says that the key was already down.
template <class L> LRESULT afx_wm_key(CCmdTarget* t, const AfxMsgCall& c) {
    (afx_target<L>(t)->*afx_handler<L>)(static_cast<UINT>(c.wParam), LOWORD(static_cast<DWORD_PTR>(c.lParam)),
                                        HIWORD(static_cast<DWORD_PTR>(c.lParam)));
    return 0;
}
// The UINT holds the MK_ flags of buttons and modifier keys held down; the point is relative to
// the client area of the window.
template <class L> LRESULT afx_wm_mouse(CCmdTarget* t, const AfxMsgCall& c) {
    (afx_target<L>(t)->*afx_handler<L>)(static_cast<UINT>(c.wParam), afx_point(c.lParam));
    return 0;
}
// One thunk for both directions. A wParam of 0x00640005 gives code 5 (SB_THUMBTRACK) and position
// 100; the position has 16 bits, so a longer range needs the position asked from the scroll bar
// itself.
template <class L> LRESULT afx_wm_scroll(CCmdTarget* t, const AfxMsgCall& c) {
    // The handle is null when the window's own scroll bar sent the message, and the handler then
    // gets a null CScrollBar*; it must test the pointer before using it.
    HWND bar = reinterpret_cast<HWND>(c.lParam);
    (afx_target<L>(t)->*afx_handler<L>)(LOWORD(c.wParam), HIWORD(c.wParam),
                                        bar ? AfxWndAs<CScrollBar>(bar) : nullptr);
    return 0;
}
template <class L> LRESULT afx_wm_ctlcolor(CCmdTarget* t, const AfxMsgCall& c) {
    // The colour messages are numbered in the order of the CTLCOLOR_ kinds, so subtracting the
    // first gives the kind: WM_CTLCOLORMSGBOX gives 0, WM_CTLCOLOREDIT gives 1 and
    // WM_CTLCOLORSTATIC gives 6. This needs c.message to be the message that really arrived, not
    // the WM_CTLCOLOR of the map entry.
    HBRUSH b = (afx_target<L>(t)->*afx_handler<L>)(CDC::FromHandle(reinterpret_cast<HDC>(c.wParam)),
                                                   afx_wnd(c.lParam), c.message - WM_CTLCOLORMSGBOX);
    // The brush handle is the result of the message. The window still paints with it after the
    // handler returns, so the brush must outlive the call.
    return reinterpret_cast<LRESULT>(b);
}
// Hands the handler the sender's own structure, valid during the call, and returns its BOOL as the
// result.
template <class L> LRESULT afx_wm_helpinfo(CCmdTarget* t, const AfxMsgCall& c) {
    return (afx_target<L>(t)->*afx_handler<L>)(reinterpret_cast<HELPINFO*>(c.lParam));
}
// wParam goes through unmasked. The system uses its low four bits itself, so a handler should
// compare (id & 0xFFF0) with the SC_ values: 0xF012 is SC_MOVE with extra bits. lParam stays
// packed for the handler to read by command.
template <class L> LRESULT afx_wm_syscommand(CCmdTarget* t, const AfxMsgCall& c) {
    (afx_target<L>(t)->*afx_handler<L>)(static_cast<UINT>(c.wParam), c.lParam);
    return 0;
}
// The second argument is the reason for the change; 0 means that a ShowWindow call caused it.
template <class L> LRESULT afx_wm_showwindow(CCmdTarget* t, const AfxMsgCall& c) {
    (afx_target<L>(t)->*afx_handler<L>)(static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam));
    return 0;
}
// Keeps the timer id at pointer width, so an id wider than 32 bits is not cut on a 64-bit build.
template <class L> LRESULT afx_wm_timer(CCmdTarget* t, const AfxMsgCall& c) {
    (afx_target<L>(t)->*afx_handler<L>)(static_cast<UINT_PTR>(c.wParam));
    return 0;
}
// The cursor or icon handle returned by the handler is itself the result of the message.
template <class L> LRESULT afx_wm_cursor(CCmdTarget* t, const AfxMsgCall&) {
    return reinterpret_cast<LRESULT>((afx_target<L>(t)->*afx_handler<L>)());
}
// The point is in screen coordinates, unlike that of the mouse messages. A menu asked for from the
// keyboard comes with lParam -1, which the signed split turns into (-1, -1); the handler must then
// choose a place itself.
template <class L> LRESULT afx_wm_contextmenu(CCmdTarget* t, const AfxMsgCall& c) {
    (afx_target<L>(t)->*afx_handler<L>)(afx_wnd(c.wParam), afx_point(c.lParam));
    return 0;
}
// The low word is the hit-test code and the high word the mouse message that led here. The code is
// not sign-extended, so HTERROR (-2) arrives as 65534. TRUE from the handler says that the cursor
// is set and ends further processing.
template <class L> LRESULT afx_wm_setcursor(CCmdTarget* t, const AfxMsgCall& c) {
    return (afx_target<L>(t)->*afx_handler<L>)(afx_wnd(c.wParam), LOWORD(static_cast<DWORD_PTR>(c.lParam)),
                                               HIWORD(static_cast<DWORD_PTR>(c.lParam)));
}
// The handler answers by changing the structure in place; fields it leaves alone keep the values
// they came with.
template <class L> LRESULT afx_wm_minmax(CCmdTarget* t, const AfxMsgCall& c) {
    (afx_target<L>(t)->*afx_handler<L>)(reinterpret_cast<MINMAXINFO*>(c.lParam));
    return 0;
}
// The low word is the WA_ state and the high word the minimised flag, passed last. That flag may
// be any nonzero value, so test it for nonzero and do not compare it with TRUE. The window is the
// other one in the change and its handle may be null.
template <class L> LRESULT afx_wm_activate(CCmdTarget* t, const AfxMsgCall& c) {
    (afx_target<L>(t)->*afx_handler<L>)(LOWORD(c.wParam), afx_wnd(c.lParam), HIWORD(c.wParam));
    return 0;
}
// CMenu::FromHandle may give a temporary object here, so the handler must not keep the pointer
// after the call. The low word is the position of the popup in its parent, and the high word is
// nonzero for the window menu.
template <class L> LRESULT afx_wm_initmenupopup(CCmdTarget* t, const AfxMsgCall& c) {
    (afx_target<L>(t)->*afx_handler<L>)(CMenu::FromHandle(reinterpret_cast<HMENU>(c.wParam)),
                                        LOWORD(static_cast<DWORD_PTR>(c.lParam)),
                                        HIWORD(static_cast<DWORD_PTR>(c.lParam)));
    return 0;
}
// The low word is a command id, or a position when the item opens a popup, as the flags in the
// high word tell. Flags of 0xFFFF with a null menu mean that the menu was closed. The menu stays a
// plain handle, so no wrapper is looked up.
template <class L> LRESULT afx_wm_menuselect(CCmdTarget* t, const AfxMsgCall& c) {
    (afx_target<L>(t)->*afx_handler<L>)(LOWORD(c.wParam), HIWORD(c.wParam),
                                        reinterpret_cast<HMENU>(c.lParam));
    return 0;
}
// wParam says whether a dialog or a menu is idle, and lParam gives the window concerned.
template <class L> LRESULT afx_wm_enteridle(CCmdTarget* t, const AfxMsgCall& c) {
    (afx_target<L>(t)->*afx_handler<L>)(static_cast<UINT>(c.wParam), afx_wnd(c.lParam));
    return 0;
}
// A child gets this message both when it gains and when it loses activation, with the loser in
// wParam and the winner in lParam. Comparing the winner with its own handle tells which: when A
// gives way to B, A's handler gets (FALSE, B, A) and B's gets (TRUE, B, A).
template <class L> LRESULT afx_wm_mdiactivate(CCmdTarget* t, const AfxMsgCall& c) {
    // The target is kept with its full type because m_hWnd is needed below; a map whose class has
    // no such member cannot use this entry.
    auto* w = afx_target<L>(t);
    HWND activated = reinterpret_cast<HWND>(c.lParam);
    (w->*afx_handler<L>)(activated == w->m_hWnd, afx_wnd(c.lParam), afx_wnd(c.wParam));
    return 0;
}
// Passes the structure by pointer, without a copy; it is good for the length of the call.
template <class L> LRESULT afx_wm_windowpos(CCmdTarget* t, const AfxMsgCall& c) {
    (afx_target<L>(t)->*afx_handler<L>)(reinterpret_cast<WINDOWPOS*>(c.lParam));
    return 0;
}

// Builds one map entry, ending in a comma so that entries follow each other without separators.
// ON_COMMAND(100, OnRun) gives WM_COMMAND, CN_COMMAND, 100, 100, no variable and a pointer to
// afx_cmd_v made for OnRun. The lambda stands inside decltype and so serves as a type there; the
// cast in it also picks the right overload of `fn`. ThisClass must be defined where the entry is
// written.
#define AFX_ENTRY(message, code, first, last, thunk, signature, fn)                                          \
    {message,                                                                                                \
     static_cast<int>(code),                                                                                 \
     static_cast<UINT>(first),                                                                               \
     static_cast<UINT>(last),                                                                                \
     nullptr,                                                                                                \
     &thunk<decltype([] { return static_cast<signature>(&ThisClass::fn); })>},

// Commands and their update handlers.
#define ON_COMMAND(id, fn) AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, afx_cmd_v, void (ThisClass::*)(), fn)
// Differs from ON_COMMAND in handing over the id, without which the handler could not tell which
// command of the range came.
#define ON_COMMAND_RANGE(first, last, fn)                                                                    \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, first, last, afx_cmd_id, void (ThisClass::*)(UINT), fn)
// The handler answers whether it handled the command; FALSE lets the routing go on.
#define ON_COMMAND_EX(id, fn)                                                                                \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, afx_cmd_ex, BOOL (ThisClass::*)(UINT), fn)
// Shares WM_COMMAND and the id with ON_COMMAND; the code alone separates updating an item from
// running it, so a map may hold both for one id.
#define ON_UPDATE_COMMAND_UI(id, fn)                                                                         \
    AFX_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, afx_cmd_ui, void (ThisClass::*)(CCmdUI*), fn)

// Control notifications (WM_COMMAND) and common-control notifications (WM_NOTIFY).
#define ON_CONTROL(code, id, fn) AFX_ENTRY(WM_COMMAND, code, id, id, afx_cmd_v, void (ThisClass::*)(), fn)
// Notification codes of common controls are negative numbers in unsigned form; the cast to int in
// AFX_ENTRY gives NM_CLICK as -2.
#define ON_NOTIFY(code, id, fn)                                                                              \
    AFX_ENTRY(WM_NOTIFY, code, id, id, afx_notify, void (ThisClass::*)(NMHDR*, LRESULT*), fn)
// The handlers of these notifications take no arguments, so one shared by several controls cannot
// learn from its call which control sent it.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
// EN_UPDATE comes before the changed text is shown and EN_CHANGE after it, so resizing to fit the
// text belongs in the former.
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
#define ON_EN_HSCROLL(id, fn) ON_CONTROL(EN_HSCROLL, id, fn)
#define ON_EN_VSCROLL(id, fn) ON_CONTROL(EN_VSCROLL, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SELCANCEL(id, fn) ON_CONTROL(LBN_SELCANCEL, id, fn)
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_LBN_KILLFOCUS(id, fn) ON_CONTROL(LBN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
// As with edit controls, this comes before the new text is shown and CBN_EDITCHANGE after it.
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_SELENDCANCEL(id, fn) ON_CONTROL(CBN_SELENDCANCEL, id, fn)

// Any message, and a message registered at run time (the variable holds its number).
#define ON_MESSAGE(message, fn)                                                                              \
    AFX_ENTRY(message, 0, 0, 0, afx_message, LRESULT (ThisClass::*)(WPARAM, LPARAM), fn)
// The number is not known when the map is built, so the entry holds the address of the variable
// and leaves the message field 0. The variable must therefore have static storage and be filled by
// registration before the message can match. AFX_ENTRY cannot serve here, as it sets that pointer
// to null.
#define ON_REGISTERED_MESSAGE(variable, fn)                                                                  \
    {0, 0, 0, 0, &variable, &afx_message<decltype([] {                                                       \
         return static_cast<LRESULT (ThisClass::*)(WPARAM, LPARAM)>(&ThisClass::fn);                         \
     })>},

// Window messages.
#define AFX_WM(message, thunk, signature, fn) AFX_ENTRY(message, 0, 0, 0, thunk, signature, fn)
// The ON_WM_ macros take no arguments: the handler's name is fixed, and the class must have or
// inherit a member of that name and signature.
#define ON_WM_CREATE() AFX_WM(WM_CREATE, afx_wm_create, int (ThisClass::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_DESTROY() AFX_WM(WM_DESTROY, afx_wm_v, void (ThisClass::*)(), OnDestroy)
#define ON_WM_NCDESTROY() AFX_WM(WM_NCDESTROY, afx_wm_v, void (ThisClass::*)(), OnNcDestroy)
#define ON_WM_CLOSE() AFX_WM(WM_CLOSE, afx_wm_v, void (ThisClass::*)(), OnClose)
#define ON_WM_PAINT() AFX_WM(WM_PAINT, afx_wm_v, void (ThisClass::*)(), OnPaint)
#define ON_WM_SIZE() AFX_WM(WM_SIZE, afx_wm_size, void (ThisClass::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() AFX_WM(WM_MOVE, afx_wm_move, void (ThisClass::*)(int, int), OnMove)
#define ON_WM_ERASEBKGND() AFX_WM(WM_ERASEBKGND, afx_wm_dc, BOOL (ThisClass::*)(CDC*), OnEraseBkgnd)
#define ON_WM_SETFOCUS() AFX_WM(WM_SETFOCUS, afx_wm_wnd, void (ThisClass::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_WM(WM_KILLFOCUS, afx_wm_wnd, void (ThisClass::*)(CWnd*), OnKillFocus)
#define ON_WM_CHAR() AFX_WM(WM_CHAR, afx_wm_key, void (ThisClass::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_SYSCHAR() AFX_WM(WM_SYSCHAR, afx_wm_key, void (ThisClass::*)(UINT, UINT, UINT), OnSysChar)
#define ON_WM_KEYDOWN() AFX_WM(WM_KEYDOWN, afx_wm_key, void (ThisClass::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() AFX_WM(WM_KEYUP, afx_wm_key, void (ThisClass::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_SYSKEYDOWN()                                                                                   \
    AFX_WM(WM_SYSKEYDOWN, afx_wm_key, void (ThisClass::*)(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_WM(WM_SYSKEYUP, afx_wm_key, void (ThisClass::*)(UINT, UINT, UINT), OnSysKeyUp)
#define ON_WM_MOUSEMOVE() AFX_WM(WM_MOUSEMOVE, afx_wm_mouse, void (ThisClass::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_LBUTTONDOWN()                                                                                  \
    AFX_WM(WM_LBUTTONDOWN, afx_wm_mouse, void (ThisClass::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WM(WM_LBUTTONUP, afx_wm_mouse, void (ThisClass::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK()                                                                                \
    AFX_WM(WM_LBUTTONDBLCLK, afx_wm_mouse, void (ThisClass::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN()                                                                                  \
    AFX_WM(WM_RBUTTONDOWN, afx_wm_mouse, void (ThisClass::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WM(WM_RBUTTONUP, afx_wm_mouse, void (ThisClass::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK()                                                                                \
    AFX_WM(WM_RBUTTONDBLCLK, afx_wm_mouse, void (ThisClass::*)(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN()                                                                                  \
    AFX_WM(WM_MBUTTONDOWN, afx_wm_mouse, void (ThisClass::*)(UINT, CPoint), OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_WM(WM_MBUTTONUP, afx_wm_mouse, void (ThisClass::*)(UINT, CPoint), OnMButtonUp)
#define ON_WM_HSCROLL()                                                                                      \
    AFX_WM(WM_HSCROLL, afx_wm_scroll, void (ThisClass::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL()                                                                                      \
    AFX_WM(WM_VSCROLL, afx_wm_scroll, void (ThisClass::*)(UINT, UINT, CScrollBar*), OnVScroll)
// Stands for every WM_CTLCOLORxxx message; the kind comes as CTLCOLOR_EDIT, CTLCOLOR_STATIC, ...
#define ON_WM_CTLCOLOR()                                                                                     \
    AFX_WM(WM_CTLCOLOR, afx_wm_ctlcolor, HBRUSH (ThisClass::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_HELPINFO() AFX_WM(WM_HELP, afx_wm_helpinfo, BOOL (ThisClass::*)(HELPINFO*), OnHelpInfo)
#define ON_WM_SYSCOMMAND()                                                                                   \
    AFX_WM(WM_SYSCOMMAND, afx_wm_syscommand, void (ThisClass::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_SHOWWINDOW()                                                                                   \
    AFX_WM(WM_SHOWWINDOW, afx_wm_showwindow, void (ThisClass::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_TIMER() AFX_WM(WM_TIMER, afx_wm_timer, void (ThisClass::*)(UINT_PTR), OnTimer)
#define ON_WM_QUERYDRAGICON()                                                                                \
    AFX_WM(WM_QUERYDRAGICON, afx_wm_cursor, HCURSOR (ThisClass::*)(), OnQueryDragIcon)
#define ON_WM_CONTEXTMENU()                                                                                  \
    AFX_WM(WM_CONTEXTMENU, afx_wm_contextmenu, void (ThisClass::*)(CWnd*, CPoint), OnContextMenu)
#define ON_WM_SETCURSOR()                                                                                    \
    AFX_WM(WM_SETCURSOR, afx_wm_setcursor, BOOL (ThisClass::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_GETMINMAXINFO()                                                                                \
    AFX_WM(WM_GETMINMAXINFO, afx_wm_minmax, void (ThisClass::*)(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_ACTIVATE()                                                                                     \
    AFX_WM(WM_ACTIVATE, afx_wm_activate, void (ThisClass::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_INITMENUPOPUP()                                                                                \
    AFX_WM(WM_INITMENUPOPUP, afx_wm_initmenupopup, void (ThisClass::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_MENUSELECT()                                                                                   \
    AFX_WM(WM_MENUSELECT, afx_wm_menuselect, void (ThisClass::*)(UINT, UINT, HMENU), OnMenuSelect)
#define ON_WM_ENTERIDLE()                                                                                    \
    AFX_WM(WM_ENTERIDLE, afx_wm_enteridle, void (ThisClass::*)(UINT, CWnd*), OnEnterIdle)
#define ON_WM_MDIACTIVATE()                                                                                  \
    AFX_WM(WM_MDIACTIVATE, afx_wm_mdiactivate, void (ThisClass::*)(BOOL, CWnd*, CWnd*), OnMDIActivate)
#define ON_WM_WINDOWPOSCHANGED()                                                                             \
    AFX_WM(WM_WINDOWPOSCHANGED, afx_wm_windowpos, void (ThisClass::*)(WINDOWPOS*), OnWindowPosChanged)
