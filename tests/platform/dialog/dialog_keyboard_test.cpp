/*
 * Drives dialogs with key presses and checks where the focus lands, which commands arrive and
 * whether a beep sounds. Most tests create a dialog from a text template with record_proc, set a
 * starting focus, clear the global lists, send keys and compare. Keys go through desk.key, or
 * through input_vk where Alt must be held, which puts them in the input and needs a pump
 * afterwards. Tables of cases make a new dialog for each row, so checks and focus do not carry
 * over. Message boxes wait for an answer, so their keys are scripted beforehand.
 */
#include <vector>

#include "tests/support/dialog_harness.h"

namespace {

// The order of the controls is the tab order, and WS_GROUP starts a new arrow-key group that runs
// up to the next one. Thus 20 to 22 form the radio group and 30 to 32 a group whose last two
// members are disabled and hidden. Moving a line or dropping a WS_GROUP changes the expected
// results of several tests.
const char* kKeysDialog = R"(
dialog 100 0 0 200 130
    caption "Keys"
    style WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE
    font 8 "MS Sans Serif"
    control Static -1 "&Name:" 5 5 30 10
    control Edit 10 "" 40 5 100 12 WS_BORDER | WS_TABSTOP | WS_GROUP
    control Button 20 "One" 5 20 50 10 BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP
    control Button 21 "Two" 5 30 50 10 BS_AUTORADIOBUTTON
    control Button 22 "Three" 5 40 50 10 BS_AUTORADIOBUTTON
    control Button 30 "Check" 5 55 50 10 BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP
    control Button 31 "Off" 5 65 50 10 WS_TABSTOP | WS_DISABLED
    control Button 32 "Hidden" 5 75 50 10 WS_TABSTOP | ~WS_VISIBLE
    control ListBox 40 "" 100 20 60 40 WS_BORDER | WS_TABSTOP | LBS_NOTIFY | WS_GROUP
    control Button IDOK "OK" 40 100 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP
    control Button IDCANCEL "Cancel" 100 100 50 14 WS_TABSTOP
end
)";

struct Command {
    int id;
    int code;
    // Needed for EXPECT_EQ on whole vectors of commands.
    bool operator==(const Command& o) const { return id == o.id && code == o.code; }
};

std::vector<Command> g_commands;
std::vector<HELPINFO> g_help;

// Records commands and help requests and does not close the dialog, so the window and its focus
// can still be examined after Enter or Escape.
INT_PTR record_proc(HWND, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND) {
        g_commands.push_back({LOWORD(wp), HIWORD(wp)});
        return TRUE;
    }
    if (msg == WM_HELP) {
        // The structure is copied, since the pointer is only good while the message is being
        // handled.
        g_help.push_back(*reinterpret_cast<HELPINFO*>(lp));
        return TRUE;
    }
    return FALSE;
}

struct Key {
    UINT vk;
    bool shift = false;
};

// Edits, lists and combo boxes also send WM_COMMAND, for instance when the focus moves; filtering
// by code leaves the button presses, in order.
std::vector<Command> clicks_only() {
    std::vector<Command> v;
    for (const Command& c : g_commands)
        if (c.code == BN_CLICKED) v.push_back(c);
    return v;
}

// WM_NEXTDLGCTL with TRUE takes a window handle and moves the focus the way the dialog manager
// does, so the default button is updated too, which a bare SetFocus would not do.
void focus_on(HWND dlg, int id) {
    SendMessage(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, id)), TRUE);
}

} // namespace

TEST(DialogKeyboard, NavigatesAndCommandsAsTheTableSays) {
    struct Case {
        const char* name;
        int start;
        std::vector<Key> keys;
        int focus;                     // where the focus ends
        std::vector<Command> commands; // BN_CLICKED commands received
        int checked_radio = 0;         // the radio button of 20-22 that is checked afterwards (0: none)
    };
    // Each row gives the starting control, the keys and the result. From 20, the first Tab reaches
    // 30, as 21 and 22 are no tab stops, and the second passes 31 (disabled) and 32 (hidden) to
    // reach 40. Down on 30 finds no other usable member in its group and stays. An arrow within
    // the radio group also clicks the button it lands on, so a command is expected there.
    const Case cases[] = {
        {"tab to the radio group", 10, {{VK_TAB}}, 20, {}},
        {"tab skips disabled and hidden tab stops", 20, {{VK_TAB}, {VK_TAB}}, 40, {}},
        {"tab reaches the buttons", 40, {{VK_TAB}, {VK_TAB}}, IDCANCEL, {}},
        {"tab wraps to the first tab stop", IDCANCEL, {{VK_TAB}}, 10, {}},
        {"shift tab goes back and wraps", 10, {{VK_TAB, true}}, IDCANCEL, {}},
        {"shift tab from the list", 40, {{VK_TAB, true}, {VK_TAB, true}}, 20, {}},
        {"down arrow moves and checks in the group", 20, {{VK_DOWN}}, 21, {{21, BN_CLICKED}}, 21},
        {"up arrow wraps inside the group", 20, {{VK_UP}}, 22, {{22, BN_CLICKED}}, 22},
        {"right arrow wraps forward", 22, {{VK_RIGHT}}, 20, {{20, BN_CLICKED}}, 20},
        {"arrows stay in an edit", 10, {{VK_DOWN}, {VK_RIGHT}}, 10, {}},
        {"arrows skip disabled and hidden members", 30, {{VK_DOWN}}, 30, {}},
        {"enter in an edit is the default button", 10, {{VK_RETURN}}, 10, {{IDOK, BN_CLICKED}}},
        {"enter on a push button is that button",
         IDCANCEL,
         {{VK_RETURN}},
         IDCANCEL,
         {{IDCANCEL, BN_CLICKED}}},
        {"escape is cancel and keeps the focus", 10, {{VK_ESCAPE}}, 10, {{IDCANCEL, BN_CLICKED}}},
        {"space clicks a check box", 30, {{VK_SPACE}}, 30, {{30, BN_CLICKED}}},
        {"enter on a check box is the default button", 30, {{VK_RETURN}}, 30, {{IDOK, BN_CLICKED}}},
    };
    DialogDesktop desk;
    HMODULE m = desk.resources(kKeysDialog);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dlg = CreateDialog(m, MAKEINTRESOURCE(100), nullptr, record_proc);
        ASSERT_NE(dlg, nullptr);
        desk.pump(dlg);
        focus_on(dlg, c.start);
        ASSERT_EQ(focus_id(), c.start);
        // Cleared after the focus is set, so that only what the keys cause is compared.
        g_commands.clear();
        for (const Key& k : c.keys)
            desk.key(k.vk, k.shift, dlg);
        EXPECT_EQ(focus_id(), c.focus);
        EXPECT_EQ(clicks_only(), c.commands);
        // 0 skips this check; it does not assert that the group has nothing checked.
        if (c.checked_radio) {
            for (int id = 20; id <= 22; ++id)
                EXPECT_EQ(IsDlgButtonChecked(dlg, id), id == c.checked_radio ? 1u : 0u) << id;
        }
        DestroyWindow(dlg);
    }
}

TEST(DialogKeyboard, TabEntersARadioGroupAtItsCheckedButton) {
    DialogDesktop desk;
    HWND dlg = CreateDialog(desk.resources(kKeysDialog), MAKEINTRESOURCE(100), nullptr, record_proc);
    desk.pump(dlg);
    // 22 has no WS_TABSTOP in the template, and with nothing checked Tab would stop at 20.
    // Checking 22 makes it the entry to the group, and Shift+Tab from there leaves the group at
    // once instead of stepping to 21.
    CheckRadioButton(dlg, 20, 22, 22);
    focus_on(dlg, 10);
    desk.key(VK_TAB, false, dlg);
    EXPECT_EQ(focus_id(), 22);
    desk.key(VK_TAB, true, dlg);
    EXPECT_EQ(focus_id(), 10);
    DestroyWindow(dlg);
}

TEST(DialogKeyboard, TheDefaultButtonFollowsTheFocusAndEnterReachesHiddenButtons) {
    DialogDesktop desk;
    HWND dlg = CreateDialog(desk.resources(kKeysDialog), MAKEINTRESOURCE(100), nullptr, record_proc);
    desk.pump(dlg);
    auto is_default = [&](int id) {
        // The button type is a number in the low style bits, not a flag, so it is masked out and
        // compared whole.
        return (GetWindowLong(GetDlgItem(dlg, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    };
    focus_on(dlg, 10);
    EXPECT_TRUE(is_default(IDOK));
    desk.key(VK_TAB, true, dlg); // to Cancel
    EXPECT_TRUE(is_default(IDCANCEL));
    EXPECT_FALSE(is_default(IDOK));
    // Two things are kept apart: the button drawn as default follows the focus to Cancel, while
    // the dialog's stored default id remains IDOK. The id is in the low word of the answer and
    // DC_HASDEFID in the high word.
    EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    desk.key(VK_TAB, false, dlg); // to the edit
    EXPECT_TRUE(is_default(IDOK));
    EXPECT_FALSE(is_default(IDCANCEL));

    // A hidden default button still gets Enter; a disabled one does not, and the user hears a beep.
    g_commands.clear();
    // The focus is in the edit, so Enter goes to the stored default id.
    SendMessage(dlg, DM_SETDEFID, 32, 0);
    desk.key(VK_RETURN, false, dlg);
    EXPECT_EQ(clicks_only(), (std::vector<Command>{{32, BN_CLICKED}}));
    g_commands.clear();
    SendMessage(dlg, DM_SETDEFID, 31, 0);
    int beeps = desktop_beep_count();
    desk.key(VK_RETURN, false, dlg);
    EXPECT_TRUE(clicks_only().empty());
    EXPECT_EQ(desktop_beep_count(), beeps + 1);
    DestroyWindow(dlg);
}

TEST(DialogKeyboard, F1AsksForHelpAboutTheFocusedControl) {
    DialogDesktop desk;
    HWND dlg = CreateDialog(desk.resources(kKeysDialog), MAKEINTRESOURCE(100), nullptr, record_proc);
    desk.pump(dlg);
    // The list box has the focus, so its id and window handle must come back in the help record.
    focus_on(dlg, 40);
    g_help.clear();
    desk.key(VK_F1, false, dlg);
    ASSERT_EQ(g_help.size(), 1u);
    EXPECT_EQ(g_help[0].cbSize, sizeof(HELPINFO));
    EXPECT_EQ(g_help[0].iContextType, HELPINFO_WINDOW);
    EXPECT_EQ(g_help[0].iCtrlId, 40);
    EXPECT_EQ(g_help[0].hItemHandle, GetDlgItem(dlg, 40));
    DestroyWindow(dlg);
}

TEST(DialogKeyboard, MnemonicsPressButtonsAndLeadPastStatics) {
    const char* text = R"(
dialog 101 0 0 220 130
    caption "Mnemonics"
    style WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE
    font 8 "MS Sans Serif"
    control Static -1 "&Name:" 5 5 30 10
    control Edit 10 "" 40 5 100 12 WS_BORDER | WS_TABSTOP
    control Button 30 "&Check" 5 20 50 10 BS_AUTOCHECKBOX | WS_TABSTOP
    control Button -1 "&Group" 5 32 100 30 BS_GROUPBOX
    control Button 31 "Inside" 10 42 50 10 BS_AUTORADIOBUTTON | WS_TABSTOP
    control ListBox 40 "" 120 20 60 40 WS_BORDER | WS_TABSTOP | LBS_NOTIFY
    control Button 50 "&Apply" 5 100 40 14 WS_TABSTOP
    control Button 51 "&Again" 50 100 40 14 WS_TABSTOP
    control Static -1 "No &prefix" 5 80 50 10 SS_NOPREFIX
    control Button IDOK "OK" 100 100 40 14 BS_DEFPUSHBUTTON | WS_TABSTOP
end
)";
    struct Case {
        const char* name;
        int start;
        std::vector<std::pair<UINT, bool>> keys; // letter, with Alt
        int focus;
        std::vector<Command> commands;
        bool beep = false;
    };
    // Outcomes depend on who holds the focus and how many controls share the letter. Two A buttons
    // only pass the focus, 10 to 50 to 51, with no click. Alt+G goes from the group box to 31, the
    // next control that can take the focus. The ampersand in "No &prefix" is plain text because of
    // SS_NOPREFIX, so Alt+P finds nothing, beeps and leaves the focus in the edit.
    const Case cases[] = {
        {"Alt+letter of a static moves to the control after it", IDOK, {{'N', true}}, 10, {}},
        {"the letter alone does the same where the focus takes no characters", IDOK, {{'N', false}}, 10, {}},
        {"a letter typed into an edit stays there", 10, {{'C', false}}, 10, {}},
        {"Alt+letter of a check box checks it", 10, {{'C', true}}, 30, {{30, BN_CLICKED}}},
        {"a group box leads to the control inside it", IDOK, {{'G', true}}, 31, {}},
        {"a list box takes its letters", 40, {{'C', false}}, 40, {}},
        {"two buttons sharing a letter take turns with the focus", 10, {{'A', true}, {'A', true}}, 51, {}},
        {"a static without prefixes has no mnemonic", 10, {{'P', true}}, 10, {}, true},
    };
    DialogDesktop desk;
    HMODULE m = desk.resources(text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dlg = CreateDialog(m, MAKEINTRESOURCE(101), nullptr, record_proc);
        ASSERT_NE(dlg, nullptr);
        desk.pump(dlg);
        focus_on(dlg, c.start);
        g_commands.clear();
        int beeps = desktop_beep_count();
        for (auto [vk, alt] : c.keys) {
            // Alt has to be down before the letter and up after it, so that the letter arrives as
            // an Alt combination. The pump comes once per letter, so a second letter starts from
            // the focus the first one left.
            if (alt) input_vk(VK_MENU, true);
            input_vk(vk, true);
            input_vk(vk, false);
            if (alt) input_vk(VK_MENU, false);
            desk.pump(dlg);
        }
        EXPECT_EQ(focus_id(), c.focus);
        EXPECT_EQ(clicks_only(), c.commands);
        EXPECT_EQ(desktop_beep_count() > beeps, c.beep);
        DestroyWindow(dlg);
    }
    // A push button alone with its letter is pressed.
    HWND dlg = CreateDialog(m, MAKEINTRESOURCE(101), nullptr, record_proc);
    desk.pump(dlg);
    // Renaming the second button leaves "&Apply" as the only one with the letter A, so Alt+A now
    // clicks it instead of just moving the focus.
    SetWindowText(GetDlgItem(dlg, 51), "&Later");
    focus_on(dlg, 10);
    g_commands.clear();
    input_vk(VK_MENU, true);
    input_vk('A', true);
    input_vk('A', false);
    input_vk(VK_MENU, false);
    desk.pump(dlg);
    EXPECT_EQ(clicks_only(), (std::vector<Command>{{50, BN_CLICKED}}));
    DestroyWindow(dlg);
}

TEST(DialogKeyboard, MessageBoxesAnswerTheirButtonsLetters) {
    DialogDesktop desk;
    struct Case {
        UINT type;
        UINT vk;
        bool alt;
        int answer;
    };
    const Case cases[] = {
        {MB_YESNO, 'N', false, IDNO},
        {MB_YESNO, 'N', true, IDNO},
        {MB_YESNOCANCEL, 'Y', true, IDYES},
        {MB_ABORTRETRYIGNORE, 'I', false, IDIGNORE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        // MessageBox does not return until it is answered, so the keys must be lined up before the
        // call. The case is captured by value, so the step holds its own copy.
        desk.script([c] {
            if (c.alt) input_vk(VK_MENU, true);
            input_vk(c.vk, true);
            input_vk(c.vk, false);
            if (c.alt) input_vk(VK_MENU, false);
        });
        EXPECT_EQ(MessageBox(nullptr, "Go on?", "Question", c.type), c.answer);
        // A step still waiting would mean that the box was answered without these keys.
        EXPECT_FALSE(desk.steps_left());
    }
}

// An empty drop-down combo box drops its (empty) list like a full one, and while it is down Enter and Escape
// close it instead of reaching the dialog's buttons.
TEST(DialogKeyboard, AnEmptyDropDownComboDropsAndTakesEnterWhileDown) {
    // Combo 11 is only 12 units high, the size of its edit part, while 10 has 60 units and so room
    // for a list below; both must drop.
    const char* text = R"(
dialog 102 0 0 200 100
    caption "Combos"
    style WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE
    font 8 "MS Sans Serif"
    control ComboBox 10 "" 5 5 100 60 CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    control ComboBox 11 "" 5 25 100 12 CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP
    control Button IDOK "OK" 40 80 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP
    control Button IDCANCEL "Cancel" 100 80 50 14 WS_TABSTOP
end
)";
    struct Case {
        const char* name;
        int combo;
        bool altDown; // opened by Alt+Down, else by F4
        UINT close;
    };
    const Case cases[] = {
        {"a drop-down list by F4, closed by Enter", 10, false, VK_RETURN},
        {"a drop-down list by Alt+Down, closed by Escape", 10, true, VK_ESCAPE},
        {"a drop-down with its edit (no room for a list in its template) by F4, closed by Enter", 11, false,
         VK_RETURN},
        {"the same by Alt+Down, closed by Escape", 11, true, VK_ESCAPE},
    };
    DialogDesktop desk;
    HMODULE m = desk.resources(text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dlg = CreateDialog(m, MAKEINTRESOURCE(102), nullptr, record_proc);
        ASSERT_NE(dlg, nullptr);
        desk.pump(dlg);
        HWND combo = GetDlgItem(dlg, c.combo);
        // The point is the empty list, so the test stops if the combo has items.
        ASSERT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
        focus_on(dlg, c.combo);
        if (c.altDown) {
            input_vk(VK_MENU, true);
            // Alt stays down around the Down key, since Down alone is a different command to the
            // combo.
            desk.key(VK_DOWN, false, dlg);
            input_vk(VK_MENU, false);
            desk.pump(dlg);
        } else {
            desk.key(VK_F4, false, dlg);
        }
        EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
        // Cleared after the list is open, so a command found later can only come from the closing
        // key. Without the open list, Enter would press OK and Escape would press Cancel.
        g_commands.clear();
        desk.key(c.close, false, dlg);
        EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
        EXPECT_TRUE(clicks_only().empty()) << "the key reached a button of the dialog";
        EXPECT_TRUE(IsWindow(dlg));
        DestroyWindow(dlg);
    }
}
