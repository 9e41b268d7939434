// The gallery's pictures page: the same small picture in each format the picture loader reads, drawn four
// times its size with its size in HIMETRIC beneath; a rectangle the user moves and resizes with the tracker;
// and the preview of a page printed in tenths of a millimetre to the "PDF file" printer (the document is
// abandoned, so no file is left behind).
#include "picture_page.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/file_rewrite.h"
#include "platform/base/global_memory.h"
#include "platform/display/display.h"
#include "platform/gdi/ole_picture.h"
#include "platform/gdi/printing.h"
#include "platform/window/rect_tracker.h"
#include "platform/window/window.h"

namespace {

// Loads five small pictures and prints a sample page to a bitmap before its window exists, then
// draws both whenever the window paints. What painting and mouse handling share sits in one
// global, g_page, because the window procedure receives no pointer of its own. Dragging changes
// the tracker's rectangle there and invalidates the area, so the next paint shows the result. A
// picture or preview that could not be made stays null and is painted as a short text instead. The
// global owns the pictures and the preview until the run ends.
constexpr int kFormats = 5;
// Parallel to kNames: the same index names the file and its caption. The last entry is also the
// one placed on the printed page.
constexpr const char* kFiles[kFormats] = {"picture.bmp", "picture.jpg", "picture.gif", "picture.ico",
                                          "picture.png"};
constexpr const char* kNames[kFormats] = {"BMP", "JPEG", "GIF", "Icon", "PNG"};
constexpr int kCellWidth = 140, kPicturesTop = 36, kScale = 4;
constexpr RECT kTrackerArea{16, 200, 430, 450};
constexpr int kPreviewLeft = 470, kPreviewTop = 200, kPreviewWidth = 180;

struct PicturePage {
    HWND window = nullptr;
    IPicture* pictures[kFormats] = {};
    TrackerShape tracker{{120, 270, 260, 350}, TRACKER_SOLID_LINE | TRACKER_RESIZE_INSIDE, 5};
    HBITMAP preview = nullptr;
};

PicturePage g_page;

// Returns a reference the caller must release, or null when the file is unreadable, empty or not a
// picture the loader accepts.
IPicture* load_picture(const std::string& path) {
    std::string bytes;
    if (read_whole_file(path, &bytes) != 0 || bytes.empty()) return nullptr;
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!mem) return nullptr;
    std::memcpy(GlobalLock(mem), bytes.data(), bytes.size());
    GlobalUnlock(mem);
    IStream* stream = nullptr;
    // TRUE hands the memory block to the stream, which frees it on its last release. Only when no
    // stream was made does the block have to be freed here.
    if (CreateStreamOnHGlobal(mem, TRUE, &stream) != S_OK) {
        GlobalFree(mem);
        return nullptr;
    }
    void* picture = nullptr;
    // The result code is not looked at: picture starts as null, and a null return is what tells
    // the caller that loading failed.
    OleLoadPicture(stream, 0, FALSE, IID_IPicture, &picture);
    stream->Release();
    return static_cast<IPicture*>(picture);
}

void label(HDC dc, int x, int y, const std::string& text) {
    TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

// Pixels of a HIMETRIC length on the 96-dot screen.
int pixels_of(LONG himetric) {
    // An inch is 2540 HIMETRIC units or 96 pixels, and adding 1270, half the divisor, rounds to
    // the nearest pixel: 423 gives (40608 + 1270) / 2540 = 16.
    return static_cast<int>((himetric * 96 + 1270) / 2540);
}

// Prints one page in tenths of a millimetre and keeps its preview.
HBITMAP print_preview(IPicture* picture) {
    DEVMODE in{}, mode{};
    in.dmSize = sizeof in;
    // dmFields names the members of the input that count; the printer's own settings fill the rest
    // of mode.
    in.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    in.dmPaperSize = DMPAPER_A4;
    in.dmOrientation = DMORIENT_PORTRAIT;
    if (DocumentProperties(nullptr, nullptr, const_cast<LPSTR>("PDF file"), &mode, &in,
                           DM_IN_BUFFER | DM_OUT_BUFFER) != IDOK_PROPERTIES)
        return nullptr;
    HDC dc = CreateDC(nullptr, "PDF file", nullptr, &mode);
    if (!dc) return nullptr;
    const char* tmp = std::getenv("TMPDIR");
    std::string out = std::string(tmp && *tmp ? tmp : "/tmp") + "/platform-gallery-preview.pdf";
    DOCINFO doc{sizeof(DOCINFO), "Gallery page", out.c_str(), nullptr, 0};
    HBITMAP preview = nullptr;
    if (StartDoc(dc, &doc) > 0 && StartPage(dc) > 0) {
        // One unit is now 0.1 mm and y grows upward from the top of the page, so everything on the
        // page has a negative y: (200, -200) lies 20 mm in and 20 mm down.
        SetMapMode(dc, MM_LOMETRIC);
        SetBkMode(dc, TRANSPARENT);
        // A negative height asks for the character height without internal leading: 100 units are
        // 10 mm, and the 43 of the body font are 4.3 mm, about 12 points.
        HFONT title = CreateFont(-100, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HFONT body =
            CreateFont(-43, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman");
        HGDIOBJ old_font = SelectObject(dc, title);
        label(dc, 200, -200, "Printed page");
        SelectObject(dc, body);
        // Runs from 40 mm to 90 mm down the page, so with y upward the bottom is the smaller
        // number.
        RECT block{200, -400, 1800, -900};
        DrawText(
            dc,
            "Drawn in tenths of a millimetre with the y axis upward: a frame, a filled ellipse, a picture "
            "stretched to 80 by 40 millimetres and this block of wrapped words.",
            -1, &block, DT_WORDBREAK | DT_NOPREFIX);
        HBRUSH blue = CreateSolidBrush(RGB(40, 90, 200));
        HGDIOBJ old_brush = SelectObject(dc, blue);
        Ellipse(dc, 1100, -1000, 1800, -1500);
        // Rectangle fills its inside with the current brush; without the hollow one the frame
        // would paint over the text and the ellipse.
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        HPEN frame = CreatePen(PS_SOLID, 5, RGB(0, 0, 0)); // half a millimetre
        HGDIOBJ old_pen = SelectObject(dc, frame);
        Rectangle(dc, 100, -100, 2000, -2800);
        SelectObject(dc, old_pen);
        DeleteObject(frame);
        if (picture) {
            OLE_XSIZE_HIMETRIC w = 0;
            OLE_YSIZE_HIMETRIC h = 0;
            picture->get_Width(&w);
            picture->get_Height(&h);
            // The target height is negative because y grows upward here. The source starts at h
            // and runs by -h because a picture's own HIMETRIC coordinates also count up from its
            // bottom edge.
            picture->Render(dc, 200, -1000, 800, -400, 0, h, w, -h, nullptr);
        }
        // The fonts and the brush must be out of the device context before they are deleted.
        SelectObject(dc, old_brush);
        SelectObject(dc, old_font);
        DeleteObject(blue);
        DeleteObject(title);
        DeleteObject(body);
        // The preview is taken once the page has ended and before the document is aborted below.
        // The caller owns the bitmap.
        if (EndPage(dc) > 0) preview = printer_page_bitmap(dc, kPreviewWidth);
    }
    AbortDoc(dc);
    DeleteDC(dc);
    return preview;
}

void paint_pictures(HDC dc) {
    label(dc, 16, 12, "Pictures, each drawn four times its size (sizes in HIMETRIC)");
    for (int i = 0; i < kFormats; ++i) {
        int x = 16 + i * kCellWidth;
        std::string text = kNames[i];
        IPicture* p = g_page.pictures[i];
        if (p) {
            OLE_XSIZE_HIMETRIC w = 0;
            OLE_YSIZE_HIMETRIC h = 0;
            p->get_Width(&w);
            p->get_Height(&h);
            // Rounding to whole pixels comes before scaling, so each source pixel becomes an even
            // 4 by 4 block: a width of 423 gives 16, then 64.
            int cx = pixels_of(w) * kScale, cy = pixels_of(h) * kScale;
            p->Render(dc, x, kPicturesTop, cx, cy, 0, h, w, -h, nullptr);
            text += ": " + std::to_string(w) + " x " + std::to_string(h);
        } else {
            text += ": not loaded";
        }
        // The caption has a fixed y of 36 + 64 + 8 = 108, which leaves room for a picture 16
        // pixels high at four times its size.
        label(dc, x, kPicturesTop + 16 * kScale + 8, text);
    }
}

void paint_tracker(HDC dc) {
    label(dc, kTrackerArea.left, kTrackerArea.top - 22, "Tracker: drag the box or its handles");
    // Painted from back to front: the white area, the box, then the tracker's outline and handles,
    // which the fills would otherwise cover.
    FillRect(dc, &kTrackerArea, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HBRUSH fill = CreateSolidBrush(RGB(250, 220, 120));
    FillRect(dc, &g_page.tracker.rect, fill);
    DeleteObject(fill);
    tracker_draw(g_page.tracker, dc);
}

void paint_preview(HDC dc) {
    label(dc, kPreviewLeft, kPreviewTop - 22, "Preview of a printed page");
    if (!g_page.preview) {
        label(dc, kPreviewLeft, kPreviewTop, "(not printed)");
        return;
    }
    BITMAP info;
    GetObject(g_page.preview, sizeof info, &info);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, g_page.preview);
    BitBlt(dc, kPreviewLeft, kPreviewTop, info.bmWidth, info.bmHeight, mem, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected, and this one is deleted later by
    // release_all.
    SelectObject(mem, old);
    DeleteDC(mem);
    // Keeps the border drawn next from filling over the preview just copied.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Rectangle leaves out its right and bottom edges, so the + 1 puts the border just outside the
    // bitmap: for one 180 pixels wide, the lines fall at x 469 and 650 around columns 470 to 649.
    Rectangle(dc, kPreviewLeft - 1, kPreviewTop - 1, kPreviewLeft + info.bmWidth + 1,
              kPreviewTop + info.bmHeight + 1);
}

LRESULT page_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        paint_pictures(dc);
        paint_tracker(dc);
        paint_preview(dc);
        SelectObject(dc, old);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        RECT& r = g_page.tracker.rect;
        // A copy, since r refers to the very rectangle the tracker changes.
        const RECT before = r;
        if (tracker_track(&g_page.tracker, h, p, FALSE, nullptr)) {
            // The box stays inside its area.
            RECT inside;
            // The box is clipped, not pushed back: dragged to 400..540 across, it keeps only
            // 400..430. Dragged wholly outside, it has no intersection and returns to where it
            // was.
            r = IntersectRect(&inside, &r, &kTrackerArea) ? inside : before;
            RECT dirty = kTrackerArea;
            InflateRect(&dirty, 8, 8);
            InvalidateRect(h, &dirty, TRUE);
        }
        return 0;
    }
    case WM_SETCURSOR:
        // Only the client window's own cursor is handled; whatever the tracker declines goes on to
        // DefWindowProc, which sets the class's arrow.
        if (reinterpret_cast<HWND>(wp) == h && tracker_set_cursor(g_page.tracker, h, LOWORD(lp))) return TRUE;
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// Clears each pointer after releasing it, so a second call does nothing.
void release_all() {
    for (IPicture*& p : g_page.pictures)
        if (p) {
            p->Release();
            p = nullptr;
        }
    if (g_page.preview) DeleteObject(g_page.preview);
    g_page.preview = nullptr;
}

} // namespace

int run_picture_page(const char* folder, const char* screenshot) {
    // Loading and printing come before the window is created, since it is visible at once and its
    // first paint reads g_page.
    for (int i = 0; i < kFormats; ++i)
        g_page.pictures[i] = load_picture(std::string(folder) + "/" + kFiles[i]);
    g_page.preview = print_preview(g_page.pictures[kFormats - 1]);
    WNDCLASS wc{};
    wc.lpfnWndProc = page_proc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "GalleryPictures";
    RegisterClass(&wc);
    g_page.window =
        CreateWindow("GalleryPictures", "Pictures, tracker and printing", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                     40, 20, 720, 520, nullptr, nullptr, nullptr, nullptr);
    if (!g_page.window) {
        std::fprintf(stderr, "platform-gallery: the pictures window could not be created\n");
        release_all();
        return 1;
    }
    int status = 0;
    MSG m;
    if (screenshot) {
        // Emptying the queue lets the pending paint happen before the picture of the display is
        // taken.
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        if (!display_screenshot(screenshot, nullptr)) {
            std::fprintf(stderr, "platform-gallery: cannot write %s\n", screenshot);
            status = 1;
        }
        DestroyWindow(g_page.window);
    } else {
        while (GetMessage(&m, nullptr, 0, 0) > 0) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    release_all();
    return status;
}
