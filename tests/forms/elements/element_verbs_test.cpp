// The element built-ins on a running form: each is called through its row of the built-in verb table while
// the form's modal loop waits, as an event verb calls it.
#include <gtest/gtest.h>

#include <fstream>

#include "forms/pictures/bitmap_wnd.h"
#include "forms/runtime/form_dialog.h"
#include "platform/controls/date_time.h"
#include "platform/controls/list_view.h"
#include "platform/controls/progress_bar.h"
#include "platform/controls/tab_control.h"
#include "platform/testing/driver.h"
#include "tests/forms/elements/element_calls.h"
#include "tests/forms/runtime/form_run_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// These are positions in BuiltinVerbTable and index it directly; the order of that table and these
// numbers have to change together.
constexpr DWORD ROW_PROGRESS_RANGE = 51, ROW_PROGRESS_POSITION = 91, ROW_SET_PROPERTY = 234,
                ROW_GET_PROPERTY = 235, ROW_INSERT_TAB = 271, ROW_CURRENT_TAB = 272, ROW_RECTANGLE = 273,
                ROW_SELECT_TAB = 314, ROW_COLOUR = 336, ROW_SELECTION = 359;

const std::string kBitmap = test_source_dir() + "/tests/platform/fixtures/bmp/sixteen_info_24.bmp"; // 13 x 7

ElementRecord* element(DWORD number) {
    return running_element(number);
}

// The handler sees only the start of the array, so the caller must give as many operands, in the
// same order, as the row expects. The result is the handler's own return value.
int call_row(DWORD row, std::vector<void*> operands) {
    return BuiltinVerbTable[row].handler->call(operands.data());
}

// Serves verbs whose answer is the return value: the cells live only for this call, so anything
// written into them is lost. Each cell is allocated on its own, which keeps the operand pointers
// valid while the vector of cells grows.
int number_cell(DWORD row, DWORD e, std::initializer_list<const char*> values) {
    std::vector<std::unique_ptr<Cell>> cells;
    std::vector<void*> operands{element(e)};
    for (const char* v : values) {
        cells.push_back(std::make_unique<Cell>(v));
        operands.push_back(cells.back()->cell);
    }
    return call_row(row, operands);
}

std::string get_property(DWORD e, const char* number) {
    // The result starts with a marker text, so a read that writes nothing can be told from one
    // that gives an empty text.
    Cell n(number), result("unchanged");
    call_row(ROW_GET_PROPERTY, {element(e), n.cell, result.cell});
    return shown(result);
}

// Takes a finished cell because the kind of value matters for some properties: a picture can be a
// number, a file name or an image. The overload below covers plain text.
void set_property(DWORD e, const char* number, Cell& value) {
    Cell n(number);
    call_row(ROW_SET_PROPERTY, {element(e), n.cell, value.cell});
}
void set_property(DWORD e, const char* number, const char* value) {
    Cell v(value);
    set_property(e, number, v);
}

// Gives 0 x 0 without a bitmap, so a missing picture fails a width check and needs no test of its
// own.
SIZE bitmap_size(HANDLE bitmap) {
    BITMAP bm{};
    if (bitmap) GetObject(static_cast<HGDIOBJ>(bitmap), sizeof bm, &bm);
    return {bm.bmWidth, bm.bmHeight};
}

} // namespace

// The checks run in the script because the elements can only be reached while the form is up.
// Failures are gathered as texts and compared once the form has closed.
TEST_F(FormRunTest, ElementVerbsReadAndChangeTheRunningFormsElements) {
    desk.ProgramResources("stock_pictures.rct");
    FormItem f;
    f.Set(2, 300).Set(3, 200);
    const DWORD edit = f.Add(ELEMENT_EDIT_FIELD, 5, 5, 60, 12);
    f.Text(edit, 43, "first tag");
    const DWORD check = f.Add(ELEMENT_CHECK_BOX, 5, 20, 60, 10);
    const DWORD button = f.Add(ELEMENT_PUSHBUTTON, 5, 35, 50, 40);
    const DWORD when = f.Add(ELEMENT_DATE_TIME, 70, 5, 80, 12);
    const DWORD rich = f.Add(ELEMENT_RICH_EDIT, 70, 20, 80, 30);
    const DWORD painted = f.Add(ELEMENT_PICTURE, 160, 5, 40, 20);
    f.Prop(painted, 28, 2).Text(painted, 9, kBitmap);
    const DWORD text = f.Add(ELEMENT_TEXT_FIELD, 5, 80, 60, 10);
    // One step: act makes the change, then the property of the element is read and compared with
    // the expected text; what names the step in a failure.
    struct Step {
        const char* what;
        std::function<void()> act;
        DWORD element;
        const char* property;
        std::string expected;
    };
    std::vector<std::string> failures;
    desk.script([&] {
        Cell bmp(kBitmap.c_str());
        // The steps build on each other and must keep their order. The width is read after the
        // move to show that it stayed at 60, and the refused check state 3 has to leave the 2 of
        // the step before.
        const Step steps[] = {
            {"x of an edit field", [&] { set_property(edit, "0", "40"); }, edit, "0", "40"},
            {"width unchanged", [] {}, edit, "2", "60"},
            {"text in and out in the OEM code page", [&] { set_property(edit, "8", "Caf\x82"); }, edit, "8",
             "Caf\x82"},
            {"disabled", [&] { set_property(edit, "15", "0"); }, edit, "15", "0"},
            {"enabled", [&] { set_property(edit, "15", "1"); }, edit, "15", "1"},
            {"read-only", [&] { set_property(edit, "73", "1"); }, edit, "73", "1"},
            {"tag as stored", [] {}, edit, "43", "first tag"},
            {"tag changed", [&] { set_property(edit, "43", "second"); }, edit, "43", "second"},
            {"tag kept as OEM", [&] { set_property(edit, "43", "\xC9\xCD\xBB"); }, edit, "43",
             "\xC9\xCD\xBB"},
            {"an unknown property leaves the result", [&] { set_property(edit, "99", "1"); }, edit, "99",
             "unchanged"},
            {"check state 2", [&] { set_property(check, "29", "2"); }, check, "29", "2"},
            {"check state 3 is ignored", [&] { set_property(check, "29", "3"); }, check, "29", "2"},
            {"check state 0", [&] { set_property(check, "29", "0"); }, check, "29", "0"},
            {"no check state on an edit field", [] {}, edit, "29", "unchanged"},
            {"date and time", [&] { set_property(when, "8", "2003 05 07 14 30 00"); }, when, "8",
             "2003 05 07 14 30 00"},
            {"rich edit read-only", [&] { set_property(rich, "73", "1"); }, rich, "73", "1"},
            {"painted picture width through its record", [&] { set_property(painted, "2", "100"); }, painted,
             "2", "100"},
            {"painted picture left", [] {}, painted, "0", "160"},
            {"text field text", [&] { set_property(text, "8", "Hello"); }, text, "8", "Hello"},
        };
        for (const Step& s : steps) {
            s.act();
            const std::string got = get_property(s.element, s.property);
            // Properties 0 to 3 are positions and sizes in dialog units, which lose up to one unit
            // on the way to pixels and back: for 40, a 39 passes but a 41 does not. The length
            // test is needed because the comparison is by text, where 15 and 29 also sort before
            // 4.
            const int tolerance =
                std::string(s.property) < "4" && std::string(s.property).size() == 1 ? 1 : 0;
            const bool near = tolerance && std::atoi(got.c_str()) >= std::atoi(s.expected.c_str()) - 1 &&
                              std::atoi(got.c_str()) <= std::atoi(s.expected.c_str());
            if (got != s.expected && !near) failures.push_back(std::string(s.what) + ": " + got);
        }
        // Property 12 of a pushbutton: the number 3 is the stop picture (32 x 32); a file; a BMP image.
        struct Picture {
            Cell value;
            SIZE size;
        };
        Cell three;
        // The number has to be stored as a number. The kind of the cell chooses the source of the
        // picture: a number picks a stock picture, a text names a file and binary bytes are the
        // image itself.
        CConvert().SetIntValue(three.cell, 3);
        set_property(button, "12", three);
        // The width tells the pictures apart: 32 for the stock picture and 13 for the file set
        // after it.
        if (bitmap_size(
                reinterpret_cast<HANDLE>(SendMessage(form_control(button), BM_GETIMAGE, IMAGE_BITMAP, 0)))
                .cx != 32)
            failures.push_back("stock picture 3");
        set_property(button, "12", bmp);
        if (bitmap_size(
                reinterpret_cast<HANDLE>(SendMessage(form_control(button), BM_GETIMAGE, IMAGE_BITMAP, 0)))
                .cx != 13)
            failures.push_back("picture file");
        std::ifstream in(kBitmap, std::ios::binary);
        const std::string image((std::istreambuf_iterator<char>(in)), {});
        Cell binary;
        binary.set_bytes(image.data(), image.size(), VALUE_BINARY);
        // The button still holds the bitmap from the file. It is removed first, or the test for
        // any bitmap below would pass even if the binary value were ignored.
        SendMessage(form_control(button), BM_SETIMAGE, IMAGE_BITMAP, 0);
        set_property(button, "12", binary);
        if (!SendMessage(form_control(button), BM_GETIMAGE, IMAGE_BITMAP, 0)) failures.push_back("BMP image");
        // Focus, given outside the form's start.
        set_property(edit, "18", "1");
        if (GetFocus() != form_control(edit)) failures.push_back("focus");
        // Visibility cannot be read: a box says so and the result stays.
        if (get_property(edit, "19") != "unchanged") failures.push_back("visible read");
        set_property(edit, "19", "0");
        if (IsWindowVisible(form_control(edit))) failures.push_back("hidden");
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    // Runs the form's modal loop and returns after the Escape queued at the end of the script, so
    // the script has to be set up before this call.
    RunFormVerb(f);
    EXPECT_FALSE(desk.steps_left());
    EXPECT_EQ(failures, std::vector<std::string>{});
    // The whole run gives a single box, the one for reading property 19. The unknown property 99
    // and the refused check state therefore pass without a message.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Get property visible not supported");
}

TEST_F(FormRunTest, TabsProgressBarsColoursRectanglesAndSelections) {
    FormItem f;
    f.Set(2, 300).Set(3, 200);
    const DWORD tabs = f.Add(ELEMENT_TAB_CONTROL, 5, 5, 150, 100);
    const DWORD bar = f.Add(ELEMENT_PROGRESS_BAR, 5, 110, 100, 10);
    const DWORD view = f.Add(ELEMENT_LIST_VIEW, 160, 5, 100, 60);
    const DWORD edit = f.Add(ELEMENT_EDIT_FIELD, 160, 70, 100, 12);
    // Where 0 is the expected answer the variable starts at -1, so a step that never ran cannot
    // pass for a result.
    std::vector<std::string> tabTexts;
    int current = 0, previous = 0, rangeHigh = 0, rangeLow = -1, stepBefore = 0, position = -1;
    int x = 0, y = 0, w = 0, h = 0;
    COLORREF background = 0;
    DWORD selStart = 0, selEnd = 0;
    HWND focusAfterStart = nullptr;
    UINT pending = 0;
    desk.script([&] {
        // Positions count from 1. The first insertion, at 0, gives Second; First at 1 pushes it to
        // position 2, and Third at 3 goes to the end.
        number_cell(ROW_INSERT_TAB, tabs, {"0", "Second"});
        number_cell(ROW_INSERT_TAB, tabs, {"1", "First"});
        number_cell(ROW_INSERT_TAB, tabs, {"3", "Third"});
        for (int i = 0; i < 3; ++i) {
            char buf[32] = {};
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = buf;
            item.cchTextMax = sizeof buf;
            // The control itself counts its tabs from 0, unlike the verbs.
            SendMessage(form_control(tabs), TCM_GETITEMA, WPARAM(i), reinterpret_cast<LPARAM>(&item));
            tabTexts.push_back(buf);
        }
        number_cell(ROW_SELECT_TAB, tabs, {"3"});
        // The return value is the tab selected before, as the control's index from 0: tab 3 gives
        // 2. The current tab read next is a position from 1, so tab 2 gives 2 as well.
        previous = number_cell(ROW_SELECT_TAB, tabs, {"2"});
        Cell result;
        call_row(ROW_CURRENT_TAB, {element(tabs), result.cell});
        current = std::atoi(shown(result).c_str());

        number_cell(ROW_PROGRESS_RANGE, bar, {"-5", "0", "7"});
        // The second call returns the step set by the first, 7. The range afterwards is 0 to 100
        // although 0 was given for its upper end, so a bar never ends up with an empty range here.
        stepBefore = number_cell(ROW_PROGRESS_RANGE, bar, {"0", "0", "0"});
        PBRANGE range{};
        SendMessage(form_control(bar), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
        rangeLow = range.iLow;
        rangeHigh = range.iHigh;
        number_cell(ROW_PROGRESS_POSITION, bar, {"30"});
        // A position far beyond the range puts the bar at 0; it neither stops at 100 nor keeps the
        // 30 set before.
        number_cell(ROW_PROGRESS_POSITION, bar, {"70000"});
        position = int(SendMessage(form_control(bar), PBM_GETPOS, 0, 0));

        // The colour part 256 does not fit a byte and comes out as 0, which gives RGB(255, 0, 1).
        number_cell(ROW_COLOUR, view, {"255", "256", "1", "0"});
        background = COLORREF(SendMessage(form_control(view), LVM_GETBKCOLOR, 0, 0));

        Cell cx, cy, cw, ch;
        // This is the room inside the tab control, not its outer rectangle: from 5, 5, 150 x 100
        // it is 5 further right, 25 further down, 10 narrower and 30 lower, giving 10, 30, 140 x
        // 70. The unit of tolerance allows for rounding between pixels and dialog units.
        call_row(ROW_RECTANGLE, {element(tabs), cx.cell, cy.cell, cw.cell, ch.cell});
        x = std::atoi(shown(cx).c_str());
        y = std::atoi(shown(cy).c_str());
        w = std::atoi(shown(cw).c_str());
        h = std::atoi(shown(ch).c_str());

        SetWindowText(form_control(edit), "abcdefgh");
        // While the form starts the selection only asks for the focus.
        form_run_state().formStarting = 1;
        number_cell(ROW_SELECTION, edit, {"2", "5", "0"});
        // The request is kept as the element number plus 4096, and the focus itself must not have
        // moved yet.
        pending = form_run_state().pendingFocus;
        focusAfterStart = GetFocus();
        // The start is ended by hand, and the request is dropped with it so that the next call is
        // judged on its own effect.
        form_run_state().formStarting = 0;
        form_run_state().pendingFocus = 0;
        // The same call now selects at once. The edit control counts from 0 and excludes the end,
        // so 2 to 5 marks "cde" of "abcdefgh".
        number_cell(ROW_SELECTION, edit, {"2", "5", "0"});
        SendMessage(form_control(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                    reinterpret_cast<LPARAM>(&selEnd));
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    RunFormVerb(f);
    EXPECT_EQ(tabTexts, (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(previous, 2);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(rangeLow, 0);
    EXPECT_EQ(rangeHigh, 100);
    EXPECT_EQ(stepBefore, 7);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(background, RGB(255, 0, 1));
    EXPECT_NEAR(x, 10, 1);
    EXPECT_NEAR(y, 30, 1);
    EXPECT_NEAR(w, 140, 1);
    EXPECT_NEAR(h, 70, 1);
    EXPECT_EQ(pending, 4096 + edit);
    EXPECT_NE(focusAfterStart, form_control(edit));
    EXPECT_EQ(selStart, 2u);
    EXPECT_EQ(selEnd, 5u);
}

// Property 28 decides how a picture is shown: with 0 it gets a window of its own, with 2 the form
// paints it. The same binary image is given to both kinds, because they store it in different
// places.
TEST_F(FormRunTest, PictureValuesReachPictureWindowsAndTheFormsSharedPicture) {
    std::ifstream in(kBitmap, std::ios::binary);
    const std::string image((std::istreambuf_iterator<char>(in)), {});
    FormItem f;
    f.Set(2, 300).Set(3, 200);
    const DWORD window = f.Add(ELEMENT_PICTURE, 5, 5, 60, 40);
    f.Prop(window, 28, 0).Text(window, 9, "none.bmp");
    const DWORD first = f.Add(ELEMENT_PICTURE, 80, 5, 40, 30);
    f.Prop(first, 28, 2).Text(first, 9, "none.bmp");
    const DWORD second = f.Add(ELEMENT_PICTURE, 130, 5, 40, 30);
    f.Prop(second, 28, 2).Text(second, 9, kBitmap);
    bool windowHasDib = false, windowKeepsName = true, bothShared = false;
    COLORREF firstInside = 0, secondInside = 0;
    desk.script([&] {
        Cell binary;
        binary.set_bytes(image.data(), image.size(), VALUE_BINARY);
        set_property(window, "12", binary);
        CFormDialog* dialog = form_run_state().currentForm;
        // The first element is the only picture with a window, hence index 0. The image replaces
        // the file name, so the name must be gone afterwards.
        windowHasDib = dialog->m_bitmapWindows[0]->m_dib != nullptr;
        windowKeepsName = dialog->m_bitmapWindows[0]->m_fileName != nullptr;
        // Both painted pictures show the one shared image.
        set_property(first, "12", binary);
        set_property(second, "12", binary);
        // The entries 6 and 14 belong to the two painted pictures. Both must be 0 once the form's
        // shared image stands in for them, including the second, which began with a valid file.
        bothShared =
            dialog->m_sharedDib && dialog->m_pictureRecords[6] == 0 && dialog->m_pictureRecords[14] == 0;
        // The new image has to be painted before its pixels are read.
        UpdateWindow(running_form());
        // The corners repeat the elements' dialog units, 80 + 40 = 120 and 5 + 30 = 35, and are
        // then turned into pixels of the running form.
        RECT a{80, 5, 120, 35}, b{130, 5, 170, 35};
        MapDialogRect(running_form(), &a);
        MapDialogRect(running_form(), &b);
        firstInside = window_pixel(running_form(), (a.left + a.right) / 2, (a.top + a.bottom) / 2);
        secondInside = window_pixel(running_form(), (b.left + b.right) / 2, (b.top + b.bottom) / 2);
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    RunFormVerb(f);
    EXPECT_FALSE(desk.steps_left());
    EXPECT_TRUE(windowHasDib);
    EXPECT_FALSE(windowKeepsName);
    EXPECT_TRUE(bothShared);
    // A colour other than the dialog's background shows that something was painted; the equal
    // centres of two pictures of the same size show that it is the same image.
    EXPECT_NE(firstInside, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(firstInside, secondInside);
    // The first painted picture's missing file was reported once, at the first paint, before its value came.
    EXPECT_EQ(boxes.boxes.size(), 1u);
}
