// The splash window: what it shows in each mode, where it stands, how it paints, and its timer.
#include "shell/app/splash_dlg.h"

#include <cstring>
#include <memory>
#include <vector>

#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "platform/base/clock.h"
#include "platform/base/global_memory.h"
#include "platform/devices/sound.h"
#include "platform/framework/cfile.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/message_map.h"
#include "runtime/pictures/dib_helpers.h"
#include "shell/app/app_windows.h"
#include "shell/app/k5_app.h"

namespace {

// A left or top of the application splash: -1 at the edge, 0 centred, else as given.
int splash_place(LONG given, LONG room, LONG extent) {
    // With a client width of 1000 and a splash 400 wide, a given 0 yields (1000 - 400) / 2 = 300.
    // A splash wider than the room gets a negative place, so it overhangs equally on both sides.
    if (given == -1) return 0;
    if (given == 0) return (room - extent) / 2;
    return given;
}

} // namespace

BEGIN_MESSAGE_MAP(CSplashDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CSplashDlg::CSplashDlg() = default;

CSplashDlg::~CSplashDlg() {
    // The dialog owns the block that ReadDibFile returned; with the built-in picture the handle
    // stays null.
    if (m_picture) GlobalFree(m_picture);
}

BOOL CSplashDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The buttons and the menu form's text are never shown.
    for (int id : {IDOK, IDCANCEL, static_cast<int>(IDC_SPLASH_TEXT)})
        if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
    CK5App* app = K5App();
    if (!app) return FALSE;
    const BOOL shown = app->m_splash.mode == SPLASH_PICTURE_FILE ? ShowPictureFile() : ShowBuiltIn();
    // Leaving here skips the show, the timer and the start tick, so a failed splash never starts
    // its display time.
    if (!shown) return FALSE;
    ShowWindow(SW_SHOW);
    // Paints at once through OnPaint, so the picture is already up when the start tick is taken
    // below.
    UpdateWindow();
    SetTimer(SPLASH_TIMER, SPLASH_TIMER_PERIOD, nullptr);
    app->m_splash.startTick = GetTickCount();
    return TRUE;
}

BOOL CSplashDlg::ShowBuiltIn() {
    CK5App* app = K5App();
    SetDlgItemText(IDC_SPLASH_VERSION, app->m_strLongVersion);
    CRect rect;
    GetWindowRect(&rect);
    if (!m_builtIn.LoadBitmap(IDB_SPLASH)) {
        CMessageFile().ShowInformation(0, SPLASH_RESOURCE_ERROR_TEXT);
        return FALSE;
    }
    // The size is the window's, not the bitmap's: OnPaint copies this many pixels unscaled, and
    // whatever of a larger bitmap lies beyond them is cut off.
    m_width = rect.Width();
    m_height = rect.Height();
    CenterWindow(app->m_pMainWnd);
    app->m_splash.displayTime = SPLASH_BUILT_IN_TIME;
    // The file name is appended without a separator, so the program folder must already end in
    // one. The sound plays asynchronously, and a missing file stays silent.
    const std::string sound = std::string(app->m_strProgramDir) + SPLASH_SOUND_FILE;
    ::PlaySound(sound.c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
    return TRUE;
}

BOOL CSplashDlg::ShowPictureFile() {
    CK5App* app = K5App();
    SplashState& splash = app->m_splash;
    CFile file;
    if (!file.Open(splash.pictureFile.c_str(), CFile::modeRead | CFile::shareDenyWrite)) {
        CMessageFile().ShowInformation(0, SPLASH_OPEN_ERROR_TEXT);
        return FALSE;
    }
    m_picture = ReadDibFile(file);
    if (!m_picture) {
        CMessageFile().ShowInformation(0, SPLASH_READ_ERROR_TEXT);
        return FALSE;
    }
    // Cleared only after a successful read; OnPaint works from the block in memory and never needs
    // the file again.
    splash.pictureFile.clear();
    file.Close();
    if (CWnd* version = GetDlgItem(IDC_SPLASH_VERSION)) version->ShowWindow(SW_HIDE);
    // Left and top serve twice, as placement codes and in the size: left 0 and right 400 give a
    // width of 400, centred.
    const RECT& r = splash.rect;
    const LONG width = r.right - r.left, height = r.bottom - r.top;
    CRect client;
    if (app->m_pMainWnd) app->m_pMainWnd->GetClientRect(&client);
    POINT at{splash_place(r.left, client.Width(), width), splash_place(r.top, client.Height(), height)};
    if (app->m_pMainWnd) app->m_pMainWnd->ClientToScreen(&at);
    MoveWindow(at.x, at.y, width, height);
    // Seconds become milliseconds, the unit of the start tick: 3 gives 3000.
    splash.displayTime = splash.displaySeconds * 1000;
    return TRUE;
}

void CSplashDlg::OnPaint() {
    // Constructed before any return, because it validates the update region; otherwise Windows
    // would keep sending paint messages.
    CPaintDC dc(this);
    CK5App* app = K5App();
    if (!app) return;
    if (app->m_splash.mode != SPLASH_PICTURE_FILE) {
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* old = memory.SelectObject(&m_builtIn);
        dc.BitBlt(0, 0, m_width, m_height, &memory, 0, 0, SRCCOPY);
        // The bitmap must leave the memory context before that is destroyed, as the next paint
        // selects it again.
        memory.SelectObject(old);
        return;
    }
    if (!m_picture) {
        plain_message_box(SPLASH_NO_PICTURE_TEXT);
        return;
    }
    const auto* block = static_cast<const BYTE*>(GlobalLock(m_picture));
    const RECT whole{0, 0, DibWidth(block), DibHeight(block)};
    const bool coloured = DibColorCount(block) != 0;
    GlobalUnlock(m_picture);
    if (!coloured) {
        plain_message_box(SPLASH_NO_PALETTE_TEXT);
        return;
    }
    CPalette palette;
    if (!MakeDibPalette(m_picture, palette)) {
        plain_message_box(SPLASH_LOW_MEMORY_TEXT);
        return;
    }
    // The same rectangle is source and destination, so the picture is drawn at its own size and
    // not stretched to the window.
    DrawDib(dc.m_hDC, whole, m_picture, whole, &palette);
}

CDialog* open_splash_window() {
    auto splash = std::make_unique<CSplashDlg>();
    if (!splash->Create(IDD_SPLASH, nullptr)) return nullptr;
    // From here the caller holds the dialog; when Create fails, the unique_ptr deletes it instead.
    return splash.release();
}
