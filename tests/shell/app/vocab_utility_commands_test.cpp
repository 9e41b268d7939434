// The vocab utilities' commands open their dialogs: the modal ones run and end, the vocab list and the recap
// window stay beside the main window, the START window's list and recap requests run modally, and none says
// that it is not available; the toolbars' buttons show the list with the focus on its List button.
#include "platform/controls/toolbar.h"
#include "platform/testing/driver.h"
#include "shell/app/ide_commands.h"
#include "tests/shell/app/shell_fixture.h"
#include "tools/utilities/recap_dlg.h"
#include "tools/utilities/view_file_dlg.h"
#include "tools/utilities/vocab_list_dlg.h"

namespace {

using VocabUtilityCommandsTest = ShellTest;

TEST_F(VocabUtilityCommandsTest, TheModalCommandsRunTheirDialogs) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    const std::string logHeader = CMessageFile().LoadText(55174),
                      settingsHeader = CMessageFile().LoadText(55175);
    const struct {
        UINT command;
        const char* caption;
        int control;      // a control whose text tells the dialog's mode, 0 for none
        std::string text; // that control's text
    } cases[] = {
        {ID_RUN, "Run", 0, ""},
        {ID_LIST_VERBS, "Vocab List", IDC_LIST_VERBS, "1"},
        {ID_LIST_FORMS, "Vocab List", IDC_LIST_FORMS, "1"},
        {ID_VIEW_LOG, "View File", IDC_VIEW_FILE_HEADER, logHeader},
        {ID_VIEW_DESCRIPTION_FILE, "View File", IDC_VIEW_FILE_HEADER, settingsHeader},
        {ID_VIEW_UNPACKED_ITEM, "View Unpacked Item", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        boxes_.boxes.clear();
        bool opened = false;
        std::string text;
        ui_when_idle([&] {
            HWND d = ui_find_window(nullptr, c.caption);
            opened = d != nullptr;
            if (d && c.control) {
                char buffer[128] = {};
                // Radio buttons tell their state, other controls their text.
                if (c.control == IDC_LIST_VERBS || c.control == IDC_LIST_FORMS)
                    text = std::to_string(IsDlgButtonChecked(d, c.control));
                else
                    GetDlgItemText(d, c.control, buffer, sizeof buffer), text = buffer;
            }
            DialogDesktop::queue_key(VK_ESCAPE);
        });
        frame->SendMessage(WM_COMMAND, c.command, 0);
        EXPECT_EQ(ui_idle_steps_left(), 0u);
        EXPECT_TRUE(opened);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(box_texts(), std::vector<std::string>{});
        EXPECT_EQ(ui_find_window(nullptr, c.caption), nullptr);
    }
}

TEST_F(VocabUtilityCommandsTest, TheListAndTheRecapStayBesideTheMainWindow) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // The modeless list: made once, hidden by Cancel, shown again as it was.
    frame->SendMessage(WM_COMMAND, ID_LIST_ITEMS, 0);
    ASSERT_EQ(app_.m_bListOpen, 1);
    CWnd* list = app_.m_pListWnd;
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsWindowVisible());
    list->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(list->IsWindowVisible());
    // A modal list of verbs between two showings leaves the modeless one as it is.
    ui_when_idle([] { DialogDesktop::queue_key(VK_ESCAPE); });
    frame->SendMessage(WM_COMMAND, ID_LIST_VERBS, 0);
    EXPECT_EQ(ui_idle_steps_left(), 0u);
    frame->SendMessage(WM_COMMAND, ID_LIST_ITEMS, 0);
    EXPECT_EQ(app_.m_pListWnd, list);
    EXPECT_TRUE(list->IsWindowVisible());
    EXPECT_EQ(ui_idle_steps_left(), 0u);

    // The recap window: one at a time; closed, it can be opened again.
    frame->SendMessage(WM_COMMAND, ID_RECAP, 0);
    EXPECT_EQ(app_.m_bRecapOpen, 1);
    ASSERT_NE(app_.m_pRecapWnd, nullptr);
    HWND recap = app_.m_pRecapWnd->m_hWnd;
    EXPECT_TRUE(IsWindowVisible(recap));
    EXPECT_EQ(box_texts(), std::vector<std::string>{CMessageFile().LoadText(MESSAGE_RECAP_NOT_FOUND)});
    boxes_.boxes.clear();
    frame->SendMessage(WM_COMMAND, ID_RECAP, 0);
    EXPECT_EQ(box_texts(), std::vector<std::string>{CMessageFile().LoadText(MESSAGE_ALREADY_OPEN)});
    SendMessage(recap, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindow(recap));
    EXPECT_EQ(app_.m_bRecapOpen, 0);
    EXPECT_EQ(app_.m_pRecapWnd, nullptr);

    // The START window's recap runs modally and clears its request.
    app_.m_bModalRecap = 1;
    bool modal = false;
    ui_when_idle([&] {
        modal = ui_find_window(nullptr, CMessageFile().LoadText(MESSAGE_RECAP_CAPTION).c_str()) != nullptr;
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    frame->SendMessage(WM_COMMAND, ID_RECAP, 0);
    EXPECT_TRUE(modal);
    EXPECT_EQ(app_.m_bModalRecap, 0);
    EXPECT_EQ(app_.m_pRecapWnd, nullptr);
    EXPECT_EQ(app_.m_bRecapOpen, 0);
}

// The toolbars' buttons that show the vocab list leave the focus on its List button: the main toolbar's
// modeless list (each time, after the focus went elsewhere in it) and the Alter toolbar's modal lists of
// verbs and of forms.
TEST_F(VocabUtilityCommandsTest, EachToolbarButtonThatShowsTheListPutsTheFocusOnList) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    auto press = [](CWnd& bar, UINT command) {
        RECT r{};
        ASSERT_TRUE(bar.SendMessage(TB_GETRECT, command, reinterpret_cast<LPARAM>(&r)));
        ui_click(bar.m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    auto focused = [] { return GetDlgCtrlID(GetFocus()); };

    press(frame->m_wndToolBar, ID_LIST_ITEMS);
    CWnd* list = app_.m_pListWnd;
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsWindowVisible());
    EXPECT_EQ(focused(), IDC_LIST_LIST);
    // Shown again while it is up, and again after Cancel hid it.
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "after Cancel" : "while up");
        ::SetFocus(list->GetDlgItem(IDC_LIST_TO)->m_hWnd);
        ASSERT_EQ(focused(), IDC_LIST_TO);
        if (cancel) list->SendMessage(WM_COMMAND, IDCANCEL, 0);
        frame->SetActiveWindow();
        press(frame->m_wndToolBar, ID_LIST_ITEMS);
        EXPECT_EQ(app_.m_pListWnd, list);
        EXPECT_TRUE(list->IsWindowVisible());
        EXPECT_EQ(focused(), IDC_LIST_LIST);
    }
    list->SendMessage(WM_COMMAND, IDCANCEL, 0);

    for (UINT command : {ID_LIST_VERBS, ID_LIST_FORMS}) {
        SCOPED_TRACE(command);
        int focus = 0;
        ui_when_idle([&] {
            focus = focused();
            DialogDesktop::queue_key(VK_ESCAPE);
        });
        press(frame->m_wndAlterBar, command);
        EXPECT_EQ(ui_idle_steps_left(), 0u);
        EXPECT_EQ(focus, IDC_LIST_LIST);
    }
}

} // namespace
