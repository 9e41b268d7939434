// CCmdTarget: an object that takes commands through a message map, and the static tables of those maps.
//
// A class's message map is a constant table of entries, built by the macros between BEGIN_MESSAGE_MAP and
// END_MESSAGE_MAP, linked to its base class's table. Each entry binds a window message, a command id (or a
// range of ids) or a control notification to a member function with the framework's signature for it; the
// ON_* macros (platform/framework/message_map.h) check that signature when the map is compiled and store a
// small call thunk, so no handler is ever called through a pointer of the wrong type.
//
// OnCmdMsg looks for a command in the maps from the object's own class down to CCmdTarget. A command
// (CN_COMMAND) runs its handler; an update (CN_UPDATE_COMMAND_UI) runs the update handler with the CCmdUI of
// the menu item, tool bar button or status-bar pane; with handler information it only reports whether a
// handler exists. Windows, frames, dialogs and the application route commands further
// (platform/framework/cwnd.h).
#pragma once

#include "platform/base/types.h"
#include "platform/framework/cstring.h"
#include "platform/framework/object.h"
#include "platform/window/window.h"

class CCmdTarget;
class CCmdUI;
class CMenu;
class CWnd;

// Codes of OnCmdMsg beside the control notifications (which are 0 to 0xFFFF).
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;
// The framework's own messages: the idle update of command user interfaces, and the idle kick of modal loops.
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
constexpr UINT WM_KICKIDLE = 0x036A;
// The message map entry of ON_WM_CTLCOLOR, which stands for every WM_CTLCOLORxxx message.
constexpr UINT WM_CTLCOLOR = 0x0019;
// Control colour kinds of OnCtlColor.
constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

// What a handler thunk is given.
struct AfxMsgCall {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT id = 0;           // the command or control id
    int code = 0;          // the notification code
    void* extra = nullptr; // the CCmdUI of an update; the NMHDR of a notification
    LRESULT* result = nullptr;
};
typedef LRESULT (*AfxHandlerThunk)(CCmdTarget* target, const AfxMsgCall& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;           // the window message; WM_COMMAND and WM_NOTIFY for commands and notifications
    int nCode;               // the notification code, CN_COMMAND or CN_UPDATE_COMMAND_UI
    UINT nID;                // the first command or control id
    UINT nLastID;            // the last one (the same for a single id)
    const UINT* pRegistered; // ON_REGISTERED_MESSAGE: where the registered message's number is kept
    AfxHandlerThunk pfn;     // null ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled by OnCmdMsg when the caller only asks whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                                      \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                                        \
        typedef theClass ThisClass;                                                                          \
        typedef baseClass TheBaseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                    \
    { 0, 0, 0, 0, nullptr, nullptr }                                                                         \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};            \
    return &messageMap;                                                                                      \
    }

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Looks for a handler of command `id` with `code` (see the top of this file). TRUE when one ran (or, with
    // `handler_info`, exists).
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info);

    // The hourglass while a long operation runs.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // The entry of the maps that handles `message` with `code` and `id`, and the class map holding it.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT message, int code, UINT id);
    // Runs a handler entry found for a command or notification.
    BOOL DispatchCmdMsg(const AFX_MSGMAP_ENTRY* entry, UINT id, int code, void* extra);
    friend class CWnd;
};

// The state of one menu item, tool bar button or status-bar pane asked of the update handlers. The base class
// works on menu items (m_pMenu) or, for a control (m_pOther), on that window; bars derive their own.
class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1); // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCSTR text);
    // Lets the routing go on after this update handler.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks `target` for the state; when no update handler set the enabled state and `disable_if_no_handler`
    // is set, the item is enabled exactly when a command handler exists. TRUE when an update handler ran.
    BOOL DoUpdate(CCmdTarget* target, BOOL disable_if_no_handler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;    // the menu of the item
    CMenu* m_pSubMenu = nullptr; // the popup the item opens
    CWnd* m_pOther = nullptr;    // a control standing for the command
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};
