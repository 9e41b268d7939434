/*
 * Runs the message loop and idle work of a program, keeps its names and profile settings, and
 * offers the global functions that reach its one application object. The constructor registers the
 * object in the shared AfxState, where AfxGetApp finds it. Run alternates OnIdle with PumpMessage,
 * which leaves the message in m_msgCur for the idle test and the exit status. Profile access goes
 * through SectionKey, so SetRegistryKey has to come before LoadStdProfileSettings for the recent
 * files to be read. The loop ends through afx_main_window_gone, which posts the quit message.
 */
#include "platform/framework/winapp.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/dialog/message_box.h"
#include "platform/framework/cwnd.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/gdi_wrappers.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

// Gives a malloc'd text member a new copy, or null. The old text is freed first, so `text` must
// not point into it.
void replace_text(LPCSTR* member, LPCSTR text) {
    std::free(const_cast<char*>(*member));
    *member = text ? strdup(text) : nullptr;
}

} // namespace

// ---- The application object.

CWinApp::CWinApp(LPCSTR app_name) {
    if (app_name) m_pszAppName = strdup(app_name);
    afx_state().app = this;
}

CWinApp::~CWinApp() {
    for (LPCSTR* text :
         {&m_pszAppName, &m_pszExeName, &m_pszHelpFilePath, &m_pszProfileName, &m_pszRegistryKey})
        replace_text(text, nullptr);
    AfxState& s = afx_state();
    // Only the registered object clears the entry; another one that has registered since stays in
    // place.
    if (s.app == this) s.app = nullptr;
    // The dialog brush made by SetDialogBkColor lives in the shared state, but it is released with
    // the application object.
    if (s.dialog_brush) {
        ::DeleteObject(s.dialog_brush);
        s.dialog_brush = nullptr;
    }
}

// Fills in only the names that are still null, so a name set earlier is kept. For
// "/opt/app/Game.exe" the name is "Game.exe", the stem "Game" and the path stem "/opt/app/Game",
// which gives the help file "/opt/app/Game.HLP" and the profile name "Game.INI".
void CWinApp::SetCurrentHandles(LPCSTR module_path, LPCSTR command_line) {
    std::string path = module_path ? module_path : "";
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The stem ends at the first dot, so "a.b.exe" gives "a"; a name without a dot is taken whole.
    std::string stem = name.substr(0, name.find('.'));
    std::string path_stem = path.substr(0, path.size() - (name.size() - stem.size()));
    if (!m_pszAppName) {
        CString title;
        replace_text(&m_pszAppName,
                     title.LoadString(AFX_IDS_APP_TITLE) ? static_cast<LPCSTR>(title) : stem.c_str());
    }
    if (!m_pszExeName) replace_text(&m_pszExeName, stem.c_str());
    if (!m_pszHelpFilePath) replace_text(&m_pszHelpFilePath, (path_stem + ".HLP").c_str());
    if (!m_pszProfileName) replace_text(&m_pszProfileName, (stem + ".INI").c_str());
    m_command_line = command_line ? command_line : "";
    // This points into m_command_line and holds only as long as that string is not changed or
    // destroyed.
    m_lpCmdLine = m_command_line.data();
}

int CWinApp::Run() {
    BOOL idle = TRUE;
    LONG idle_count = 0;
    MSG peek;
    for (;;) {
        // With the OnIdle of this class an empty queue gives OnIdle(0), which returns TRUE, then
        // OnIdle(1), which returns FALSE and ends the idle phase. PM_NOREMOVE leaves a waiting
        // message for PumpMessage to take.
        while (idle && !::PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE))
            if (!OnIdle(idle_count++)) idle = FALSE;
        do {
            // Waits here when the queue is empty, so a finished idle phase uses no processor time.
            if (!PumpMessage()) return ExitInstance();
            // Restarts the count at 0 so that the command user interfaces are updated after input.
            // After a message that does not count, `idle` keeps its value.
            if (IsIdleMessage(&m_msgCur)) {
                idle = TRUE;
                idle_count = 0;
            }
        } while (::PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::PumpMessage() {
    // The message goes into the member, not a local, because ExitInstance and afx_quit_status read
    // the quit message's wParam from it. A nested loop that pumps during dispatch overwrites it.
    if (!::GetMessage(&m_msgCur, nullptr, 0, 0)) return FALSE;
    // WM_KICKIDLE is neither translated nor dispatched. It still returns TRUE, and IsIdleMessage
    // accepts it, so its one effect in Run is to restart the idle work.
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinApp::IsIdleMessage(MSG* msg) {
    if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
        // Compares with the last mouse move that was accepted. The test changes state: asking
        // twice about the same move gives TRUE, then FALSE. A client and a non-client move at the
        // same point count as different.
        if (msg->message == m_last_mouse_message && msg->pt.x == m_last_mouse.x &&
            msg->pt.y == m_last_mouse.y)
            return FALSE;
        m_last_mouse = msg->pt;
        m_last_mouse_message = msg->message;
        return TRUE;
    }
    return msg->message != WM_PAINT && msg->message != 0x0118 /* the caret's blink timer */;
}

BOOL CWinApp::OnIdle(LONG count) {
    // The update goes to the main window itself first and then to its descendants, and is skipped
    // while the window is hidden.
    if (count <= 0) {
        // The command user interfaces of the main window and its bars.
        CWnd* main = m_pMainWnd;
        if (main && main->m_hWnd && main->IsWindowVisible()) {
            AfxCallWndProc(main, main->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
    } else if (count == 1) {
        AfxDeleteTempObjects();
    }
    // TRUE for count 0 asks for the call with count 1, which deletes the temporary objects; from 1
    // on no more idle time is wanted.
    return count < 1;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
    CWnd* main = AfxGetMainWnd();
    if (CWnd::WalkPreTranslateTree(main ? main->m_hWnd : nullptr, msg)) return TRUE;
    // A message of another top-level window (a modeless dialog) still meets the main window's accelerators.
    if (main && main->m_hWnd && msg->hwnd) {
        HWND top = msg->hwnd;
        // Climbs until GetParent gives null, which leaves the last window of the chain in `top`.
        // If that is the main window, it gets no second call.
        for (HWND h = msg->hwnd; h; h = ::GetParent(h))
            top = h;
        if (top != main->m_hWnd) return main->PreTranslateMessage(msg);
    }
    return FALSE;
}

int CWinApp::ExitInstance() {
    SaveStdProfileSettings();
    return static_cast<int>(m_msgCur.wParam);
}

BOOL CWinApp::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info) {
    return CCmdTarget::OnCmdMsg(id, code, extra, handler_info);
}

int CWinApp::DoMessageBox(LPCSTR prompt, UINT type, UINT help_id) {
    (void)help_id;
    HWND top = nullptr;
    CWnd* owner = CWnd::GetSafeOwner(nullptr, &top);
    // A box without an icon of its own gets the exclamation mark, except the abort and retry sets.
    if ((type & MB_ICONMASK) == 0) {
        // MB_YESNO, for example, goes out as MB_YESNO | MB_ICONEXCLAMATION, while MB_RETRYCANCEL
        // stays without an icon.
        UINT buttons = type & MB_TYPEMASK;
        if (buttons == MB_OK || buttons == MB_OKCANCEL || buttons == MB_YESNO || buttons == MB_YESNOCANCEL)
            type |= MB_ICONEXCLAMATION;
    }
    int result = ::MessageBox(owner ? owner->m_hWnd : nullptr, prompt, m_pszAppName, type);
    // The window reported by GetSafeOwner is enabled again after the box. It is tested first
    // because messages handled while the box was open may have destroyed it.
    if (top && ::IsWindow(top)) ::EnableWindow(top, TRUE);
    return result;
}

void CWinApp::HideApplication() {
    if (!m_pMainWnd || !m_pMainWnd->m_hWnd) return;
    // Its popups go with it.
    for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (::GetWindow(h, GW_OWNER) == m_pMainWnd->m_hWnd) ::ShowWindow(h, SW_HIDE);
    m_pMainWnd->ShowWindow(SW_HIDE);
}

void CWinApp::WinHelp(DWORD_PTR data, UINT command) {
    CWnd* main = AfxGetMainWnd();
    ::WinHelp(main ? main->m_hWnd : nullptr, m_pszHelpFilePath, command, data);
}

void CWinApp::SetDialogBkColor(COLORREF background, COLORREF text) {
    AfxState& s = afx_state();
    // The old brush is deleted before its handle is overwritten, so a copy of the handle kept
    // elsewhere is no longer valid after this call.
    if (s.dialog_brush) ::DeleteObject(s.dialog_brush);
    s.dialog_brush = ::CreateSolidBrush(background);
    s.dialog_background = background;
    s.dialog_text = text;
}

HCURSOR CWinApp::LoadStandardCursor(LPCSTR name) const {
    return ::LoadCursor(nullptr, name);
}

// ---- Profile.

void CWinApp::SetRegistryKey(LPCSTR key) {
    replace_text(&m_pszRegistryKey, key);
    // From here the profile name is the application's name instead of the ".INI" name. While that
    // name is still null the profile name becomes null too, and SectionKey finds no key.
    replace_text(&m_pszProfileName, m_pszAppName);
}

// The caller closes the returned key. Registry key "Shop", profile name "Till" and section
// "Window" give Software\Shop\Till\Window. Reading only opens the key, so asking for a missing
// section does not create it.
HKEY CWinApp::SectionKey(LPCSTR section, bool create) {
    if (!m_pszRegistryKey || !m_pszProfileName || !section) return nullptr;
    std::string path =
        std::string("Software\\") + m_pszRegistryKey + "\\" + m_pszProfileName + "\\" + section;
    HKEY key = nullptr;
    LONG r = create ? ::RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE | KEY_READ,
                                       nullptr, &key, nullptr)
                    : ::RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
    return r == ERROR_SUCCESS ? key : nullptr;
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int def) {
    HKEY key = SectionKey(section, false);
    if (!key) return static_cast<UINT>(def);
    DWORD type = 0, value = 0, size = sizeof value;
    LONG r = ::RegQueryValueEx(key, entry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    ::RegCloseKey(key);
    // A value of another type or size counts as missing. A negative default comes back as its
    // unsigned pattern: -1 gives 0xFFFFFFFF, which is -1 again when cast to int.
    return r == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value ? value : static_cast<UINT>(def);
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
    HKEY key = SectionKey(section, true);
    if (!key) return FALSE;
    DWORD v = static_cast<DWORD>(value);
    LONG r = ::RegSetValueEx(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    ::RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR def) {
    HKEY key = SectionKey(section, false);
    if (!key) return CString(def);
    DWORD type = 0, size = 0;
    CString value(def);
    // The first query asks only for the type and the size in bytes, the second fetches the text
    // into a buffer of that size. If either fails, `value` still holds the default.
    if (::RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        CString text;
        LPSTR buffer = text.GetBuffer(static_cast<int>(size));
        if (::RegQueryValueEx(key, entry, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) ==
            ERROR_SUCCESS) {
            // The length is the stored byte count, which may include a terminator: "abc" stored in
            // 4 bytes gives a text of length 4, and the copy through LPCSTR cuts it to 3.
            text.ReleaseBuffer(static_cast<int>(size));
            value = static_cast<LPCSTR>(text); // up to the first NUL
        }
    }
    ::RegCloseKey(key);
    return value;
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
    HKEY key = SectionKey(section, true);
    if (!key) return FALSE;
    LONG r;
    // A null value deletes the entry, and an entry that was not there counts as success below.
    if (!value)
        r = ::RegDeleteValue(key, entry);
    else
        r = ::RegSetValueEx(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                            static_cast<DWORD>(std::strlen(value)));
    ::RegCloseKey(key);
    return r == ERROR_SUCCESS || (!value && r == ERROR_FILE_NOT_FOUND);
}

void CWinApp::LoadStdProfileSettings(UINT max_recent) {
    // Zero makes no list, and the calls that save or add recent files then do nothing.
    if (max_recent == 0) return;
    m_pRecentFileList = std::make_unique<CRecentFileList>(ID_FILE_MRU_FILE1, "Recent File List", "File%d",
                                                          static_cast<int>(max_recent));
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings() {
    if (m_pRecentFileList) m_pRecentFileList->WriteList();
}

void CWinApp::AddToRecentFileList(LPCSTR path) {
    if (m_pRecentFileList) m_pRecentFileList->Add(path);
}

// The list has a fixed number of slots, and an empty string marks a free one. m_size is declared
// before m_names, so it is already set, with negative sizes raised to 0, when the vector is sized
// from it.
CRecentFileList::CRecentFileList(UINT start_id, LPCSTR section, LPCSTR entry_format, int size)
    : m_nStart(start_id), m_strSectionName(section), m_strEntryFormat(entry_format),
      m_size(size < 0 ? 0 : size), m_names(static_cast<size_t>(m_size)) {}

void CRecentFileList::Add(LPCSTR path) {
    if (!path || !*path || m_size == 0) return;
    // Without a match the last slot is given up. With four slots A B C D, adding C gives C A B D,
    // and adding E gives E A B C.
    int at = m_size - 1;
    for (int i = 0; i < m_size; ++i)
        if (m_names[static_cast<size_t>(i)].CompareNoCase(path) == 0) {
            at = i;
            break;
        }
    for (int i = at; i > 0; --i)
        m_names[static_cast<size_t>(i)] = m_names[static_cast<size_t>(i - 1)];
    m_names[0] = path;
}

// Later entries move up one slot and the last becomes free: removing index 1 from A B C D leaves A
// C D and an empty slot.
void CRecentFileList::Remove(int index) {
    if (index < 0 || index >= m_size) return;
    for (int i = index; i < m_size - 1; ++i)
        m_names[static_cast<size_t>(i)] = m_names[static_cast<size_t>(i + 1)];
    m_names[static_cast<size_t>(m_size - 1)].Empty();
}

void CRecentFileList::ReadList() {
    CWinApp* app = AfxGetApp();
    for (int i = 0; i < m_size && app; ++i) {
        CString entry;
        // Slot 0 is entry number 1, so "File%d" gives "File1" for the newest path. A missing entry
        // reads as an empty slot.
        entry.Format(m_strEntryFormat, i + 1);
        m_names[static_cast<size_t>(i)] = app->GetProfileString(m_strSectionName, entry, "");
    }
}

void CRecentFileList::WriteList() {
    CWinApp* app = AfxGetApp();
    for (int i = 0; i < m_size && app; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        const CString& name = m_names[static_cast<size_t>(i)];
        // An empty slot is passed as null, which deletes its entry, so a removed path does not
        // return at the next ReadList.
        app->WriteProfileString(m_strSectionName, entry,
                                name.IsEmpty() ? nullptr : static_cast<LPCSTR>(name));
    }
}

// ---- Global functions.

CWinApp* AfxGetApp() {
    return afx_state().app;
}

CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

LPCSTR AfxGetAppName() {
    CWinApp* app = AfxGetApp();
    return app && app->m_pszAppName ? app->m_pszAppName : "";
}

HINSTANCE AfxGetInstanceHandle() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_hInstance : nullptr;
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetInstanceHandle();
}

int AfxMessageBox(LPCSTR text, UINT type, UINT help_id) {
    if (CWinApp* app = AfxGetApp()) return app->DoMessageBox(text, type, help_id);
    return ::MessageBox(nullptr, text, "", type);
}

int AfxMessageBox(UINT prompt_id, UINT type, UINT help_id) {
    CString text;
    text.LoadString(prompt_id);
    // A help id of -1 stands for the prompt's own id.
    return AfxMessageBox(text, type, help_id == UINT(-1) ? prompt_id : help_id);
}

// One step of a message loop. Without an application object it does the same work as
// CWinApp::PumpMessage, but keeps the message in a local and has no main window to end the walk
// at.
BOOL AfxPumpMessage() {
    if (CWinApp* app = AfxGetApp()) return app->PumpMessage();
    MSG m;
    if (!::GetMessage(&m, nullptr, 0, 0)) return FALSE;
    if (m.message != WM_KICKIDLE && !CWnd::WalkPreTranslateTree(nullptr, &m)) {
        ::TranslateMessage(&m);
        ::DispatchMessage(&m);
    }
    return TRUE;
}

void afx_main_window_gone(const CWnd* window) {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == window) {
        // The main window going ends the message loop.
        ::PostQuitMessage(0);
        // Cleared so that AfxGetMainWnd does not return a window that is gone.
        app->m_pMainWnd = nullptr;
    }
}

// Meaningful once PumpMessage has returned FALSE, when m_msgCur holds the quit message.
int afx_quit_status() {
    CWinApp* app = AfxGetApp();
    return app ? static_cast<int>(app->m_msgCur.wParam) : 0;
}

bool afx_last_message_restarts_idle() {
    CWinApp* app = AfxGetApp();
    // This also updates the remembered mouse position, so ask once per message.
    return !app || app->IsIdleMessage(&app->m_msgCur);
}

void afx_application_help(UINT command) {
    if (CWinApp* app = AfxGetApp()) app->WinHelp(0, command);
}
