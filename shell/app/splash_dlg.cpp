// The splash window: what it shows in each mode, where it stands, how it paints, and its timer.
#include "shell/app/splash_dlg.h"

#include <cstring>
#include <vector>

#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "platform/base/clock.h"
#include "platform/devices/sound.h"
#include "platform/framework/cfile.h"
#include "platform/framework/message_map.h"
#include "platform/gdi/dib.h"
#include "shell/app/k5_app.h"

namespace {

// The colours of a packed bitmap's table (0 without one), its header and its bits; false when the header
// cannot be read within the block.
struct PackedBitmap {
    const BITMAPINFOHEADER* header = nullptr;
    const RGBQUAD* colours = nullptr;
    int colourCount = 0;
    const BYTE* bits = nullptr;
};

bool read_packed(const BYTE* block, size_t size, PackedBitmap* out) {
    if (size < sizeof(BITMAPINFOHEADER)) return false;
    auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(block);
    if (header->biSize < sizeof(BITMAPINFOHEADER) || header->biSize > size) return false;
    int colours = static_cast<int>(header->biClrUsed);
    if (colours == 0 && header->biBitCount <= 8) colours = 1 << header->biBitCount;
    if (colours < 0 || colours > 256) return false;
    size_t table = header->biSize + (header->biCompression == 3 /* BI_BITFIELDS */ ? 12 : 0);
    if (table + static_cast<size_t>(colours) * sizeof(RGBQUAD) > size) return false;
    out->header = header;
    out->colours = reinterpret_cast<const RGBQUAD*>(block + table);
    out->colourCount = colours;
    out->bits = block + table + static_cast<size_t>(colours) * sizeof(RGBQUAD);
    return true;
}

// A BMP file, without its file header, in movable zeroed memory; nullptr (after a box) when it cannot be
// read.
HGLOBAL read_dib_file(CFile& file) {
    BITMAPFILEHEADER fileHeader{};
    if (file.Read(&fileHeader, sizeof fileHeader) != sizeof fileHeader || fileHeader.bfType != 0x4D42) {
        CMessageFile().ShowInformation(0, "The BMP file does not have a valid header.  Cannot continue.");
        return nullptr;
    }
    const ULONGLONG length = file.GetLength();
    if (length <= sizeof fileHeader || length > (1ull << 31)) {
        CMessageFile().ShowInformation(0, "Error in reading the bits of the bitmap file.  Cannot continue.");
        return nullptr;
    }
    const size_t size = static_cast<size_t>(length - sizeof fileHeader);
    HGLOBAL memory = GlobalAlloc(GHND, size);
    if (!memory) {
        CMessageFile().ShowInformation(0, "Unable to allocate memory for the bitmap file.  Cannot continue.");
        return nullptr;
    }
    auto* bytes = static_cast<BYTE*>(GlobalLock(memory));
    const UINT got = file.Read(bytes, static_cast<UINT>(size));
    PackedBitmap packed;
    const bool ok = got == size && read_packed(bytes, size, &packed);
    GlobalUnlock(memory);
    if (!ok) {
        GlobalFree(memory);
        CMessageFile().ShowInformation(0, "Error in reading the bits of the bitmap file.  Cannot continue.");
        return nullptr;
    }
    return memory;
}

// A left or top of the application splash: -1 at the edge, 0 centred, else as given.
int splash_place(LONG given, LONG room, LONG extent) {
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
    if (!shown) return FALSE;
    ShowWindow(SW_SHOW);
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
    m_width = rect.Width();
    m_height = rect.Height();
    CenterWindow(app->m_pMainWnd);
    app->m_splash.displayTime = SPLASH_BUILT_IN_TIME;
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
    m_picture = read_dib_file(file);
    if (!m_picture) {
        CMessageFile().ShowInformation(0, SPLASH_READ_ERROR_TEXT);
        return FALSE;
    }
    splash.pictureFile.clear();
    file.Close();
    if (CWnd* version = GetDlgItem(IDC_SPLASH_VERSION)) version->ShowWindow(SW_HIDE);
    const RECT& r = splash.rect;
    const LONG width = r.right - r.left, height = r.bottom - r.top;
    CRect client;
    if (app->m_pMainWnd) app->m_pMainWnd->GetClientRect(&client);
    POINT at{splash_place(r.left, client.Width(), width), splash_place(r.top, client.Height(), height)};
    if (app->m_pMainWnd) app->m_pMainWnd->ClientToScreen(&at);
    MoveWindow(at.x, at.y, width, height);
    splash.displayTime = splash.displaySeconds * 1000;
    return TRUE;
}

void CSplashDlg::OnPaint() {
    CPaintDC dc(this);
    CK5App* app = K5App();
    if (!app) return;
    if (app->m_splash.mode != SPLASH_PICTURE_FILE) {
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* old = memory.SelectObject(&m_builtIn);
        dc.BitBlt(0, 0, m_width, m_height, &memory, 0, 0, SRCCOPY);
        memory.SelectObject(old);
        return;
    }
    if (!m_picture) {
        plain_message_box(SPLASH_NO_PICTURE_TEXT);
        return;
    }
    auto* block = static_cast<const BYTE*>(GlobalLock(m_picture));
    PackedBitmap packed;
    read_packed(block, GlobalSize(m_picture), &packed);
    if (packed.colourCount == 0) {
        GlobalUnlock(m_picture);
        plain_message_box(SPLASH_NO_PALETTE_TEXT);
        return;
    }
    std::vector<BYTE> logical(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(logical.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(packed.colourCount);
    for (int i = 0; i < packed.colourCount; ++i)
        palette->palPalEntry[i] =
            PALETTEENTRY{packed.colours[i].rgbRed, packed.colours[i].rgbGreen, packed.colours[i].rgbBlue, 0};
    CPalette made;
    if (!made.CreatePalette(palette)) {
        GlobalUnlock(m_picture);
        plain_message_box(SPLASH_LOW_MEMORY_TEXT);
        return;
    }
    HPALETTE previous = ::SelectPalette(dc.m_hDC, made, FALSE);
    ::RealizePalette(dc.m_hDC);
    const LONG width = packed.header->biWidth;
    const LONG height = packed.header->biHeight < 0 ? -packed.header->biHeight : packed.header->biHeight;
    ::SetDIBitsToDevice(dc.m_hDC, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                        static_cast<UINT>(height), packed.bits,
                        reinterpret_cast<const BITMAPINFO*>(packed.header), DIB_RGB_COLORS);
    ::SelectPalette(dc.m_hDC, previous, FALSE);
    GlobalUnlock(m_picture);
}
