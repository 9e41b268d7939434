/*
 * Sends wheel turns to an edit, a list box and a dropped combo and checks which line or item is
 * first afterwards. The three controls live through all cases, so each case focuses its control
 * and returns it to the top before turning the wheel. The message pair in the kind lets one loop
 * drive all three.
 */
#include "tests/platform/control_host.h"

TEST(MouseWheel, ScrollsEditsListsAndDroppedCombos) {
    DialogDesktop desk;
    ControlHost host;
    HWND edit = host.add(WC_EDIT, 1, "", ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL, 10, 10, 150, 60);
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    SetWindowText(edit, text.c_str());
    HWND list = host.add(WC_LISTBOX, 2, "", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 200, 10, 100, 60);
    HWND combo = host.add(WC_COMBOBOX, 3, "", CBS_DROPDOWNLIST | WS_VSCROLL, 320, 10, 100, 100);
    for (int i = 0; i < 40; ++i) {
        std::string item = "item " + std::to_string(100 + i);
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    struct Kind {
        HWND control;
        UINT set_top, get_top; // the messages that set and ask the first visible line or item
    };
    const Kind k_edit{edit, EM_LINESCROLL, EM_GETFIRSTVISIBLELINE},
        kList{list, LB_SETTOPINDEX, LB_GETTOPINDEX}, kCombo{combo, CB_SETTOPINDEX, CB_GETTOPINDEX};
    struct Case {
        const char* name;
        const Kind* kind;
        std::vector<int> turns; // in quarters of a notch, positive towards the user
        int first;              // the first visible line or item afterwards
    };
    const Case cases[] = {
        {"a notch down scrolls an edit three lines", &k_edit, {4}, 3},
        {"two notches down and one up", &k_edit, {4, 4, -4}, 3},
        {"quarter notches add up", &k_edit, {1, 1, 1, 1}, 3},
        {"up at the top stays there", &k_edit, {-4}, 0},
        {"a list box scrolls three items a notch", &kList, {4, 4}, 6},
        {"a dropped combo list scrolls", &kCombo, {4}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND h = c.kind->control;
        SetFocus(h);
        if (h == combo) SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        // EM_LINESCROLL is relative and takes its line count in lParam, so -1000 reaches the top
        // from wherever the last case ended. The other two messages take an absolute index in
        // wParam, here 0.
        SendMessage(h, c.kind->set_top, 0, h == edit ? -1000 : 0);
        ASSERT_EQ(SendMessage(h, c.kind->get_top, 0, 0), 0);
        for (int quarters : c.turns) {
            if (quarters % 4 == 0) {
                ui_wheel(h, quarters / 4);
            } else {
                POINT p{5, 5};
                ClientToScreen(h, &p);
                // Part notches go in as raw input at a screen point. The sign flips because a
                // negative delta turns towards the user: a quarter gives -1 * 120 / 4 = -30, and
                // four of them make one notch.
                input_mouse_wheel(-quarters * WHEEL_DELTA / 4, p.x, p.y);
                ui_pump();
            }
        }
        EXPECT_EQ(SendMessage(h, c.kind->get_top, 0, 0), c.first);
        if (h == combo) SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    }
}
