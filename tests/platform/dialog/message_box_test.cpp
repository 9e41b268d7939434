#include "tests/platform/control_host.h"

namespace {

struct Shown {
    std::vector<int> ids; // the buttons, left to right
    std::vector<std::string> texts;
    int focus = 0; // the button with the focus when the box came up
    bool owner_enabled = true;
    bool topmost = false;
    bool icon = false;
    MessageBoxInfo info;
};

Shown inspect(const MessageBoxInfo& m) {
    Shown s;
    s.info = m;
    for (HWND c = GetWindow(m.box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[32];
        GetClassName(c, cls, sizeof cls);
        DWORD style = static_cast<DWORD>(GetWindowLong(c, GWL_STYLE));
        if (std::string(cls) == "Button") {
            s.ids.push_back(GetDlgCtrlID(c));
            s.texts.push_back(text_of(c));
        } else if ((style & SS_TYPEMASK) == SS_ICON) {
            s.icon = true;
        }
    }
    s.focus = focus_id();
    s.owner_enabled = m.owner && IsWindowEnabled(m.owner);
    s.topmost = (GetWindowLong(m.box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    return s;
}

} // namespace

TEST(MessageBox, ButtonSetsDefaultsAndEscape) {
    struct Case {
        UINT type;
        std::vector<int> ids;
        std::vector<std::string> texts;
        int focus;
        int escape; // the answer to Esc, or 0 when Esc does nothing
    };
    const Case cases[] = {
        {MB_OK, {IDOK}, {"OK"}, IDOK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, {"OK", "Cancel"}, IDCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3,
         {IDABORT, IDRETRY, IDIGNORE},
         {"&Abort", "&Retry", "&Ignore"},
         IDIGNORE,
         0},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, {"&Yes", "&No", "Cancel"}, IDYES, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, {IDYES, IDNO}, {"&Yes", "&No"}, IDNO, 0},
        {MB_RETRYCANCEL | MB_DEFBUTTON4, {IDRETRY, IDCANCEL}, {"&Retry", "Cancel"}, IDRETRY, IDCANCEL},
    };
    DialogDesktop desk;
    ControlHost host;
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ++run;
        Shown shown;
        set_message_box_responder([&](const MessageBoxInfo& m) {
            shown = inspect(m);
            return 0;
        });
        // Esc first; when the box is still up after it, Enter answers with the default button.
        // (A step left over from an earlier box does nothing.)
        desk.script([] { DialogDesktop::queue_key(VK_ESCAPE); });
        desk.script([&run, mine = run] {
            if (run == mine) DialogDesktop::queue_key(VK_RETURN);
        });
        int r = MessageBox(host.hwnd(), "Text", "Title", c.type);
        EXPECT_EQ(shown.ids, c.ids);
        EXPECT_EQ(shown.texts, c.texts);
        EXPECT_EQ(shown.focus, c.focus);
        EXPECT_EQ(r, c.escape ? c.escape : c.focus);
        EXPECT_FALSE(shown.owner_enabled);
        EXPECT_EQ(shown.icon, (c.type & MB_ICONMASK) != 0);
        EXPECT_EQ(shown.info.owner, host.hwnd());
        EXPECT_TRUE(IsWindowEnabled(host.hwnd()));
    }
}

TEST(MessageBox, ResponderAnswersOwnerAndModes) {
    DialogDesktop desk;
    ControlHost host;
    std::vector<Shown> shown;
    set_message_box_responder([&](const MessageBoxInfo& m) {
        shown.push_back(inspect(m));
        return IDNO;
    });
    // Without an owner the box belongs to the active window.
    SetActiveWindow(host.hwnd());
    EXPECT_EQ(MessageBox(nullptr, "Sure?", nullptr, MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL), IDNO);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].info.owner, host.hwnd());
    EXPECT_EQ(shown[0].info.caption, "Error");
    EXPECT_EQ(shown[0].info.text, "Sure?");
    EXPECT_TRUE(shown[0].topmost);
    EXPECT_FALSE(shown[0].owner_enabled);
    // A raw style naming no button set shows nothing.
    EXPECT_EQ(MessageBox(host.hwnd(), "x", "y", 7), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MSGBOX_STYLE);
    EXPECT_EQ(shown.size(), 1u);
    // The text is shown as it is: ampersands are not mnemonics.
    set_message_box_responder([&](const MessageBoxInfo& m) {
        HWND text = GetDlgItem(m.box, 0xFFFF);
        EXPECT_TRUE(GetWindowLong(text, GWL_STYLE) & SS_NOPREFIX);
        EXPECT_EQ(text_of(text), "Fish & chips");
        return IDOK;
    });
    EXPECT_EQ(MessageBox(host.hwnd(), "Fish & chips", "Menu", MB_OK), IDOK);
}

// A waiting box has one Cancel button and stays up until its check answers, which it asks as the clock moves
// on; Esc stops a wait that its check would never end.
TEST(MessageBox, AWaitingBoxGoesWhenItsCheckAnswersOrOnCancel) {
    DialogDesktop desk;
    ControlHost host;
    Shown shown;
    set_message_box_responder([&](const MessageBoxInfo& m) {
        shown = inspect(m);
        return 0;
    });
    const DWORD start = GetTickCount();
    int checks = 0;
    for (int i = 0; i < 5; ++i)
        desk.script([&] { desk.clock().advance(250); });
    EXPECT_EQ(message_box_waiting(host.hwnd(), "Waiting", "Vocab", MB_YESNO | MB_ICONWARNING, 250,
                                  [&] {
                                      ++checks;
                                      return GetTickCount() - start >= 1000 ? IDOK : 0;
                                  }),
              IDOK);
    EXPECT_EQ(shown.ids, std::vector<int>{IDCANCEL});
    EXPECT_EQ(shown.focus, IDCANCEL);
    EXPECT_TRUE(shown.icon);
    EXPECT_FALSE(shown.owner_enabled);
    EXPECT_GT(checks, 1);
    EXPECT_GE(GetTickCount() - start, 1000u);
    EXPECT_TRUE(IsWindowEnabled(host.hwnd()));

    desk.script([] { DialogDesktop::queue_key(VK_ESCAPE); });
    EXPECT_EQ(message_box_waiting(host.hwnd(), "Waiting", "Vocab", MB_OK, 250, [] { return 0; }), IDCANCEL);
}
