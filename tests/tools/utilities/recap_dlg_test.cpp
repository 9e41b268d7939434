// A session with the recap window: the current item recapped at once, forms and nouns refused, Print of the
// item last recapped, the text below the band of controls, and the place kept for the next opening.
#include "tools/utilities/recap_dlg.h"

#include "core/util/convert.h"
#include "tests/tools/utilities/dialog_session.h"

namespace {

class RecapDlgTest : public DialogSessionTest {
protected:
    // A modeless recap window as the shell makes it; it deletes itself when destroyed.
    HWND Open() {
        auto* recap = new CRecapDlg();
        if (!recap->Create(IDD_RECAP, nullptr)) {
            delete recap;
            return nullptr;
        }
        recap->ShowWindow(SW_SHOW);
        return recap->m_hWnd;
    }
    void Recap(HWND d, const char* name) {
        SetDlgItemText(d, IDC_RECAP_NAME, name);
        SendMessage(d, WM_COMMAND, IDOK, 0);
    }
};

using Texts = std::vector<std::string>;

TEST_F(RecapDlgTest, ASessionRecapsRefusesPrintsAndKeepsItsPlace) {
    host_.recentItems = {"PRICE"};
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    CMessageFile m;
    // The current item is recapped at once.
    EXPECT_EQ(Text(d, IDC_RECAP_TEXT).substr(0, m.LoadText(55059).size()), m.LoadText(55059));
    EXPECT_NE(Text(d, IDC_RECAP_TEXT).find("\r\n   3\t      ADD RATE TOTAL\r\n"), std::string::npos);
    // Each line of the recap a line of the control: five object lines, an empty one, seven source lines.
    EXPECT_GE(SendDlgItemMessage(d, IDC_RECAP_TEXT, EM_GETLINECOUNT, 0, 0), 13);
    EXPECT_EQ(Text(d, IDC_RECAP_NAME), "PRICE");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_RECAP_PRINT)));
    EXPECT_EQ(host_.recentItems, (Texts{"PRICE", "PRICE"}));
    char caption[64] = {};
    GetWindowText(d, caption, sizeof caption);
    EXPECT_EQ(std::string(caption), Message(MESSAGE_RECAP_CAPTION));

    // A form, a noun and an unknown name are refused: Print off, the name leaves the recent items, the text
    // stays as it was.
    const std::string shown = Text(d, IDC_RECAP_TEXT);
    const struct {
        const char* name;
        LONG message;
    } refused[] = {{"ORDERS", MESSAGE_RECAP_FORM},
                   {"CITY", MESSAGE_RECAP_WRONG_KIND},
                   {"NOSUCH", MESSAGE_RECAP_NOT_FOUND}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        boxes_.boxes.clear();
        Recap(d, c.name);
        EXPECT_EQ(BoxTexts(), Texts{Message(c.message)});
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_RECAP_PRINT)));
        EXPECT_EQ(host_.removedItems.back(), c.name);
        EXPECT_EQ(Text(d, IDC_RECAP_TEXT), shown);
    }

    // A marked verb is recapped like any other.
    ASSERT_NO_FATAL_FAILURE(Mark(Find("B")));
    boxes_.boxes.clear();
    Recap(d, "B");
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_NE(Text(d, IDC_RECAP_TEXT).find("   1\tRETURN"), std::string::npos);

    // A file; then a name typed without OK: Print prints the file last recapped.
    boxes_.boxes.clear();
    Recap(d, "CUSTOMERS");
    EXPECT_EQ(Text(d, IDC_RECAP_TEXT).substr(0, 16), "Short name: CUST");
    SetDlgItemText(d, IDC_RECAP_NAME, "PRICE");
    print_.desk.script([] { DialogDesktop::queue_key(VK_RETURN); });
    SendMessage(d, WM_COMMAND, IDC_RECAP_PRINT, 0);
    ASSERT_TRUE(print_.printed("Ostrel Recap"));
    const std::string page = print_.pages("Ostrel Recap").at(0);
    EXPECT_NE(page.find(Message(MESSAGE_RECAP_TITLE) + "CUSTOMERS"), std::string::npos) << page;
    EXPECT_TRUE(boxes_.boxes.empty());

    // The text fills the window below a band of 35 dialog units.
    SetWindowPos(d, nullptr, 40, 30, 500, 400, SWP_NOZORDER);
    RECT client{}, text{};
    GetClientRect(d, &client);
    GetWindowRect(GetDlgItem(d, IDC_RECAP_TEXT), &text);
    POINT topLeft{text.left, text.top};
    ScreenToClient(d, &topLeft);
    EXPECT_EQ(topLeft.x, 0);
    EXPECT_EQ(topLeft.y, CConvert().DialogUnitsToPixelsY(CWnd::FromHandle(d), RECAP_TEXT_TOP));
    EXPECT_EQ(text.right - text.left, client.right);
    EXPECT_EQ(text.bottom - text.top, client.bottom - topLeft.y);

    // Cancel keeps the place, tells the shell and deletes the window; the next one opens there.
    RECT placed{};
    GetWindowRect(d, &placed);
    SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindow(d));
    EXPECT_EQ(host_.recapClosed, 1);
    EXPECT_EQ(host_.recapDeleted, 1);
    EXPECT_NE(CUtilities().GetRegistryString("Initialization", RECAP_PLACEMENT_VALUE, ""), "");
    HWND again = Open();
    ASSERT_NE(again, nullptr);
    RECT reopened{};
    GetWindowRect(again, &reopened);
    EXPECT_EQ(reopened.left, placed.left);
    EXPECT_EQ(reopened.top, placed.top);
    EXPECT_EQ(reopened.right - reopened.left, placed.right - placed.left);
    EXPECT_EQ(reopened.bottom - reopened.top, placed.bottom - placed.top);
    // The name edit's tool tip.
    EXPECT_EQ(ui_tooltip_text(GetDlgItem(again, IDC_RECAP_NAME)), Message(MESSAGE_RECAP_NAME_TIP));
    DestroyWindow(again);
}

} // namespace
