/*
 * Creates, moves, hides and destroys windows and compares the messages they receive, in order,
 * with a fixed list. Most tests name the messages of interest when making the log, create labelled
 * windows through it, and take the entries after each step; taking empties the log, so each check
 * sees only what happened since the last. The remaining tests use window classes of their own to
 * look at refused creation, client geometry and the data kept with a window.
 */
#include <gtest/gtest.h>

#include "platform/testing/driver.h"
#include "tests/platform/window_log.h"

using V = std::vector<std::string>;

TEST(WindowCreate, VisibleTopLevelWindowGetsCreationMessagesInOrder) {
    TestDesktop desk;
    MessageLog log({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_NCACTIVATE,
                    WM_ACTIVATE, WM_SETFOCUS});
    HWND a = log.create("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200);
    ASSERT_TRUE(IsWindow(a));
    // Creating a visible top-level window also activates and focuses it, all before the create
    // call returns, so no message loop is needed here.
    EXPECT_EQ(log.take(), (V{"A:WM_NCCREATE", "A:WM_NCCALCSIZE", "A:WM_CREATE", "A:WM_SIZE", "A:WM_MOVE",
                             "A:WM_SHOWWINDOW", "A:WM_NCACTIVATE", "A:WM_ACTIVATE", "A:WM_SETFOCUS"}));
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
}

TEST(WindowCreate, ChildWindowNotifiesItsParentAfterShowing) {
    TestDesktop desk;
    MessageLog log({WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_PARENTNOTIFY});
    HWND p = log.create("P", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    // Drops the parent's own creation messages, so the next list starts with the child.
    log.clear();
    log.create("C", WS_CHILD | WS_VISIBLE, 5, 5, 50, 50, p, 7);
    EXPECT_EQ(log.take(),
              (V{"C:WM_CREATE", "C:WM_SIZE", "C:WM_MOVE", "C:WM_SHOWWINDOW", "P:WM_PARENTNOTIFY"}));
}

TEST(WindowCreate, WmMoveReportsTheClientOriginAndWmSizeTheClientSize) {
    TestDesktop desk;
    MessageLog log({});
    struct Seen {
        // No expected value is negative, so -1 shows that the message never arrived.
        POINT move{-1, -1};
        SIZE size{-1, -1};
    };
    std::map<std::string, Seen> seen;
    // Watch every window through a subclass of the logging procedure.
    static std::map<std::string, Seen>* out;
    // A window procedure must be a plain function, and a lambda converts to one only without
    // captures. The map and the base procedure are therefore reached through statics, which have
    // to be set before the first window of the class is created.
    out = &seen;
    static WNDPROC base;
    WNDCLASS wc{};
    // Copies the logging class and changes only its name and procedure, so windows made through
    // the log keep their other class settings.
    GetClassInfo(nullptr, "Logged", &wc);
    base = wc.lpfnWndProc;
    wc.lpszClassName = "Sizes";
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        char name[32];
        if (m == WM_MOVE || m == WM_SIZE) {
            // The title serves as the key. It is already set when the first WM_SIZE and WM_MOVE
            // arrive during creation.
            GetWindowText(h, name, sizeof name);
            if (m == WM_MOVE)
                (*out)[name].move = POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
            else
                (*out)[name].size =
                    SIZE{LOWORD(static_cast<DWORD_PTR>(l)), HIWORD(static_cast<DWORD_PTR>(l))};
        }
        return CallWindowProc(base, h, m, w, l);
    };
    RegisterClass(&wc);
    // Overlapped: 4-pixel sizing frame and a 19-pixel caption; the client origin is in screen coordinates.
    HWND top = log.create("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 300, 200, nullptr, 0, 0, "Sizes");
    // The origin is 100 + 4 = 104 across and 50 + 4 + 19 = 73 down. The client size loses the
    // frame twice and the caption once: 300 - 8 = 292 and 200 - 8 - 19 = 173.
    EXPECT_EQ(seen["top"].move.x, 104);
    EXPECT_EQ(seen["top"].move.y, 73);
    EXPECT_EQ(seen["top"].size.cx, 292);
    EXPECT_EQ(seen["top"].size.cy, 173);
    // A child with a border reports its client origin in the parent's client coordinates.
    log.create("kid", WS_CHILD | WS_BORDER | WS_VISIBLE, 10, 20, 60, 40, top, 1, 0, "Sizes");
    // The one-pixel border moves the origin from (10, 20) to (11, 21) and takes two pixels off the
    // width, 60 - 2 = 58. The parent's place on the screen plays no part.
    EXPECT_EQ(seen["kid"].move.x, 11);
    EXPECT_EQ(seen["kid"].move.y, 21);
    EXPECT_EQ(seen["kid"].size.cx, 58);
    MoveWindow(top, 0, 0, 400, 300, TRUE);
    EXPECT_EQ(seen["top"].move.x, 4);
    EXPECT_EQ(seen["top"].move.y, 23);
    EXPECT_EQ(seen["top"].size.cx, 392);
}

TEST(WindowDestroy, DestroyGoesDownTheTreeAndNcDestroyComesBackUp) {
    TestDesktop desk;
    MessageLog log({WM_DESTROY, WM_NCDESTROY});
    HWND p = log.create("P", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND c1 = log.create("C1", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, p, 1);
    log.create("G", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, c1, 3);
    log.create("C2", WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, p, 2);
    ASSERT_TRUE(DestroyWindow(p));
    // The whole tree hears WM_DESTROY, parents first, before any window gets WM_NCDESTROY, which
    // arrives children first. A handler of WM_DESTROY can thus still reach its children, while in
    // WM_NCDESTROY they are already gone.
    EXPECT_EQ(log.take(), (V{"P:WM_DESTROY", "C1:WM_DESTROY", "G:WM_DESTROY", "C2:WM_DESTROY",
                             "G:WM_NCDESTROY", "C1:WM_NCDESTROY", "C2:WM_NCDESTROY", "P:WM_NCDESTROY"}));
    EXPECT_FALSE(IsWindow(p));
    EXPECT_FALSE(IsWindow(c1));
}

TEST(WindowDestroy, OwnedWindowsGoBeforeTheirOwner) {
    TestDesktop desk;
    MessageLog log({WM_DESTROY, WM_NCDESTROY});
    HWND owner = log.create("O", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    // For a popup the parent argument names the owner, and GetParent returns that owner too.
    HWND owned = log.create("W", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 100, 80, owner);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    EXPECT_EQ(GetParent(owned), owner);
    DestroyWindow(owner);
    // Unlike a child, an owned window is finished completely, WM_NCDESTROY included, before its
    // owner hears WM_DESTROY.
    EXPECT_EQ(log.take(), (V{"W:WM_DESTROY", "W:WM_NCDESTROY", "O:WM_DESTROY", "O:WM_NCDESTROY"}));
}

TEST(WindowDestroy, StaleHandlesAreDetectedEvenWhenTheSlotIsReused) {
    TestDesktop desk;
    MessageLog log({});
    HWND old = log.create("old", WS_POPUP, 0, 0, 10, 10);
    DestroyWindow(old);
    HWND fresh = log.create("new", WS_POPUP, 0, 0, 10, 10);
    EXPECT_NE(old, fresh);
    EXPECT_FALSE(IsWindow(old));
    // Zero is also a legitimate answer from SendMessage, so only the last error tells a dead
    // handle apart. It is cleared first to be sure the code comes from this call.
    SetLastError(0);
    EXPECT_EQ(SendMessage(old, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(PostMessage(old, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(old));
    char buf[8];
    EXPECT_EQ(GetWindowText(old, buf, sizeof buf), 0);
    EXPECT_TRUE(IsWindow(fresh));
}

namespace {

// The message that refusing_proc turns down; each case sets it before creating its window.
UINT g_refuse;
std::vector<UINT> g_seen;

LRESULT refusing_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Recorded before the refusal below, so the refused message itself appears in the list.
    if (m == WM_NCCREATE || m == WM_CREATE || m == WM_DESTROY || m == WM_NCDESTROY) g_seen.push_back(m);
    // The two messages refuse differently: WM_NCCREATE with FALSE, WM_CREATE with -1. Zero from
    // WM_CREATE would let the creation go on.
    if (m == g_refuse) return m == WM_NCCREATE ? FALSE : -1;
    return DefWindowProc(h, m, w, l);
}

} // namespace

TEST(WindowCreate, RefusalsInCreationMessagesFailTheCreation) {
    TestDesktop desk;
    WNDCLASS wc{};
    wc.lpszClassName = "Refuses";
    wc.lpfnWndProc = refusing_proc;
    RegisterClass(&wc);
    struct Case {
        UINT refuse;
        std::vector<UINT> seen;
    };
    // A window refused at WM_NCCREATE gets only WM_NCDESTROY, as it never reached WM_CREATE. One
    // refused at WM_CREATE gets both destruction messages. Cleanup in WM_NCDESTROY thus runs in
    // either case.
    const Case cases[] = {
        {WM_NCCREATE, {WM_NCCREATE, WM_NCDESTROY}},
        {WM_CREATE, {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
    };
    for (const Case& c : cases) {
        g_refuse = c.refuse;
        g_seen.clear();
        EXPECT_EQ(CreateWindow("Refuses", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
                  nullptr);
        EXPECT_EQ(g_seen, c.seen) << message_name(c.refuse);
    }
    EXPECT_EQ(CreateWindow("NoSuchClass", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    // A child window needs a parent.
    EXPECT_EQ(CreateWindow("Refuses", "x", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // Nothing of the failed windows is left on the desktop.
    EXPECT_EQ(ui_window_tree(), "");
}

TEST(WindowDestroy, WindowMayDestroyItselfFromInsideItsOwnHandler) {
    TestDesktop desk;
    MessageLog log({WM_DESTROY, WM_NCDESTROY});
    HWND p = log.create("P", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND c = log.create("C", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, p, 1);
    // The handler destroys its own window by way of the parent and is still running when the call
    // returns. From then on h is a dead handle, and the dispatching code has to cope with that
    // too.
    log.on(c, WM_LBUTTONDOWN, [](HWND h, WPARAM, LPARAM) -> LRESULT {
        DestroyWindow(GetParent(h));
        return 0;
    });
    ui_click(c);
    EXPECT_FALSE(IsWindow(p));
    EXPECT_EQ(log.take(), (V{"P:WM_DESTROY", "C:WM_DESTROY", "C:WM_NCDESTROY", "P:WM_NCDESTROY"}));
}

TEST(WindowPosition, ShowHideAndMoveSendTheirMessagesInOrder) {
    TestDesktop desk;
    MessageLog log({WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE, WM_ERASEBKGND,
                    WM_PAINT});
    HWND p = log.create("P", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    HWND c = log.create("C", WS_CHILD, 10, 10, 50, 50, p, 1);
    // Lets the parent's first paint happen, then discards it together with the creation messages.
    // The child is still hidden at this point.
    ui_pump();
    log.clear();
    ShowWindow(c, SW_SHOW);
    // Showing only marks the child for painting. The paint comes with the next pump, and the
    // background is erased from inside WM_PAINT, hence that order.
    EXPECT_EQ(log.take(), (V{"C:WM_SHOWWINDOW", "C:WM_WINDOWPOSCHANGING", "C:WM_WINDOWPOSCHANGED"}));
    ui_pump();
    EXPECT_EQ(log.take(), (V{"C:WM_PAINT", "C:WM_ERASEBKGND"}));
    MoveWindow(c, 20, 30, 60, 70, TRUE);
    EXPECT_EQ(log.take(), (V{"C:WM_WINDOWPOSCHANGING", "C:WM_WINDOWPOSCHANGED", "C:WM_MOVE", "C:WM_SIZE"}));
    // A move alone reports no new size, a size alone no new place.
    SetWindowPos(c, nullptr, 25, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(log.take(), (V{"C:WM_WINDOWPOSCHANGING", "C:WM_WINDOWPOSCHANGED", "C:WM_MOVE"}));
    // The zeros for the position are ignored because of SWP_NOMOVE, just as the zero size was in
    // the call before.
    SetWindowPos(c, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(log.take(), (V{"C:WM_WINDOWPOSCHANGING", "C:WM_WINDOWPOSCHANGED", "C:WM_SIZE"}));
    // Flushes the paint left over from resizing, which would otherwise mix with the messages of
    // hiding.
    ui_pump();
    log.clear();
    ShowWindow(c, SW_HIDE);
    EXPECT_EQ(log.take(), (V{"C:WM_SHOWWINDOW", "C:WM_WINDOWPOSCHANGING", "C:WM_WINDOWPOSCHANGED"}));
    EXPECT_FALSE(IsWindowVisible(c));
    // The parent repaints where the child was.
    ui_pump();
    EXPECT_EQ(log.take(), (V{"P:WM_PAINT", "P:WM_ERASEBKGND"}));
    // Hiding a hidden window sends nothing.
    EXPECT_FALSE(ShowWindow(c, SW_HIDE));
    EXPECT_TRUE(log.take().empty());
    // With drawing turned off a window is neither shown nor painted; turned on again it is.
    SendMessage(p, WM_SETREDRAW, FALSE, 0);
    EXPECT_FALSE(IsWindowVisible(p));
    InvalidateRect(p, nullptr, TRUE);
    ui_pump();
    EXPECT_TRUE(log.take().empty());
    SendMessage(p, WM_SETREDRAW, TRUE, 0);
    EXPECT_TRUE(IsWindowVisible(p));
    // Invalidated afresh, so the expected paint does not depend on what became of the request made
    // while drawing was off.
    InvalidateRect(p, nullptr, TRUE);
    ui_pump();
    EXPECT_EQ(log.take(), (V{"P:WM_PAINT", "P:WM_ERASEBKGND"}));
}

TEST(WindowData, TextLongsExtraBytesAndPropertiesAreKeptPerWindow) {
    TestDesktop desk;
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    // Offsets 0 to 15 are valid. The 8-byte value at 8 fills the block to its end, and the 4-byte
    // value at 0 does not touch it.
    wc.cbWndExtra = 16;
    wc.lpszClassName = "Extra";
    RegisterClass(&wc);
    HWND h = CreateWindow("Extra", "first", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    char buf[16];
    EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "first");
    SetWindowText(h, "a longer title");
    EXPECT_EQ(GetWindowTextLength(h), 14);
    EXPECT_EQ(GetWindowText(h, buf, 5), 4); // cut to fit, with its NUL
    EXPECT_STREQ(buf, "a lo");
    // The value needs more than 32 bits, so a store that kept only a long would fail the
    // comparison.
    SetWindowLongPtr(h, 8, 0x1234567890LL);
    EXPECT_EQ(GetWindowLongPtr(h, 8), 0x1234567890LL);
    // The call returns the previous value, and extra bytes start out as zero.
    EXPECT_EQ(SetWindowLong(h, 0, 77), 0);
    EXPECT_EQ(GetWindowLong(h, 0), 77);
    SetLastError(0);
    // Offset 12 lies inside the block, but 8 bytes from there would end at 20, beyond 16. As zero
    // could also be a stored value, the last error is cleared before and checked after.
    EXPECT_EQ(GetWindowLongPtr(h, 12), 0); // past the extra bytes
    EXPECT_NE(GetLastError(), 0u);
    SetWindowLongPtr(h, GWLP_USERDATA, 99);
    EXPECT_EQ(GetWindowLongPtr(h, GWLP_USERDATA), 99);
    // Subclassing: the old procedure comes back and stays callable.
    WNDPROC old = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
        h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND hw, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            return m == WM_USER ? 5 : DefWindowProc(hw, m, w, l);
        })));
    EXPECT_EQ(old, &DefWindowProc);
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 5);
    SetProp(h, "Owner", reinterpret_cast<HANDLE>(42));
    // Property names ignore case, so all three spellings find the same entry, and removing it
    // hands back the stored value.
    EXPECT_EQ(GetProp(h, "owner"), reinterpret_cast<HANDLE>(42));
    EXPECT_EQ(RemoveProp(h, "OWNER"), reinterpret_cast<HANDLE>(42));
    EXPECT_EQ(GetProp(h, "Owner"), nullptr);
    char cls[16];
    GetClassName(h, cls, sizeof cls);
    EXPECT_STREQ(cls, "Extra");
    EXPECT_FALSE(UnregisterClass("Extra", nullptr)); // a window of it still exists
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClass("Extra", nullptr));
}
