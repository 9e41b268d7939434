// CWinApp: the one application object of a program. It holds the main window, the application's name and
// profile (its settings in the registry), runs the message loop and the idle work, and is the last stop of
// command routing.
//
// AfxWinMain starts a program: it opens the display, sets the application's name (string 57344 when the
// object was made without one, else the executable's name), starts the script runner when OSTREL_SCRIPT names
// a script, and runs InitInstance, then Run (the message loop, which ends with the quit message's status) or,
// when InitInstance refuses, ExitInstance. Run calls OnIdle with counts 0, 1, ... while the queue is empty,
// until it asks for no more; OnIdle(0) updates the command user interfaces (menus and bars) and deletes
// temporary objects, OnIdle(1) deletes temporary objects. Every message goes through PreTranslateMessage
// first: from the window it is for up through its parents and owners to the main window, each framework
// object (dialogs with their keyboard interface, frames with their accelerators), and last the main window
// when the message's window belongs to another top-level window (a modeless dialog, for example).
//
// Profile values live under HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section> once a
// registry key is set (SetRegistryKey); without one they read as the caller's default and are not written.
#pragma once

#include <memory>

#include "platform/base/types.h"
#include "platform/devices/help.h"
#include "platform/framework/app_calls.h"
#include "platform/framework/cmd_target.h"
#include "platform/framework/collections.h"
#include "platform/framework/cstring.h"
#include "platform/registry/registry.h"

class CWnd;

// The recent-file list: up to `size` paths, newest first, kept in the profile as "File1", "File2", ... of its
// section.
class CRecentFileList {
public:
    CRecentFileList(UINT start_id, LPCSTR section, LPCSTR entry_format, int size);
    int GetSize() const { return m_size; }
    CString& operator[](int index) { return m_names[static_cast<size_t>(index)]; }
    // Puts `path` first; an entry already in the list (compared without case) moves up instead of repeating.
    void Add(LPCSTR path);
    void Remove(int index);
    void ReadList();
    void WriteList();

    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;

private:
    int m_size;
    std::vector<CString> m_names;
};

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    // The one application object; a null name takes string 57344 (then the executable's name) at start.
    explicit CWinApp(LPCSTR app_name = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitApplication() { return TRUE; }
    virtual BOOL InitInstance() { return TRUE; }
    // The message loop; ends with ExitInstance's result.
    virtual int Run();
    // The idle work (see the top of this file); TRUE asks for more idle time.
    virtual BOOL OnIdle(LONG count);
    virtual BOOL PreTranslateMessage(MSG* msg);
    // The quit message's status, after the profile settings are saved.
    virtual int ExitInstance();
    // Takes one message (waiting for it) and dispatches it after PreTranslateMessage; FALSE on the quit
    // message.
    virtual BOOL PumpMessage();
    // FALSE for messages that do not restart the idle work (a mouse move to the same place, painting).
    virtual BOOL IsIdleMessage(MSG* msg);
    // The framework's message box of the application: owned by the main window's last active popup, the
    // application's name as its title.
    virtual int DoMessageBox(LPCSTR prompt, UINT type, UINT help_id);
    // The hooks of closing the main frame: whether the program may end, hiding its windows, and closing what
    // it has open. There are no documents here: nothing is modified and nothing to close.
    virtual BOOL SaveAllModified() { return TRUE; }
    virtual void CloseAllDocuments(BOOL) {}
    void HideApplication();
    // The application's help file (m_pszHelpFilePath) with a help command (HELP_CONTEXT, HELP_FINDER, ...),
    // asked for on behalf of the main window.
    virtual void WinHelp(DWORD_PTR data, UINT command);
    // Command routing ends here: the application's own map.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info) override;

    // Profile.
    void SetRegistryKey(LPCSTR key);
    void LoadStdProfileSettings(UINT max_recent = 4);
    void SaveStdProfileSettings();
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int def);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR def = nullptr);
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
    virtual void AddToRecentFileList(LPCSTR path);

    // The look of dialogs: the framework's 3-D controls are always on here.
    BOOL Enable3dControls() { return TRUE; }
    void SetDialogBkColor(COLORREF background = RGB(192, 192, 192), COLORREF text = RGB(0, 0, 0));
    HCURSOR LoadStandardCursor(LPCSTR name) const;

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = 1; // SW_SHOWNORMAL
    // Texts the framework sets at start (malloc'd; freed with the object).
    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszExeName = nullptr;
    LPCSTR m_pszHelpFilePath = nullptr;
    LPCSTR m_pszProfileName = nullptr;
    LPCSTR m_pszRegistryKey = nullptr;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    MSG m_msgCur{};

    // Sets the names from the executable's path and the command line (AfxWinMain).
    void SetCurrentHandles(LPCSTR module_path, LPCSTR command_line);

private:
    // The key of a profile section, created when `create`; null without a registry key.
    HKEY SectionKey(LPCSTR section, bool create);
    POINT m_last_mouse{-1, -1};
    UINT m_last_mouse_message = 0;
    std::string m_command_line;
};

// The program's start (see the top of this file); returns the process status.
int AfxWinMain(int argc, char** argv);
