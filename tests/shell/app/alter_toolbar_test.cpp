// The Alter toolbar's two recent lists: loaded from the settings file of the current folder when the frame is
// made, kept at twenty entries, and written back when the frame closes.
#include <functional>
#include <string>
#include <vector>

#include "core/util/utilities.h"
#include "tests/shell/app/shell_fixture.h"

namespace {

std::vector<std::string> entries(const CComboBox& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString text;
        box.GetLBText(i, text);
        out.push_back(std::string(text));
    }
    return out;
}

} // namespace

using AlterToolBarTest = ShellTest;

TEST_F(AlterToolBarTest, LoadsBothListsAndTheCurrentForm) {
    // Text after the last ";" is no entry.
    dir_.write("ostrel.des", "Alter Items = ITEM1;ITEM2\r\nGraphed Forms = MAINFORM;OTHER;\r\n");
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CAlterToolBar& bar = frame->m_wndAlterBar;
    EXPECT_EQ(entries(bar.m_recentItems), std::vector<std::string>{"ITEM1"});
    EXPECT_EQ(bar.GetCurrentItem(), "ITEM1");
    EXPECT_EQ(entries(bar.m_recentForms), (std::vector<std::string>{"MAINFORM", "OTHER"}));
    EXPECT_EQ(bar.GetCurrentForm(), "MAINFORM");
    EXPECT_EQ(std::string(app_.m_strCurrentForm), "MAINFORM");
}

TEST_F(AlterToolBarTest, KeepsTwentyEntriesAndWritesThemBack) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CAlterToolBar& bar = frame->m_wndAlterBar;
    for (int i = 1; i <= 21; ++i)
        bar.AddRecentItem("V" + std::to_string(i));
    std::vector<std::string> items = entries(bar.m_recentItems);
    ASSERT_EQ(items.size(), 20u);
    EXPECT_EQ(items.front(), "V21");
    EXPECT_EQ(items.back(), "V2") << "the oldest went";

    // An item already listed keeps its place; a form already listed moves to the top.
    bar.AddRecentItem("v5");
    EXPECT_EQ(entries(bar.m_recentItems), items);
    EXPECT_EQ(bar.GetCurrentItem(), "V5");
    for (const char* form : {"F1", "F2", "F3"})
        bar.AddRecentForm(form);
    bar.AddRecentForm("f1");
    EXPECT_EQ(entries(bar.m_recentForms), (std::vector<std::string>{"f1", "F3", "F2"}));

    // Removing deletes the entry of that name: "AB" is another name than "ABC", whichever comes first.
    bar.AddRecentForm("AB");
    bar.AddRecentForm("ABC");
    bar.RemoveForm("ab");
    EXPECT_EQ(entries(bar.m_recentForms), (std::vector<std::string>{"ABC", "f1", "F3", "F2"}));
    bar.RemoveForm("AB");
    EXPECT_EQ(entries(bar.m_recentForms), (std::vector<std::string>{"ABC", "f1", "F3", "F2"}))
        << "nothing of that name";
    bar.RemoveForm("abc");
    EXPECT_EQ(entries(bar.m_recentForms), (std::vector<std::string>{"f1", "F3", "F2"}));
    EXPECT_EQ(bar.GetCurrentForm(), "f1");

    frame->SendMessage(WM_CLOSE);
    CUtilities settings;
    std::string stored_items = settings.GetKeyValue("Alter Items", "", dir_ / "ostrel.des");
    EXPECT_EQ(stored_items.substr(0, 8), "V21;V20;");
    EXPECT_EQ(stored_items.size(),
              std::string("V21;V20;V19;V18;V17;V16;V15;V14;V13;V12;V11;V10;").size() + 8 * 3);
    EXPECT_EQ(settings.GetKeyValue("Graphed Forms", "", dir_ / "ostrel.des"), "f1;F3;F2;");
}

TEST_F(AlterToolBarTest, ANameIsNeverTakenForALongerOneThatBeginsWithIt) {
    struct Case {
        const char* name;
        const char* stored; // "Alter Items" before the frame is made
        std::function<void(CAlterToolBar&)> act;
        std::vector<std::string> expected; // the entries afterwards
        const char* current;               // the text shown
    };
    const Case cases[] = {
        {"loading selects the first entry, not a longer one after it",
         "AB;ABC;",
         [](CAlterToolBar&) {},
         {"AB", "ABC"},
         "AB"},
        // The box sorts what it loads; a name added goes on top.
        {"adding a listed name selects it, not a longer one before it",
         "AB;X;",
         [](CAlterToolBar& bar) {
             bar.AddRecentItem("ABC");
             bar.AddRecentItem("ab");
         },
         {"ABC", "AB", "X"},
         "AB"},
        {"removing a name leaves a longer one before it",
         "AB;X;",
         [](CAlterToolBar& bar) {
             bar.AddRecentItem("ABC");
             bar.RemoveItem("AB");
         },
         {"ABC", "X"},
         "ABC"},
        {"removing the last entry leaves nothing shown",
         "AB;",
         [](CAlterToolBar& bar) { bar.RemoveItem("ab"); },
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir_.write("ostrel.des", std::string("Alter Items = ") + c.stored + "\r\n");
        CMainFrame* frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        CAlterToolBar& bar = frame->m_wndAlterBar;
        c.act(bar);
        EXPECT_EQ(entries(bar.m_recentItems), c.expected);
        EXPECT_EQ(bar.GetCurrentItem(), c.current);
        frame->DestroyWindow();
    }
}
