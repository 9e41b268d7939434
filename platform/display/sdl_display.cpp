// The SDL2 display.
#include "platform/display/sdl_display.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/base/codepage.h"
#include "platform/display/compose.h"
#include "platform/display/sdl_keys.h"
#include "platform/display/sdl_library.h"
#include "platform/gdi/screen.h"
#include "platform/window/input.h"
#include "platform/window/window.h"

namespace {

// SDL's functions; reached only once start() has found the library loaded.
const SdlLibrary& sdl() {
    return *sdl_library();
}

class SdlDisplay : public DisplayPort {
public:
    ~SdlDisplay() override;
    bool start(int width, int height);
    const char* name() const override { return "sdl"; }
    void poll() override;
    bool wait(DWORD ms) override;
    void present() override;
    bool clipboard_text(std::string* utf8) override;
    void set_clipboard_text(const std::string& utf8) override;
    void set_cursor(HCURSOR cursor) override;

private:
    void handle(const SDL_Event& e);
    void mark(const RECT& r);

    SDL_Window* window_ = nullptr;
    RECT dirty_{0, 0, 0, 0};
    RECT caret_shown_{0, 0, 0, 0};
    bool caret_was_on_ = false;
    bool dropText_ = false; // the text input of the key just pressed is not delivered
    std::map<int, SDL_Cursor*> cursors_;
    std::chrono::steady_clock::time_point last_poll_{};
};

SdlDisplay::~SdlDisplay() {
    screen_set_dirty_handler(nullptr);
    if (!sdl_library()) return;
    for (auto& [id, c] : cursors_)
        sdl().SDL_FreeCursor(c);
    if (window_) sdl().SDL_DestroyWindow(window_);
    sdl().SDL_StopTextInput();
    sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last SDL user shuts SDL (and the system bus connection it opened) down.
    if (sdl().SDL_WasInit(0) == 0) sdl().SDL_Quit();
}

bool SdlDisplay::start(int width, int height) {
    if (!sdl_library()) return false;
    // The desktop image goes to the window's own framebuffer; no GPU renderer is set up behind it.
    sdl().SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "display: SDL video: %s\n", sdl().SDL_GetError());
        return false;
    }
    // Without a graphical session SDL falls back on drivers that show nothing (offscreen, dummy); those are
    // used only when SDL_VIDEODRIVER asks for them by name.
    const char* driver = sdl().SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool visible = driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
    if (!visible && !(asked && *asked)) {
        std::fprintf(stderr,
                     "display: no X11 or Wayland display to show the desktop on (SDL offers \"%s\")\n",
                     driver ? driver : "");
        sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    window_ = sdl().SDL_CreateWindow("K5", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_RESIZABLE);
    if (!window_) {
        std::fprintf(stderr, "display: SDL window: %s\n", sdl().SDL_GetError());
        sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    sdl().SDL_StartTextInput();
    screen_set_dirty_handler([this](const RECT& r) { mark(r); });
    dirty_ = RECT{0, 0, width, height};
    return true;
}

void SdlDisplay::mark(const RECT& r) {
    UnionRect(&dirty_, &dirty_, &r);
}

void SdlDisplay::present() {
    RECT caret{};
    bool on = desktop_caret(&caret);
    if (on != caret_was_on_ || !EqualRect(&caret, &caret_shown_)) {
        mark(caret_shown_);
        if (on) mark(caret);
    }
    if (IsRectEmpty(&dirty_)) return;
    SDL_Surface* surf = sdl().SDL_GetWindowSurface(window_);
    if (!surf) return;
    RECT area = dirty_;
    RECT all{0, 0, std::min(surf->w, screen_width()), std::min(surf->h, screen_height())};
    dirty_ = RECT{0, 0, 0, 0};
    if (!IntersectRect(&area, &area, &all)) return;
    cairo_surface_t* img = compose_desktop(area);
    cairo_surface_flush(img);
    sdl().SDL_LockSurface(surf);
    int w = area.right - area.left, h = area.bottom - area.top;
    unsigned char* dst = static_cast<unsigned char*>(surf->pixels) + area.top * surf->pitch +
                         area.left * surf->format->BytesPerPixel;
    sdl().SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, cairo_image_surface_get_data(img),
                            cairo_image_surface_get_stride(img), surf->format->format, dst, surf->pitch);
    sdl().SDL_UnlockSurface(surf);
    cairo_surface_destroy(img);
    SDL_Rect r{static_cast<int>(area.left), static_cast<int>(area.top), w, h};
    sdl().SDL_UpdateWindowSurfaceRects(window_, &r, 1);
    caret_was_on_ = on;
    caret_shown_ = on ? caret : RECT{0, 0, 0, 0};
}

void SdlDisplay::poll() {
    // Asking SDL for events costs a system call; a busy program asks at most every few milliseconds.
    auto now = std::chrono::steady_clock::now();
    if (now - last_poll_ < std::chrono::milliseconds(5)) return;
    last_poll_ = now;
    SDL_Event e;
    while (sdl().SDL_PollEvent(&e))
        handle(e);
}

bool SdlDisplay::wait(DWORD ms) {
    present();
    // Wake for the caret's next blink as well.
    DWORD limit = std::min<DWORD>(ms, GetCaretBlinkTime());
    SDL_Event e;
    if (sdl().SDL_WaitEventTimeout(&e, static_cast<int>(limit))) {
        handle(e);
        while (sdl().SDL_PollEvent(&e))
            handle(e);
    }
    return true;
}

void SdlDisplay::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        input_mouse_move(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        MouseButton b = e.button.button == SDL_BUTTON_RIGHT    ? MouseButton::Right
                        : e.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                               : MouseButton::Left;
        input_mouse_button(b, e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y);
        break;
    }
    case SDL_MOUSEWHEEL: {
        POINT p;
        GetCursorPos(&p);
        input_mouse_wheel(e.wheel.y * WHEEL_DELTA, p.x, p.y);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        UINT vk, scan;
        bool ext;
        bool num_lock = (GetKeyState(VK_NUMLOCK) & 1) != 0;
        // The modifiers as they were when this key went (the state SDL keeps has moved on to the last event
        // it read).
        const Uint16 mod = e.key.keysym.mod;
        const bool ctrl = (mod & KMOD_CTRL) != 0;
        if (!sdl_key_to_vk(e.key.keysym.scancode, num_lock, ctrl, &vk, &scan, &ext)) break;
        bool down = e.type == SDL_KEYDOWN;
        // The Break key comes up as it went down, whether Ctrl is still held or not.
        if (vk == VK_PAUSE && !down && GetKeyState(VK_CANCEL) < 0) {
            vk = VK_CANCEL;
            scan = vk_scan_code(vk, &ext);
        }
        // Keys that type a character (alone, with Shift or with AltGr) get it from SDL's text input, which
        // follows and knows the system's keyboard layout.
        bool typing = down && !(mod & (KMOD_CTRL | KMOD_LALT)) && vk_types_text(vk);
        // A letter typed with Alt (or Ctrl) is the system key alone: the character SDL also reports for it
        // would be taken a second time, by a menu opened by the key, as the mnemonic of one of its items.
        if (down) dropText_ = !typing && vk_types_text(vk);
        if (typing)
            input_key_text_follows(vk, scan, ext);
        else
            input_key(vk, scan, ext, down);
        break;
    }
    case SDL_TEXTINPUT: {
        if (dropText_) {
            dropText_ = false;
            break;
        }
        std::string ansi = utf8_to_ansi(e.text.text);
        for (char c : ansi)
            input_char(static_cast<BYTE>(c));
        break;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            desktop_resize(e.window.data1, e.window.data2);
            dirty_ = RECT{0, 0, e.window.data1, e.window.data2};
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            dirty_ = RECT{0, 0, screen_width(), screen_height()};
        }
        break;
    case SDL_QUIT: {
        // Closing the display window asks the program's main window to close.
        HWND top = GetActiveWindow();
        if (top) top = GetAncestor(top, GA_ROOTOWNER);
        if (!top) top = GetTopWindow(nullptr);
        if (top)
            PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        else
            PostQuitMessage(0);
        break;
    }
    default:
        break;
    }
}

bool SdlDisplay::clipboard_text(std::string* utf8) {
    if (!sdl().SDL_HasClipboardText()) return false;
    char* t = sdl().SDL_GetClipboardText();
    if (!t) return false;
    *utf8 = t;
    sdl().SDL_free(t);
    return true;
}

void SdlDisplay::set_clipboard_text(const std::string& utf8) {
    sdl().SDL_SetClipboardText(utf8.c_str());
}

void SdlDisplay::set_cursor(HCURSOR cursor) {
    if (!cursor) {
        sdl().SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    sdl().SDL_ShowCursor(SDL_ENABLE);
    // The layer's own pictures of the stock cursors, made into colour cursors once each.
    int id = cursor_id(cursor);
    SDL_Cursor*& c = cursors_[id];
    if (!c) {
        std::vector<uint32_t> argb;
        POINT hot{0, 0};
        if (!cursor_image(cursor, &argb, &hot)) return;
        SDL_Surface* s = sdl().SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), 32, 32, 32, 32 * 4,
                                                                  SDL_PIXELFORMAT_ARGB8888);
        if (!s) return;
        c = sdl().SDL_CreateColorCursor(s, hot.x, hot.y);
        sdl().SDL_FreeSurface(s);
    }
    if (c) sdl().SDL_SetCursor(c);
}

} // namespace

std::unique_ptr<DisplayPort> sdl_display_create(int width, int height) {
    auto d = std::make_unique<SdlDisplay>();
    if (!d->start(width, height)) return nullptr;
    return d;
}
