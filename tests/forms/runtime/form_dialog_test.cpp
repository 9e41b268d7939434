/*
 * Runs small forms built in memory and looks at their real windows while they are up. Each test
 * fills a FormItem, queues a desk script and calls RunFormVerb; the script reads pixels, messages
 * or run state into locals captured by reference and then queues Escape, which ends the form. The
 * script has to be queued before the verb is called, and a script without the Escape would leave
 * the form open. The checks come after the verb has returned, so whatever lives only as long as
 * the form must be copied out by the script.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/controls/list_view.h"
#include "platform/controls/tooltips.h"
#include "platform/testing/driver.h"
#include "runtime/debugger/debugger_state.h"
#include "tests/forms/runtime/form_run_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

namespace {

const std::string kBitmap = test_source_dir() + "/tests/platform/fixtures/bmp/sixteen_info_24.bmp"; // 13 x 7

} // namespace

TEST_F(FormRunTest, TheBackgroundColourFillsTheFormEdgeToEdge) {
    struct Case {
        std::string colour;
        COLORREF expected;
    };
    // An empty colour text stands for the system's button face colour.
    const Case cases[] = {{"0,0,255", RGB(0, 0, 255)}, {"", GetSysColor(COLOR_BTNFACE)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        FormItem f;
        f.Set(2, 100).Set(3, 50).SetText(52, c.colour);
        COLORREF corner = 0, far = 0;
        desk.script([&] {
            RECT r{};
            GetClientRect(running_form(), &r);
            corner = window_pixel(running_form(), 0, 0);
            // The right and bottom edges of a client rectangle lie just outside it, so the last
            // pixel is one less each way.
            far = window_pixel(running_form(), r.right - 1, r.bottom - 1);
            DialogDesktop::queue_key(VK_ESCAPE);
        });
        RunFormVerb(f);
        EXPECT_EQ(corner, c.expected);
        EXPECT_EQ(far, c.expected);
    }
}

TEST_F(FormRunTest, ElementsAreSetUpOnceTheirControlsExist) {
    FormItem f;
    f.Set(2, 250).Set(3, 150);
    DWORD masked = f.Add(ELEMENT_EDIT_FIELD, 5, 5, 50, 12);
    // The masked field has property 17 set to 4 as well, so its mask in property 34 has to win
    // over a limit that is really there.
    f.Prop(masked, 34, 5).Prop(masked, 17, 4).Text(masked, 55, "Amount");
    DWORD limited = f.Add(ELEMENT_EDIT_FIELD, 5, 20, 50, 12);
    f.Prop(limited, 17, 4).Text(limited, 55, " ");
    DWORD view = f.Add(ELEMENT_LIST_VIEW, 60, 5, 100, 50);
    // Property 41 asks for no columns, and still the view gets a first one, titled "Col 1". The
    // bare view, with property 28 at 2, gets none.
    f.Prop(view, 28, 0).Prop(view, 41, 0).Prop(view, 30, 40);
    DWORD bare = f.Add(ELEMENT_LIST_VIEW, 60, 60, 100, 50);
    f.Prop(bare, 28, 2);
    DWORD big = f.Add(ELEMENT_SUPER_TEXT, 5, 40, 50, 30);
    // Property 23 picks the font's effects: 31 gives underline and strike-out without italic, and
    // 33 on the plain element gives none of the three.
    f.Prop(big, 21, 250).Prop(big, 23, 31).Text(big, 8, "Big");
    DWORD plain = f.Add(ELEMENT_SUPER_TEXT, 5, 75, 50, 30);
    f.Prop(plain, 21, 10).Prop(plain, 23, 33);
    DWORD pictured = f.Add(ELEMENT_PUSHBUTTON, 5, 110, 40, 20);
    // The blanks before the path are deliberate input: the picture has to load in spite of them.
    f.Text(pictured, 9, "  " + kBitmap);
    HANDLE image = nullptr;
    LRESULT maskedLimit = 0, limit = 0, columns = 0, bareColumns = 0;
    LOGFONT bigFont{}, plainFont{};
    std::string title;
    int tools = 0;
    desk.script([&] {
        maskedLimit = SendMessage(form_control(masked), EM_GETLIMITTEXT, 0, 0);
        limit = SendMessage(form_control(limited), EM_GETLIMITTEXT, 0, 0);
        char text[32] = {};
        LVCOLUMN column{};
        column.mask = LVCF_TEXT;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        // Despite the variable's name this is no count: LVM_GETCOLUMN answers nonzero when the
        // column exists and writes its title to the buffer.
        columns = SendMessage(form_control(view), LVM_GETCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
        // Copied before the next call, which uses the same column structure and buffer for the
        // other view.
        title = text;
        bareColumns = SendMessage(form_control(bare), LVM_GETCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
        // GetObject copies the font's description, so it can be checked after the form and its
        // fonts are gone.
        GetObject(reinterpret_cast<HFONT>(SendMessage(form_control(big), WM_GETFONT, 0, 0)), sizeof bigFont,
                  &bigFont);
        GetObject(reinterpret_cast<HFONT>(SendMessage(form_control(plain), WM_GETFONT, 0, 0)),
                  sizeof plainFont, &plainFont);
        tools =
            int(SendMessage(form_run_state().currentForm->m_toolTips.GetSafeHwnd(), TTM_GETTOOLCOUNT, 0, 0));
        image = reinterpret_cast<HANDLE>(SendMessage(form_control(pictured), BM_GETIMAGE, IMAGE_BITMAP, 0));
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    RunFormVerb(f);
    EXPECT_GT(maskedLimit, 4); // a masked field takes its mask's length, not property 17
    EXPECT_EQ(limit, 4);
    EXPECT_NE(columns, 0);
    EXPECT_EQ(title, "Col 1");
    EXPECT_EQ(bareColumns, 0);
    EXPECT_EQ(bigFont.lfHeight, 36); // 250 counts as 20 points, times 1.8
    EXPECT_TRUE(bigFont.lfUnderline && bigFont.lfStrikeOut && !bigFont.lfItalic);
    EXPECT_TRUE(!plainFont.lfUnderline && !plainFont.lfStrikeOut && !plainFont.lfItalic);
    EXPECT_EQ(tools, 1); // a blank tip registers nothing
    EXPECT_NE(image, nullptr);
}

TEST_F(FormRunTest, TheFirstPaintFocusesTheLowestTabOrder) {
    FormItem f;
    f.Set(2, 200).Set(3, 100);
    DWORD first = f.Add(ELEMENT_EDIT_FIELD, 5, 5, 50, 12);
    // Property 6 is the tab order; the edit field has the lower number and so should take the
    // focus.
    f.Text(first, 8, "hello").Prop(first, 6, 1);
    DWORD other = f.Add(ELEMENT_PUSHBUTTON, 5, 30, 50, 12);
    f.Prop(other, 6, 2);
    int focused = 0;
    // Start values that no selection gives, so the check can pass only if EM_GETSEL has written
    // both. The whole text "hello" is selected, from 0 to 5.
    DWORD selStart = 1, selEnd = 0;
    desk.script([&] {
        focused = focus_id();
        SendMessage(form_control(first), EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                    reinterpret_cast<LPARAM>(&selEnd));
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    RunFormVerb(f);
    EXPECT_EQ(focused, 4096);
    EXPECT_EQ(selStart, 0u);
    EXPECT_EQ(selEnd, 5u);
}

TEST_F(FormRunTest, HelpAsksForTheFormsHelpContext) {
    std::vector<DWORD> asked;
    // Derives from the fixture's kind of host and replaces the help call alone, so the form runs
    // under it as under the usual one.
    struct HelpHost : PumpingHost {
        explicit HelpHost(std::vector<DWORD>& asked) : asked(asked) {}
        void ShowFormHelp(DWORD context) override { asked.push_back(context); }
        std::vector<DWORD>& asked;
    } host(asked);
    services_.InterpreterHost(&host);
    FormItem f;
    f.Set(2, 100).Set(3, 50).Set(14, 120);
    desk.script([&] {
        HELPINFO info{};
        info.cbSize = sizeof info;
        info.iContextType = HELPINFO_WINDOW;
        // SendMessage returns after the form has handled the help request, so the context is
        // recorded before Escape is queued.
        SendMessage(running_form(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    RunFormVerb(f);
    // The fixture's own host goes back in before the local one is destroyed at the end of the
    // test, as the services were given its address.
    services_.InterpreterHost(&pumping);
    EXPECT_EQ(asked, (std::vector<DWORD>{120}));
}

TEST_F(FormRunTest, PaintedPicturesReportMissingFilesAndStopAtUnknownStyles) {
    FormItem f;
    f.Set(2, 200).Set(3, 100);
    DWORD missing = f.Add(ELEMENT_PICTURE, 5, 5, 20, 20);
    f.Prop(missing, 28, 1).Text(missing, 9, "nowhere.bmp");
    DWORD shown = f.Add(ELEMENT_PICTURE, 30, 5, 20, 20);
    f.Prop(shown, 28, 2).Text(shown, 9, kBitmap);
    DWORD unknown = f.Add(ELEMENT_PICTURE, 60, 5, 20, 20);
    // Style 5 ends the drawing of pictures, so the elements' order matters: the stretched picture
    // before it is painted, and the missing file after it is not even looked for.
    f.Prop(unknown, 28, 5);
    DWORD never = f.Add(ELEMENT_PICTURE, 90, 5, 20, 20);
    f.Prop(never, 28, 1).Text(never, 9, "never.bmp");
    COLORREF before = 0, inside = 0;
    desk.script([&] {
        // The shown picture's place in dialog units, from 30, 5 to 30 + 20, 5 + 20. MapDialogRect
        // turns it into pixels, and the point read lies two pixels inside.
        RECT r{30, 5, 50, 25};
        MapDialogRect(running_form(), &r);
        inside = window_pixel(running_form(), r.left + 2, r.top + 2);
        before = GetSysColor(COLOR_BTNFACE);
        // A second paint draws again but does not report again.
        InvalidateRect(running_form(), nullptr, TRUE);
        UpdateWindow(running_form());
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    RunFormVerb(f);
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes)
        texts.push_back(b.text);
    const std::string gone = "Unable to find the picture file nowhere.bmp.  Are you sure it exists?";
    const std::string style = "Styles greater than 4 not supported.  Cannot continue with picture.";
    // Each message appears once although the form paints at least twice, and never.bmp is absent
    // because painting stopped before it.
    EXPECT_EQ(texts, (std::vector<std::string>{gone, style}));
    EXPECT_NE(inside, before); // the stretched bitmap is there
}

// Every element kind a dialog shows, written to the build tree's forms-every-kind.png for a look.
TEST_F(FormRunTest, AFormWithEveryElementKindRunsAndIsPictured) {
    FormItem f;
    f.Set(2, 300).Set(3, 200).SetText(8, "Every kind").Set(21, 8).SetText(20, "MS Sans Serif");
    struct Placed {
        DWORD kind;
        DWORD x, y, cx, cy;
        const char* text;
    };
    const Placed kinds[] = {
        {ELEMENT_PUSHBUTTON, 5, 5, 50, 14, "Button"},
        {ELEMENT_RADIO_BUTTON, 5, 22, 60, 10, "Radio"},
        {ELEMENT_CHECK_BOX, 5, 34, 60, 10, "Check"},
        {ELEMENT_TEXT_FIELD, 5, 48, 60, 10, "Text field"},
        {ELEMENT_EDIT_FIELD, 5, 60, 60, 12, "Edit"},
        {ELEMENT_MULTI_LINE_EDIT, 5, 75, 60, 30, "Multi\r\nline"},
        {ELEMENT_LIST_BOX, 70, 5, 60, 40, nullptr},
        {ELEMENT_COMBO_BOX, 70, 50, 60, 60, nullptr},
        {ELEMENT_FRAME_BOX, 135, 5, 70, 50, "Frame"},
        {ELEMENT_RECTANGLE, 140, 20, 20, 10, nullptr},
        {ELEMENT_PICTURE, 170, 20, 30, 30, nullptr},
        {ELEMENT_SUPER_TEXT, 5, 110, 80, 20, "Super"},
        {ELEMENT_TAB_CONTROL, 135, 60, 70, 30, nullptr},
        {ELEMENT_SCRIPT, 0, 0, 0, 0, nullptr},
        {ELEMENT_GRID, 210, 5, 80, 40, nullptr},
        {ELEMENT_PROGRESS_BAR, 210, 50, 80, 10, nullptr},
        {ELEMENT_DATE_TIME, 210, 65, 80, 12, nullptr},
        {ELEMENT_MONTH_CALENDAR, 90, 110, 120, 85, nullptr},
        {ELEMENT_RICH_EDIT, 215, 85, 80, 30, "Rich"},
        {ELEMENT_LIST_VIEW, 215, 120, 80, 50, nullptr},
    };
    for (const Placed& p : kinds) {
        DWORD e = f.Add(p.kind, p.x, p.y, p.cx, p.cy);
        if (p.text) f.Text(e, 8, p.text);
    }
    // 10 and 11 are places in the table above, counted from 0. A row put in before them shifts
    // both numbers.
    DWORD picture = 10;
    f.Prop(picture, 28, 2).Text(picture, 9, kBitmap);
    DWORD super = 11;
    f.Prop(super, 21, 12).Prop(super, 22, 700).Text(super, 53, "255,255,0").Text(super, 54, "255,0,0");
    const std::string png = test_data_dir() + "/../forms-every-kind.png";
    bool taken = false;
    int children = 0;
    desk.script([&] {
        // Walks the direct children only. The table has 20 kinds, three of them without a control,
        // which gives the 17 expected below.
        for (HWND c = GetWindow(running_form(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            ++children;
        taken = ui_screenshot(png.c_str(), running_form());
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    EXPECT_EQ(RunFormVerb(f), RUN_DONE);
    EXPECT_TRUE(taken);
    // Every kind but the script, the painted picture and the grid has a control (the combo box's list and the
    // tool tips are not the dialog's children).
    EXPECT_GE(children, 17);
    std::ifstream in(png, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    // A PNG file starts with a byte that is no letter, followed by the letters PNG, so the
    // comparison skips the first byte.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FormRunTest, ARunningGridIsHandedToThePrintEngine) {
    FormItem f;
    f.Set(2, 200).Set(3, 100);
    DWORD grid = f.Add(ELEMENT_GRID, 5, 5, 150, 80);
    // Property 40 is the number of rows, 41 of columns and 30 the column width in dialog units.
    // The engine is told one more of each for the headings: 4 rows and 3 columns.
    f.Prop(grid, 40, 3).Prop(grid, 41, 2).Prop(grid, 30, 40).Prop(grid, 42, 10);
    bool running = false;
    // The two widths start out different, so a script that did not run cannot make them agree.
    int rows = 0, columns = 0, width = 0, expectedWidth = -1;
    desk.script([&] {
        RECT r{0, 0, 40, 10};
        MapDialogRect(running_form(), &r);
        expectedWidth = r.right;
        PrintGridSource* source = print_grid_source();
        running = source && source->FormRunning();
        if (source) rows = source->Rows(), columns = source->Columns(), width = source->ColumnWidth(1);
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    RunFormVerb(f);
    EXPECT_TRUE(running);
    EXPECT_EQ(rows, 4); // the heading row and three
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(width, expectedWidth); // 40 dialog units
    // The source is there only while the form runs; asking after the verb has returned gives null.
    EXPECT_EQ(print_grid_source(), nullptr);
}

TEST_F(FormRunTest, ARightDoubleClickAsksForTheVerbStackOnlyWithTheStopSwitchOn) {
    for (BYTE enabled : {0, 1}) {
        SCOPED_TRACE(int(enabled));
        debugger_state().enableStop = enabled;
        // Cleared before the form starts, so a request left from the round before is not taken for
        // this one.
        run_interrupt_state().breakRequest = 0;
        FormItem f;
        f.Set(2, 100).Set(3, 50);
        BYTE asked = 0;
        desk.script([&] {
            SendMessage(running_form(), WM_RBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
            asked = run_interrupt_state().breakRequest;
            // The request is taken back as soon as it is noted, so that the rest of the run does
            // not act on it.
            run_interrupt_state().breakRequest = 0;
            DialogDesktop::queue_key(VK_ESCAPE);
        });
        RunFormVerb(f);
        // With the switch at 0 the request stays 0, and with it at 1 the request becomes 1, so one
        // comparison serves both rounds.
        EXPECT_EQ(asked, enabled);
    }
    // The debugger state is shared beyond this test, so the switch is put back to off.
    debugger_state().enableStop = 0;
}
