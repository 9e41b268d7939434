// The options sheet: its tabs, where it lays a page, the page following the sheet, and what closing it
// writes.
#include "tests/shell/options/options_fixture.h"

#include "platform/devices/help.h"
#include "shell/options/console_page.h"
#include "tests/support/layout_check.h"

namespace {

// The rectangle is in screen coordinates, so the results for the sheet, the tab control and the
// page can be compared directly although they are different windows. If the call fails, the zeroed
// rectangle is returned.
RECT window_rect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

// This is the screen position of the client area's top left corner, inside the frame and caption,
// whereas window_rect measures from the outer edge. The move test needs both.
POINT client_origin(HWND h) {
    POINT p{0, 0};
    ClientToScreen(h, &p);
    return p;
}

} // namespace

using OptionsSheetTest = OptionsTest;

// The click is the last act of the first step and its result is read in a second step, so that the
// sheet has handled the click before the page pointer is looked at.
TEST_F(OptionsSheetTest, OpensWithEightTabsTheSecondHighlightedAndNoPage) {
    RunSheet({[&](COptionsDlg& sheet) {
                  char caption[64] = {};
                  sheet.GetWindowText(caption, sizeof caption);
                  EXPECT_STREQ(caption, "Options");
                  const char* labels[] = {"Console", "Servers", "Editor",          "Graphical Editor",
                                          "Files",   "Print",   "Terminal Window", "General"};
                  ASSERT_EQ(sheet.m_tab.GetItemCount(), 8);
                  for (int i = 0; i < 8; ++i) {
                      SCOPED_TRACE(i);
                      char text[64] = {};
                      // GetItem fills in just the fields named by the mask, and it copies the
                      // caption into the buffer given here, so the buffer and its size must be set
                      // before the call.
                      TCITEM item{};
                      item.mask = TCIF_TEXT | TCIF_IMAGE;
                      item.pszText = text;
                      item.cchTextMax = sizeof text;
                      sheet.m_tab.GetItem(i, &item);
                      EXPECT_STREQ(text, labels[i]);
                      // An image index of -1 means that the tab has no image.
                      EXPECT_EQ(item.iImage, -1);
                  }
                  // Tab indexes start at 0, so 1 is "Servers". A highlighted tab does not imply an
                  // open page, which is why the null page is checked next to it.
                  EXPECT_EQ(sheet.m_tab.GetCurSel(), 1);
                  EXPECT_EQ(sheet.m_pPage, nullptr);
                  // Clicking the highlighted tab makes no page either.
                  click_tab(sheet, 1);
              },
              [&](COptionsDlg& sheet) {
                  EXPECT_EQ(sheet.m_pPage, nullptr);
                  EXPECT_EQ(sheet.m_bPageShown, 0);
              }});
}

TEST_F(OptionsSheetTest, APageLiesOverTheTabBodyAndFollowsTheSheetWhenItMoves) {
    // Every tab makes its own page, laid 2 pixels right of and 22 below the tab control's corner and 4 and 24
    // smaller; the focus stays with the sheet.
    const UINT templates[8] = {286, 258, 176, 153, 151, 150, 155, 154};
    // Every pass runs a new sheet, so a page left from the previous tab cannot satisfy the checks
    // for this one.
    for (int tab = 0; tab < 8; ++tab) {
        SCOPED_TRACE(tab);
        RunSheet(Then(OpenPage(tab), {[&](COptionsDlg& sheet) {
                          // The assertion leaves just this step when it fails. That keeps the
                          // lines below from using a null page, while the loop still goes on to
                          // the next tab.
                          ASSERT_NE(sheet.m_pPage, nullptr);
                          EXPECT_EQ(sheet.m_pPage->TemplateId(), templates[tab]);
                          EXPECT_EQ(sheet.m_bPageShown, 1);
                          EXPECT_TRUE(sheet.m_pPage->IsWindowVisible());
                          // The page is a window owned by the sheet and not a child of it. Windows
                          // does not move owned windows along with their owner, so the sheet has
                          // to do that itself, as the second half of this test checks.
                          EXPECT_EQ(::GetWindow(sheet.m_pPage->m_hWnd, GW_OWNER), sheet.m_hWnd);
                          const RECT tabRect = window_rect(sheet.m_tab.m_hWnd);
                          const RECT page = window_rect(sheet.m_pPage->m_hWnd);
                          EXPECT_EQ(page.left, tabRect.left + 2);
                          EXPECT_EQ(page.top, tabRect.top + 22);
                          // With the left edge 2 pixels in and the width 4 smaller, 2 pixels of
                          // the tab control stay free on the right. Likewise 22 above and 24 less
                          // in height leave 2 below.
                          EXPECT_EQ(page.right - page.left, tabRect.right - tabRect.left - 4);
                          EXPECT_EQ(page.bottom - page.top, tabRect.bottom - tabRect.top - 24);
                          // The focus may be on the sheet or on a control inside it. As an owned
                          // window the page is not a child of the sheet, so focus on a page
                          // control would fail this check.
                          EXPECT_TRUE(GetFocus() == sheet.m_hWnd || ::IsChild(sheet.m_hWnd, GetFocus()));
                      }}));
    }
    // Moved, the sheet takes its page along to its client origin + (4, 29), keeping the page's size.
    RunSheet({ChooseTab(4), [&](COptionsDlg& sheet) {
                  // The size has to be read before the move, since it is the reference for the
                  // last two checks.
                  const RECT before = window_rect(sheet.m_pPage->m_hWnd);
                  const RECT sheetRect = window_rect(sheet.m_hWnd);
                  // SWP_NOSIZE makes the two zeros for width and height ignored. The shifts of 37
                  // and 11 differ, so a mix-up of the two axes would show.
                  sheet.SetWindowPos(nullptr, sheetRect.left + 37, sheetRect.top + 11, 0, 0,
                                     SWP_NOSIZE | SWP_NOZORDER);
                  const POINT origin = client_origin(sheet.m_hWnd);
                  // No messages are pumped between the move and this line, so the page must
                  // already have been moved when SetWindowPos returns.
                  const RECT after = window_rect(sheet.m_pPage->m_hWnd);
                  EXPECT_EQ(after.left, origin.x + 4);
                  EXPECT_EQ(after.top, origin.y + 29);
                  EXPECT_EQ(after.right - after.left, before.right - before.left);
                  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
              }});
}

TEST_F(OptionsSheetTest, ClosingTheSheetOrSwitchingTabsWritesNothing) {
    struct Case {
        const char* name;
        // This runs after two fields of the console page have been edited and the focus is back on
        // the sheet.
        std::function<void(COptionsDlg&)> close;
        // Handed to RunSheet as its last argument. Switching tabs does not end the sheet, so that
        // row has false here and still expects IDCANCEL as the result.
        bool closes;
        INT_PTR result;
    };
    const Case cases[] = {
        {"Esc on the sheet", [](COptionsDlg&) { DialogDesktop::queue_key(VK_ESCAPE); }, true, IDCANCEL},
        {"Enter on the sheet", [](COptionsDlg&) { DialogDesktop::queue_key(VK_RETURN); }, true, IDOK},
        {"another tab", [](COptionsDlg& sheet) { click_tab(sheet, 3); }, false, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for every row, so that a write made in one row is not blamed on the next.
        const SettingsSnapshot before = Snapshot();
        const INT_PTR result = RunSheet({ChooseTab(0),
                                         [](COptionsDlg& sheet) {
                                             // The two edits cover both stores: the delay belongs
                                             // to the registry and the start verb to the settings
                                             // file.
                                             type_into_page(sheet, IDC_CONSOLE_DELAY, "321");
                                             type_into_page(sheet, IDC_CONSOLE_START_VERB, "BEGIN");
                                         },
                                         [&](COptionsDlg& sheet) {
                                             // Typing left the focus in a page field, and a queued
                                             // key goes to the window with the focus. Without this
                                             // line Esc or Enter would act on the page, where
                                             // Enter means its OK button and saves.
                                             sheet.SetFocus();
                                             c.close(sheet);
                                         }},
                                        c.closes);
        EXPECT_EQ(result, c.result);
        // This holds even for the row ending in IDOK: the sheet's own OK does not save what was
        // typed into an open page.
        EXPECT_TRUE(NothingRewritten(before));
    }
}

TEST_F(OptionsSheetTest, F1OverTheSheetOpensTheMenuHelpAtItsContext) {
    // Drops requests recorded earlier, so that the front entry below is the one made by this F1.
    help_requests_clear();
    RunSheet({[&](COptionsDlg& sheet) {
        sheet.SetFocus();
        DialogDesktop::queue_key(VK_F1);
    }});
    // The help request went to the menu help file with context 1210 (the layer records help requests).
    const std::vector<HelpRequest> requests = help_requests();
    // It must be an assertion that stops the test, because front() on an empty vector is
    // undefined.
    ASSERT_FALSE(requests.empty());
    EXPECT_TRUE(requests.front().html);
    EXPECT_EQ(requests.front().file, "ostmenu.chm");
    EXPECT_EQ(requests.front().command, HH_HELP_CONTEXT);
    EXPECT_EQ(requests.front().context, OPTIONS_HELP_CONTEXT);
}

// Each page's layout: every control inside the page and left of the OK and Cancel buttons, no two controls
// over each other unless one is a group box around the other; a screenshot of the sheet with each page is
// left beside the test program (screenshots/options_<tab>.png).
TEST_F(OptionsSheetTest, EveryPageFitsItsBodyAndIsPhotographed) {
    // The link /proc/self/exe leads to the running program, so the folder does not depend on the
    // working directory.
    const std::filesystem::path shots =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
    std::filesystem::create_directories(shots);
    for (int tab = 0; tab < 8; ++tab) {
        SCOPED_TRACE(tab);
        RunSheet(Then(OpenPage(tab), {[&](COptionsDlg& sheet) {
                          ASSERT_NE(sheet.m_pPage, nullptr);
                          HWND page = sheet.m_pPage->m_hWnd;
                          RECT client{};
                          ::GetClientRect(page, &client);
                          // The left edge of OK is the right-hand limit for the other controls. A
                          // null source window means screen coordinates, and the count of 2 maps
                          // both corners of the RECT into page coordinates, the same system as the
                          // client rectangle.
                          const RECT ok = [&] {
                              RECT r = window_rect(::GetDlgItem(page, IDOK));
                              MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
                              return r;
                          }();
                          struct Item {
                              int id;
                              RECT r;
                              bool group;
                          };
                          std::vector<Item> items;
                          // Walks the page's direct children in window order, hidden ones
                          // included.
                          for (HWND c = ::GetWindow(page, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
                              const int id = GetDlgCtrlID(c);
                              // Both buttons are left out because they could not lie left of the
                              // limit that OK itself sets.
                              if (id == IDOK || id == IDCANCEL) continue;
                              RECT r = window_rect(c);
                              MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
                              char cls[32] = {};
                              GetClassName(c, cls, sizeof cls);
                              // A group box is a window of class "Button" whose type is kept in
                              // the low four style bits. The class is tested as well, because
                              // other classes use those bits for other things.
                              const bool group = std::string(cls) == "Button" &&
                                                 (GetWindowLong(c, GWL_STYLE) & 0xF) == BS_GROUPBOX;
                              items.push_back({id, r, group});
                              EXPECT_GE(r.left, 0) << id;
                              EXPECT_GE(r.top, 0) << id;
                              EXPECT_LE(r.right, ok.left) << id;
                              EXPECT_LE(r.bottom, client.bottom) << id;
                          }
                          // The inner loop starts at i + 1, so every pair is compared once: three
                          // items give 0-1, 0-2 and 1-2.
                          for (size_t i = 0; i < items.size(); ++i)
                              for (size_t j = i + 1; j < items.size(); ++j) {
                                  const Item &a = items[i], &b = items[j];
                                  RECT both{};
                                  // Touching edges are no overlap: a control ending at x = 50 and
                                  // one starting at x = 50 have an empty intersection and are
                                  // skipped.
                                  if (!IntersectRect(&both, &a.r, &b.r)) continue;
                                  // If neither control is a group box, b becomes the outer one and
                                  // the group test in `contained` fails, so the overlap is
                                  // reported. Of two group boxes, the earlier in window order has
                                  // to surround the later.
                                  const Item& outer = a.group ? a : b;
                                  const Item& inner = a.group ? b : a;
                                  const bool contained = outer.group && inner.r.left >= outer.r.left &&
                                                         inner.r.right <= outer.r.right &&
                                                         inner.r.top >= outer.r.top &&
                                                         inner.r.bottom <= outer.r.bottom;
                                  EXPECT_TRUE(contained) << a.id << " and " << b.id << " overlap";
                              }
                          // The layout check over the page as its code filled it: captions, combo box
                          // items and list view headings fit their controls.
                          layout_check::expect_dialog_laid_out(page, sheet.m_pPage->TemplateId());
                          ::UpdateWindow(page);
                          const std::string png =
                              (shots / ("options_" + std::to_string(tab) + ".png")).string();
                          // The page was repainted just before, so that drawing still pending does
                          // not leave gaps in the picture.
                          EXPECT_TRUE(ui_screenshot(png.c_str(), sheet.m_hWnd));
                      }}));
    }
}

TEST_F(OptionsSheetTest, TheMainWindowIsActiveAgainAfterTheSheet) {
    // OK on the page closes the page and leaves the sheet up, so a second step has to close the
    // sheet with Esc.
    RunSheet({ChooseTab(0), [](COptionsDlg& sheet) { click_page_item(sheet, IDOK); },
              [](COptionsDlg& sheet) {
                  sheet.SetFocus();
                  DialogDesktop::queue_key(VK_ESCAPE);
              }},
             true);
    // Lets messages still queued from the closing be handled before the active window is read.
    desk_.pump();
    EXPECT_EQ(GetActiveWindow(), frame_->m_hWnd);
}
