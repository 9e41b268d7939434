/*
 * Exercises the route from a window message to a member function, and the tie between window
 * handles and objects. The message map tests send messages to windows whose handlers append to one
 * global log, then compare that log and the returned values, so the log has to be cleared before
 * each stretch that is compared. The handle map tests start from raw handles and check which
 * object answers for them, how long a temporary object lives and who ends a window or an object.
 * Each test builds its DialogDesktop first, so the desktop outlives the test's local windows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/framework.h"
#include "platform/framework/framework_state.h"
#include "tests/platform/framework/framework_harness.h"

namespace {

std::vector<std::string> g_log;
// The number is known only at run time, which is why the map takes it through
// ON_REGISTERED_MESSAGE and not as a constant like WM_USER + 5.
const UINT g_registered = RegisterWindowMessage("ostrel framework test");

// Where a handler logs an argument or computes its result from one, a wrongly unpacked wParam or
// lParam shows up in the test.
class MapWnd : public CWnd {
public:
    int OnCreate(LPCREATESTRUCT cs) {
        g_log.push_back(std::string("create ") + cs->lpszName);
        return CWnd::OnCreate(cs);
    }
    void OnSize(UINT type, int cx, int cy) {
        g_log.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
        CWnd::OnSize(type, cx, cy);
    }
    void OnLButtonDown(UINT flags, CPoint p) {
        // The mask drops other key and button flags, so a plain left press logs "down 1" whatever
        // else is held.
        g_log.push_back("down " + std::to_string(flags & MK_LBUTTON) + " " + std::to_string(p.x) + "," +
                        std::to_string(p.y));
    }
    void OnRun() { g_log.push_back("run"); }
    void OnRange(UINT id) { g_log.push_back("range " + std::to_string(id)); }
    void OnGrey() { g_log.push_back("grey ran"); }
    // This answer alone keeps OnGrey from running: the framework asks it before it runs command
    // 150 from a menu.
    void OnUpdateGrey(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnEditChange() { g_log.push_back("edit change"); }
    // What is stored in *result becomes the return value of SendMessage for WM_NOTIFY, hence the 7
    // in the test.
    void OnSelChange(NMHDR* n, LRESULT* result) {
        g_log.push_back("notify " + std::to_string(n->idFrom));
        *result = 7;
    }
    LRESULT OnUser(WPARAM w, LPARAM l) { return static_cast<LRESULT>(w + l); }
    LRESULT OnRegistered(WPARAM w, LPARAM) { return static_cast<LRESULT>(w * 2); }
    // A stock brush belongs to the system, so nobody has to delete what this returns.
    HBRUSH OnCtlColor(CDC*, CWnd*, UINT kind) {
        g_log.push_back("ctlcolor " + std::to_string(kind));
        return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    }
    void OnNcDestroy() {
        g_log.push_back("ncdestroy");
        // The base call comes last because it cuts the object loose from its window and goes on to
        // PostNcDestroy, where a class may delete itself.
        CWnd::OnNcDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

// Notification codes can be negative while the code field of NMHDR is unsigned, so -551 needs the
// cast here and in the test.
BEGIN_MESSAGE_MAP(MapWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_COMMAND(100, OnRun)
ON_COMMAND_RANGE(200, 210, OnRange)
ON_COMMAND(150, OnGrey)
ON_UPDATE_COMMAND_UI(150, OnUpdateGrey)
ON_EN_CHANGE(160, OnEditChange)
ON_NOTIFY(static_cast<UINT>(-551), 170, OnSelChange)
ON_MESSAGE(WM_USER + 5, OnUser)
ON_REGISTERED_MESSAGE(g_registered, OnRegistered)
ON_WM_CTLCOLOR()
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

// A derived class's map comes before its base's.
class DerivedWnd : public MapWnd {
public:
    void OnRunHere() { g_log.push_back("derived run"); }
    DECLARE_MESSAGE_MAP()
};

// Only 100 is mapped again; a lookup that finds nothing here goes on to the map of MapWnd.
BEGIN_MESSAGE_MAP(DerivedWnd, MapWnd)
ON_COMMAND(100, OnRunHere)
END_MESSAGE_MAP()

} // namespace

// Messages meant to reach nobody are checked by their absence: the log is compared as a whole, so
// one extra entry fails the test.
TEST(MessageMap, WindowMessagesCommandsAndNotificationsReachTheirHandlers) {
    DialogDesktop desk;
    g_log.clear();
    MapWnd w;
    ASSERT_TRUE(
        w.CreateEx(0, nullptr, "map", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 200, 120, nullptr, nullptr));
    EXPECT_EQ(CWnd::FromHandlePermanent(w.m_hWnd), &w);
    ASSERT_GE(g_log.size(), 2u);
    EXPECT_EQ(g_log[0], "create map"); // the object has its window before WM_CREATE
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the client size after it depends on the window frame.
    EXPECT_EQ(g_log[1].rfind("size 0 ", 0), 0u);

    g_log.clear();
    desk.click(w.m_hWnd, nullptr, 7, 9);
    // With lParam 0 and a high word of 0 this is a menu command; a control would put its handle in
    // lParam and its code in the high word.
    w.SendMessage(WM_COMMAND, 100);
    w.SendMessage(WM_COMMAND, 205);
    w.SendMessage(WM_COMMAND, 211); // outside the range: nobody
    w.SendMessage(WM_COMMAND, 150); // a menu command its update handler disables does not run
    HWND edit = CreateWindow(WC_EDIT, "", WS_CHILD, 0, 0, 10, 10, w.m_hWnd, HMENU(160), nullptr, nullptr);
    w.SendMessage(WM_COMMAND, 150, reinterpret_cast<LPARAM>(edit)); // a control's notification is not checked
    w.SendMessage(WM_COMMAND, MAKEWPARAM(160, EN_CHANGE), reinterpret_cast<LPARAM>(edit));
    w.SendMessage(WM_COMMAND, MAKEWPARAM(160, EN_UPDATE), reinterpret_cast<LPARAM>(edit)); // unmapped code
    NMHDR n{edit, 170, static_cast<UINT>(-551)};
    EXPECT_EQ(w.SendMessage(WM_NOTIFY, 170, reinterpret_cast<LPARAM>(&n)), 7);
    // Same control and id as before, but a code without an entry, so the default processing
    // answers 0 and nothing is logged.
    NMHDR other{edit, 170, static_cast<UINT>(-552)};
    EXPECT_EQ(w.SendMessage(WM_NOTIFY, 170, reinterpret_cast<LPARAM>(&other)), 0);
    EXPECT_EQ(w.SendMessage(WM_USER + 5, 3, 4), 7);
    EXPECT_EQ(w.SendMessage(g_registered, 21), 42);
    EXPECT_EQ(w.SendMessage(WM_CTLCOLOREDIT, 0, reinterpret_cast<LPARAM>(edit)),
              reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)));
    // "grey ran" stands here once: it comes from the control's message with id 150, not from the
    // menu command sent before it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"down 1 7,9", "run", "range 205", "grey ran", "edit change",
                                               "notify 170", "ctlcolor 1"}));

    // Unhandled messages get the default processing.
    w.SetWindowText("new title");
    CString t;
    w.GetWindowText(t);
    EXPECT_EQ(t, "new title");

    g_log.clear();
    // DestroyWindow clears m_hWnd, so the handle is copied first for the lookup at the end.
    HWND h = w.m_hWnd;
    w.DestroyWindow();
    EXPECT_EQ(g_log, (std::vector<std::string>{"ncdestroy"}));
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST(MessageMap, ADerivedMapComesFirstAndTheBaseStillAnswers) {
    DialogDesktop desk;
    g_log.clear();
    DerivedWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "derived", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr));
    // Drops what the inherited OnCreate and OnSize logged during creation.
    g_log.clear();
    w.SendMessage(WM_COMMAND, 100);
    w.SendMessage(WM_COMMAND, 201);
    EXPECT_EQ(g_log, (std::vector<std::string>{"derived run", "range 201"}));
    AFX_CMDHANDLERINFO info;
    // Given an info structure, OnCmdMsg fills in the target and handler instead of calling it, so
    // the log still has two entries below.
    EXPECT_TRUE(w.OnCmdMsg(100, CN_COMMAND, nullptr, &info)); // asking runs nothing
    EXPECT_EQ(info.pTarget, &w);
    EXPECT_FALSE(w.OnCmdMsg(999, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(g_log.size(), 2u);
    EXPECT_TRUE(w.IsKindOf(RUNTIME_CLASS(CWnd)));
}

namespace {

// An object that lives on the heap and deletes itself when its window goes.
class SelfDeleting : public CWnd {
public:
    explicit SelfDeleting(bool* deleted) : deleted_(deleted) {}
    ~SelfDeleting() override { *deleted_ = true; }
    // This is the framework's last call on the object, so it may delete itself here, provided it
    // came from new.
    void PostNcDestroy() override { delete this; }

private:
    // Points at the test's flag, which must outlive the object because the destructor writes
    // through it.
    bool* deleted_;
};

// Clicks on a subclassed button are seen by the object, and the button still does its own work.
class CountingButton : public CButton {
public:
    int downs = 0;
    void OnLButtonDown(UINT flags, CPoint p) {
        ++downs;
        // Hands the press on to the button's own procedure; without it the button would not send
        // BN_CLICKED to its parent.
        CButton::OnLButtonDown(flags, p);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CountingButton, CButton)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class ClickTarget : public CWnd {
public:
    int clicks = 0;
    void OnClicked() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClickTarget, CWnd)
ON_BN_CLICKED(42, OnClicked)
END_MESSAGE_MAP()

} // namespace

TEST(HandleMaps, PermanentObjectsTemporaryObjectsAndTheirCleanUp) {
    DialogDesktop desk;
    CWinApp app("Test");
    HWND raw = CreateWindow(WC_STATIC, "raw", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    // The counts below cover the whole temporary map, so it has to start empty.
    app.OnIdle(1); // what earlier tests left

    // A handle nobody attached gives one temporary object, the same each time, of the class asked for.
    CWnd* t1 = CWnd::FromHandle(raw);
    EXPECT_EQ(CWnd::FromHandle(raw), t1);
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    // Temporary objects are kept by class as well as by handle, so this is a second object beside
    // t1 and the count becomes 2.
    CEdit* as_edit = AfxWndAs<CEdit>(raw);
    EXPECT_TRUE(as_edit->IsKindOf(RUNTIME_CLASS(CEdit)));
    EXPECT_NE(static_cast<CWnd*>(as_edit), t1);
    EXPECT_EQ(AfxWndAs<CEdit>(raw), as_edit);
    EXPECT_EQ(afx_state().windows.TemporaryCount(), 2u);

    // Idle count 0 keeps them; count 1 deletes them, the window stays.
    app.OnIdle(0);
    EXPECT_EQ(afx_state().windows.TemporaryCount(), 2u);
    // From here on t1 and as_edit point to deleted objects and must not be used. FALSE means that
    // no further idle pass is wanted.
    EXPECT_FALSE(app.OnIdle(1));
    EXPECT_EQ(afx_state().windows.TemporaryCount(), 0u);
    EXPECT_TRUE(IsWindow(raw));

    // While a message is handled, a nested idle pass deletes nothing the handler may hold.
    ClickTarget holder;
    ASSERT_TRUE(holder.CreateEx(0, nullptr, "holder", WS_POPUP, 100, 100, 200, 100, nullptr, nullptr));
    CWnd* held = nullptr;
    size_t during = 0;
    {
        // The scope marks a message as being handled until the block ends. If the idle pass inside
        // deleted temporary objects, reading held->m_hWnd afterwards would touch freed memory.
        AfxMessageScope scope(holder.m_hWnd, WM_USER, 0, 0);
        held = CWnd::FromHandle(raw);
        app.OnIdle(1);
        during = afx_state().windows.TemporaryCount();
        EXPECT_EQ(held->m_hWnd, raw);
    }
    EXPECT_EQ(during, 1u);
    app.OnIdle(1);
    EXPECT_EQ(afx_state().windows.TemporaryCount(), 0u);

    // Attach and Detach.
    CWnd attached;
    EXPECT_TRUE(attached.Attach(raw));
    EXPECT_EQ(CWnd::FromHandle(raw), &attached);
    CWnd other;
    EXPECT_FALSE(other.Attach(raw)); // one object per window
    // Detach gives the window back without destroying it, so the test has to do that itself.
    EXPECT_EQ(attached.Detach(), raw);
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    DestroyWindow(raw);

    // PostNcDestroy of a heap object.
    bool deleted = false;
    auto* self = new SelfDeleting(&deleted);
    ASSERT_TRUE(self->CreateEx(0, nullptr, "self", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The object is gone when this returns, so only the flag on the stack can still be looked at.
    DestroyWindow(self->m_hWnd);
    EXPECT_TRUE(deleted);

    // SubclassDlgItem: a control's messages come through the object's map and still do their own work.
    HWND button = CreateWindow(WC_BUTTON, "Push", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 2, 2, 40, 20,
                               holder.m_hWnd, HMENU(42), nullptr, nullptr);
    // The holder was created without WS_VISIBLE, so its button cannot be seen until now.
    holder.ShowWindow(SW_SHOW);
    CountingButton counting;
    EXPECT_TRUE(counting.SubclassDlgItem(42, &holder));
    EXPECT_EQ(CWnd::FromHandle(button), &counting);
    desk.click(button);
    EXPECT_EQ(counting.downs, 1);
    EXPECT_EQ(holder.clicks, 1);
    // The button gets its own procedure back: the next click passes the object by, so downs stays
    // 1, while the holder still hears of it and reaches 2.
    EXPECT_EQ(counting.UnsubclassWindow(), button);
    desk.click(button);
    EXPECT_EQ(counting.downs, 1);
    EXPECT_EQ(holder.clicks, 2);
}

TEST(HandleMaps, DestroyingTheMainWindowEndsTheLoop) {
    DialogDesktop desk;
    CWinApp app("Test");
    // A plain CWnd does not delete itself with its window, so the test deletes it at the end.
    auto* main = new CWnd;
    ASSERT_TRUE(main->CreateEx(0, nullptr, "main", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    app.m_pMainWnd = main;
    main->DestroyWindow();
    // The framework clears the pointer itself, so the application is not left with one to a window
    // that has gone.
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    MSG m;
    EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), FALSE); // the quit message, status 0
    EXPECT_EQ(m.wParam, 0u);
    delete main;
}
