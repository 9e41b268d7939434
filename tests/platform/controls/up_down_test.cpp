#include "platform/controls/up_down.h"

#include "tests/platform/control_host.h"

namespace {

RECT rect_in_host(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST(UpDown, TheBuddySharesItsPlaceAtTheEdgeTheStyleNames) {
    DialogDesktop desk;
    ControlHost host;
    struct Case {
        const char* name;
        DWORD style;
        RECT buddy;
        RECT arrows;
    };
    const Case cases[] = {
        {"right", UDS_ALIGNRIGHT, {20, 30, 104, 52}, {104, 30, 120, 52}},
        {"left", UDS_ALIGNLEFT, {36, 30, 120, 52}, {20, 30, 36, 52}},
        {"neither", 0, {20, 30, 120, 52}, {300, 200, 316, 230}},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The auto buddy is the window made just before the control.
        HWND edit = host.add(WC_EDIT, ++id, "", WS_BORDER, 20, 30, 100, 22);
        HWND arrows = host.add(UPDOWN_CLASS, ++id, "", c.style | UDS_AUTOBUDDY, 300, 200, 16, 30);
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(arrows, UDM_GETBUDDY, 0, 0)), edit);
        EXPECT_TRUE(same(rect_in_host(edit), c.buddy));
        EXPECT_TRUE(same(rect_in_host(arrows), c.arrows));
        DestroyWindow(arrows);
        DestroyWindow(edit);
    }
    // A buddy set later is placed the same way.
    HWND edit = host.add(WC_EDIT, 30, "", WS_BORDER, 20, 30, 100, 22);
    HWND arrows = host.add(UPDOWN_CLASS, 31, "", UDS_ALIGNRIGHT, 300, 200, 16, 30);
    EXPECT_EQ(SendMessage(arrows, UDM_GETBUDDY, 0, 0), 0);
    SendMessage(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    EXPECT_TRUE(same(rect_in_host(arrows), RECT{104, 30, 120, 52}));
}

TEST(UpDown, ANumberBuddyShowsThePositionAndItsArrowKeysStepIt) {
    DialogDesktop desk;
    ControlHost host;
    HWND edit = host.add(WC_EDIT, 21, "", WS_BORDER, 20, 30, 100, 22);
    HWND grouped = host.add(UPDOWN_CLASS, 2, "",
                            UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS, 0, 0, 16, 22);
    SendMessage(grouped, UDM_SETRANGE32, static_cast<WPARAM>(-5000), 5000);
    struct Case {
        const char* name;
        int pos;
        const char* text;
    };
    const Case shown[] = {{"small", 7, "7"}, {"grouped", 1234, "1,234"}, {"negative", -4321, "-4,321"}};
    for (const Case& c : shown) {
        SCOPED_TRACE(c.name);
        SendMessage(grouped, UDM_SETPOS, 0, MAKELONG(static_cast<WORD>(c.pos), 0));
        EXPECT_EQ(text_of(edit), c.text);
    }

    // A number typed into the buddy is where the next step starts; the keys step while the buddy has the
    // focus.
    SetWindowText(edit, "2,000");
    EXPECT_EQ(SendMessage(grouped, UDM_GETPOS, 0, 0), MAKELONG(2000, 0));
    SetFocus(edit);
    host.notes.clear();
    desk.key(VK_UP);
    EXPECT_EQ(text_of(edit), "2,001");
    desk.key(VK_DOWN);
    desk.key(VK_DOWN);
    EXPECT_EQ(text_of(edit), "1,999");
    // Each step is asked for, then reported (the edit's own notifications left aside).
    std::vector<Note> steps;
    for (const Note& n : host.notes)
        if (n.id != 21) steps.push_back(n);
    EXPECT_EQ(steps, (std::vector<Note>{{2, static_cast<int>(UDN_DELTAPOS)},
                                        {1, SB_THUMBPOSITION},
                                        {2, static_cast<int>(UDN_DELTAPOS)},
                                        {1, SB_THUMBPOSITION},
                                        {2, static_cast<int>(UDN_DELTAPOS)},
                                        {1, SB_THUMBPOSITION}}));
    // Text that is no number is an error of UDM_GETPOS; the other keys stay the edit's.
    SetWindowText(edit, "lots");
    EXPECT_NE(HIWORD(SendMessage(grouped, UDM_GETPOS, 0, 0)), 0);
    desk.key(VK_END);
    desk.type("!");
    EXPECT_EQ(text_of(edit), "lots!");

    // Without the thousands the digits run on; without the arrow-keys style the keys are the edit's own.
    HWND plain_edit = host.add(WC_EDIT, 3, "", WS_BORDER, 20, 80, 100, 22);
    HWND plain =
        host.add(UPDOWN_CLASS, 4, "", UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_NOTHOUSANDS, 0, 0, 16, 22);
    SendMessage(plain, UDM_SETRANGE32, 0, 99999);
    SendMessage(plain, UDM_SETPOS, 0, MAKELONG(12345, 0));
    EXPECT_EQ(text_of(plain_edit), "12345");
    SetFocus(plain_edit);
    desk.key(VK_UP);
    EXPECT_EQ(text_of(plain_edit), "12345");

    // A buddy destroyed first lets go of the control; the control destroyed first gives the keys back.
    DestroyWindow(grouped);
    SetFocus(edit);
    SetWindowText(edit, "");
    desk.key(VK_UP);
    desk.type("a");
    EXPECT_EQ(text_of(edit), "a");
    DestroyWindow(plain_edit);
    SendMessage(plain, UDM_SETPOS, 0, MAKELONG(5, 0));
    EXPECT_EQ(SendMessage(plain, UDM_GETPOS, 0, 0), MAKELONG(5, 0));
}
