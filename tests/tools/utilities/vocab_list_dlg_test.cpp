// Sessions with the vocab list: the modeless list (type from the settings file, From and To kept, columns,
// labels, the chosen name handed on, the list printed), and a modal list of verbs that lists at once.
#include "tools/utilities/vocab_list_dlg.h"

#include <memory>

#include "platform/controls/list_view.h"
#include "tests/tools/utilities/dialog_session.h"

namespace {

class VocabListDlgTest : public DialogSessionTest {
protected:
    static std::vector<std::string> Rows(HWND list, int column = 0) {
        std::vector<std::string> rows;
        const int n = int(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        for (int r = 0; r < n; ++r) {
            char text[64] = {};
            LVITEM item{};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessage(list, LVM_GETITEMTEXT, r, reinterpret_cast<LPARAM>(&item));
            rows.push_back(text);
        }
        return rows;
    }
    static int Width(HWND list, int column) { return int(SendMessage(list, LVM_GETCOLUMNWIDTH, column, 0)); }
    static void Click(HWND dialog, int id) { SendDlgItemMessage(dialog, id, BM_CLICK, 0, 0); }
};

using Texts = std::vector<std::string>;

TEST_F(VocabListDlgTest, TheModelessListListsPrintsAndHandsOnTheChosenName) {
    CUtilities().SetKeyValue(KEY_VOCAB_LIST_TYPE, "2", "0", host_.settingsPath);
    CUtilities().SetKeyValue(KEY_VOCAB_LIST_FROM, "B", "", host_.settingsPath);
    auto dialog = std::make_unique<CVocabListDlg>(true);
    HWND d = dialog->m_hWnd;
    ASSERT_NE(d, nullptr);
    HWND list = GetDlgItem(d, IDC_LIST_ITEMS);
    // The type and From come from the settings file; nothing is listed yet and Print waits for rows.
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_LIST_FILES), BST_CHECKED);
    EXPECT_EQ(Text(d, IDC_LIST_FROM), "B");
    EXPECT_EQ(Text(d, IDC_LIST_COUNT), Message(MESSAGE_LIST_COUNT) + "0");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_LIST_PRINT)));

    // Files: the short-name column opens.
    SetDlgItemText(d, IDC_LIST_FROM, "");
    Click(d, IDC_LIST_LIST);
    EXPECT_EQ(Rows(list), (Texts{"CUSTOMERS", "NOUNLESS"}));
    EXPECT_EQ(Rows(list, 1), (Texts{"CUST", "NOUNLESS"}));
    EXPECT_EQ(Width(list, 1), 80);
    EXPECT_EQ(Width(list, 2), 0);

    // Verbs from B to C with ids: CA is past C.
    Click(d, IDC_LIST_VERBS);
    EXPECT_EQ(Key(KEY_VOCAB_LIST_TYPE), "1");
    EXPECT_EQ(host_.CurrentItemKind(), 11);
    SetDlgItemText(d, IDC_LIST_FROM, "B");
    SetDlgItemText(d, IDC_LIST_TO, "C");
    CheckDlgButton(d, IDC_LIST_SHOW_ID, BST_CHECKED);
    Click(d, IDC_LIST_LIST);
    EXPECT_EQ(Rows(list), (Texts{"B", "BA", "C"}));
    EXPECT_EQ(Rows(list, 2)[0], vocab_list_id_text(Find("B")));
    EXPECT_EQ(Rows(list, 2)[0].size(), 4u);
    EXPECT_EQ(Width(list, 1), 0);
    EXPECT_EQ(Width(list, 2), 70);
    EXPECT_EQ(Text(d, IDC_LIST_COUNT), Message(MESSAGE_LIST_COUNT) + "3");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_LIST_PRINT)));

    // Line counts turn the label into their total.
    CheckDlgButton(d, IDC_LIST_SHOW_LINES, BST_CHECKED);
    SetDlgItemText(d, IDC_LIST_FROM, "");
    SetDlgItemText(d, IDC_LIST_TO, "");
    Click(d, IDC_LIST_LIST);
    EXPECT_EQ(Rows(list, 3), (Texts{"1", "1", "1", "1", "0", "7"}));
    EXPECT_EQ(Text(d, IDC_LIST_COUNT), Message(MESSAGE_LIST_LINES) + "11");

    // The selected name becomes the current item when the list loses the focus.
    LVITEM state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(list, LVM_SETITEMSTATE, 5, reinterpret_cast<LPARAM>(&state));
    SetFocus(list);
    SetFocus(GetDlgItem(d, IDC_LIST_FROM));
    EXPECT_EQ(host_.CurrentItemName(), "PRICE");
    EXPECT_EQ(host_.currentNames[11], "PRICE");
    EXPECT_EQ(host_.recentItems, Texts{"PRICE"});

    // Another type, then Print: the new type's heading over the rows listed before.
    Click(d, IDC_LIST_FORMS);
    print_.desk.script([] { DialogDesktop::queue_key(VK_RETURN); });
    Click(d, IDC_LIST_PRINT);
    ASSERT_TRUE(print_.printed("Ostrel List"));
    const std::string page = print_.pages("Ostrel List").at(0);
    EXPECT_NE(page.find("List Forms"), std::string::npos) << page;
    for (const char* w : {"B ", "BA", "EMPTY", "PRICE", "Items listed: 6", "Lines listed: 11"})
        EXPECT_NE(page.find(w), std::string::npos) << w << "\n" << page;
    EXPECT_TRUE(IsWindowEnabled(d));

    // Cancel hides the window and keeps From and To; the list stays for the next showing.
    SetDlgItemText(d, IDC_LIST_FROM, "BA");
    SetDlgItemText(d, IDC_LIST_TO, std::string(40, 'Z').c_str());
    SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindowVisible(d));
    EXPECT_EQ(Key(KEY_VOCAB_LIST_FROM), "BA");
    EXPECT_EQ(Key(KEY_VOCAB_LIST_TO), std::string(40, 'Z'));
    EXPECT_EQ(Rows(list).size(), 6u);
    dialog->DestroyWindow();
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(VocabListDlgTest, AModalListOfVerbsListsAtOnceAndADoubleClickEndsIt) {
    CVocabListDlg dialog(false);
    dialog.m_listType = VOCAB_LIST_VERBS;
    std::vector<std::string> listed;
    print_.desk.script([&] {
        HWND d = ui_find_window(nullptr, "Vocab List");
        ASSERT_NE(d, nullptr);
        HWND list = GetDlgItem(d, IDC_LIST_ITEMS);
        listed = Rows(list);
        RECT r{};
        SendMessage(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
        ui_double_click(list, r.left + 10, (r.top + r.bottom) / 2);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(listed, (Texts{"B", "BA", "C", "CA", "EMPTY", "PRICE"}));
    // The double-clicked name became the current verb.
    EXPECT_EQ(host_.CurrentItemName(), "BA");
    EXPECT_EQ(host_.recentItems, Texts{"BA"});
    // A modal list keeps the type it was given: the settings file's stays as it was.
    EXPECT_EQ(Key(KEY_VOCAB_LIST_TYPE), "<none>");
}

} // namespace
