// The print built-ins through their handlers: a job run by verbs alone to the PDF printer, what each verb
// does without a job, the end statuses of a failing printer and of a cancelled job, fonts and settings, the
// grid of the running form and pictures.
#include "runtime/print/print_verbs.h"

#include <filesystem>

#include "platform/gdi/printing.h"
#include "runtime/device/output_device.h"
#include "runtime/interp/builtin_table.h"
#include "runtime/print/print_cancel_dialog.h"
#include "tests/core/values/value_test_util.h"
#include "tests/runtime/print/print_desk.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/support/test_paths.h"

namespace {

// Calls the print verbs directly with value cells and checks their statuses, the shared printer's
// state and the finished PDF. make and text fill the cells, a verb turns them into engine calls,
// and PrintDesk reads the document back or counts the message boxes. A dialog runs inside the verb
// that opens it, so its keys are scripted before the call. Cells and printer settings are reused
// within a test, so later steps often depend on what earlier ones stored.
class PrintVerbsTest : public ::testing::Test {
protected:
    CPrinter& printer() { return app_printer(); }
    // Gives the verb a fresh result cell and reads its shown text as a number, for verbs whose
    // only argument is the result.
    int result_of(const std::function<void(ValueCell*)>& verb) {
        Cell result;
        verb(result);
        return std::atoi(shown(result).c_str());
    }
    PrintDesk desk_;
};

// Hands back the same cell, so a value can be set within a call. Two arguments of one call need
// two cells, since the second text would replace the first.
Cell& text(Cell& cell, const char* t) {
    cell.set(t);
    return cell;
}

TEST_F(PrintVerbsTest, AJobRunByVerbsAlone) {
    Cell name("verb job"), mode, result, width("12.2"), number, line, code, face("Courier New"), size, weight,
        style, which, red, green, blue, distance, align;
    make(mode, "i:7"); // not a start mode: the print dialog, confirmed here
    // The key has to be queued first: verb_print_start does not return until the dialog is closed.
    desk_.desk.script([] { DialogDesktop::queue_key(VK_RETURN); });
    verb_print_start(name, mode, result);
    ASSERT_EQ(shown(result), "0");
    ASSERT_TRUE(printer().JobOpen());
    ASSERT_NE(print_engine_state().cancelBox, nullptr);

    make(distance, "i:10");
    make(align, "i:2");
    // Page 1 is already open, so this header is first printed on page 2; the checks at the end
    // look for it there and for its absence on page 1.
    verb_print_header(text(line, "Verbs page {#}"), distance, align);
    verb_print_line(text(line, "first line"));
    g_app_settings.usNumberFormat = 0;
    make(number, "n:1234.5");
    // The mask "12.2" gives the field and the decimals. A field does not end the line, so the
    // character printed next stands right behind the number.
    verb_print_field(width, number);
    // 65 is the character A, which makes the printed text "1.234,50A".
    make(code, "i:65");
    verb_print_char(code);
    make(size, "i:12");
    make(weight, "i:700");
    make(style, "i:12");
    // 0 picks the current style, which acts on the open job at once.
    make(which, "i:0");
    verb_print_font(face, size, weight, style, which);
    EXPECT_EQ(printer().current.style, 12);
    make(red, "i:255");
    make(green, "i:300"); // outside 0-255: 0
    make(blue, "i:0");
    verb_print_colour(red, green, blue, which);
    // A COLORREF holds red in its lowest byte, so 255 alone means full red, with the green of 300
    // taken as 0.
    EXPECT_EQ(GetTextColor(printer().m_hDC), COLORREF(255));
    verb_print_line(text(line, "styled line"));
    // Ending a page does not open the next one; verb_print_new_page has to follow before more text
    // is printed.
    EXPECT_EQ(result_of([](ValueCell* r) { verb_print_end_page(r); }), 0);
    EXPECT_EQ(result_of([](ValueCell* r) { verb_print_new_page(r); }), 0);
    verb_print_line(text(line, "second page"));
    EXPECT_EQ(result_of([](ValueCell* r) { verb_print_end_page(r); }), 0);
    EXPECT_EQ(result_of([](ValueCell* r) { verb_print_end(r); }), 0);
    EXPECT_FALSE(printer().JobOpen());
    EXPECT_EQ(print_engine_state().cancelBox, nullptr);

    const std::vector<std::string> pages = desk_.pages("verb job");
    ASSERT_GE(pages.size(), 2u);
    EXPECT_NE(pages[0].find("first line"), std::string::npos);
    EXPECT_NE(pages[0].find("1.234,50A"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("styled line"), std::string::npos);
    EXPECT_EQ(pages[0].find("Verbs page"), std::string::npos);
    EXPECT_NE(pages[1].find("Verbs page 2"), std::string::npos);
    EXPECT_NE(pages[1].find("second page"), std::string::npos);
    // A confirmed dialog and a job without errors leave no message behind.
    EXPECT_TRUE(desk_.boxes.texts.empty());
}

TEST_F(PrintVerbsTest, WithoutAJobVerbsRefuseOrAnswerTwo) {
    Cell a, b, c, d, e, r;
    make(a, "i:1");
    make(b, "i:10");
    make(c, "i:10");
    make(d, "i:10");
    // Used as the number of the style below, where 0 means the current one; that one needs a job,
    // while the stored styles do not.
    make(e, "i:0");
    struct Case {
        const char* verb;
        std::function<void()> run;
    } refused[] = {
        {"block", [&] { verb_print_block(a, b, c, d); }},
        {"bitmap", [&] { verb_print_bitmap(a, b, c, d); }},
        {"shape", [&] { verb_print_shape(a, b, c, d, e); }},
        {"grid", [&] { verb_print_grid(a, b, c, d); }},
        {"pen", [&] { verb_print_pen(a, b, c, d, e); }},
        {"brush", [&] { verb_print_brush(a, b, c, d); }},
        {"char", [&] { verb_print_char(a); }},
        {"font of the current style", [&] { verb_print_font(a, b, c, d, e); }},
        {"colour of the current style", [&] { verb_print_colour(a, b, c, e); }},
        {"setting 5", [&] { verb_printer_setting(text(r, "5"), b); }},
        {"setting 13", [&] { verb_printer_setting(text(r, "13"), b); }},
    };
    for (const Case& k : refused) {
        SCOPED_TRACE(k.verb);
        desk_.boxes.texts.clear();
        k.run();
        // Exactly one box: the refusal is reported once and the verb goes no further.
        EXPECT_EQ(desk_.shown(PRINT_MSG_NO_JOB), 1);
    }
    // These verbs have a result cell, so without a job they answer with status 2.
    for (auto verb : {&verb_print_new_page, &verb_print_end_page, &verb_print_end}) {
        verb(r);
        EXPECT_EQ(shown(r), "2");
    }
    // A line or field without a job goes to the output device's printer pass-through.
    output_device_state().selector = OUTPUT_SCREEN;
    verb_print_line(text(r, "pass-through"));
    // The selector was set to the screen just before, so this change can only come from the line
    // verb.
    EXPECT_EQ(output_device_state().selector, OUTPUT_PRINTER);
    // The selector is global state, so it is put back after the check.
    output_device_state().selector = OUTPUT_SCREEN;
    // Styles 1-4 are stored without a job; a which-style text is not a style number.
    desk_.boxes.texts.clear();
    Cell face("Times New Roman"), size, weight, style, which;
    make(size, "i:14");
    make(weight, "i:2000"); // outside 0-1000: keeps the stored weight
    make(style, "i:22");
    // 2 is the footer's style.
    make(which, "i:2");
    verb_print_font(face, size, weight, style, which);
    EXPECT_EQ(printer().footer.face, "Times New Roman");
    EXPECT_EQ(printer().footer.size, 14);
    // 2000 is refused on its own: face, size and style of the same call are stored, and the weight
    // stays at 400.
    EXPECT_EQ(printer().footer.weight, 400);
    EXPECT_EQ(printer().footer.style, 22);
    // A style code outside 0-22 counts as 0, which keeps the stored code; 31 and 32 among them.
    for (const char* outside : {"i:23", "i:31", "i:32", "i:40", "i:-1", "i:0"}) {
        // The footer's code is 22 from the call before the loop, so a value that got through would
        // show as something else.
        SCOPED_TRACE(outside);
        make(style, outside);
        verb_print_font(face, size, weight, style, which);
        EXPECT_EQ(printer().footer.style, 22);
    }
    Cell red, green, blue;
    make(red, "i:1");
    make(green, "i:2");
    make(blue, "i:3");
    // 4 is the colour of the grid's cells.
    make(which, "i:4");
    verb_print_colour(red, green, blue, which);
    // Red 1, green 2 and blue 3 pack to 1 + 2 x 256 + 3 x 65536 = 197121.
    EXPECT_EQ(printer().gridCell.colour, COLORREF(1 | 2 << 8 | 3 << 16));
    EXPECT_TRUE(desk_.boxes.texts.empty());
    // The cell now holds the text "2" instead of a number, so the verb falls back to the current
    // style, which needs a job.
    which.set("2");
    verb_print_colour(red, green, blue, which);
    EXPECT_EQ(desk_.shown(PRINT_MSG_NO_JOB), 1);
}

TEST_F(PrintVerbsTest, EndStatusesOfAFailingPrinterKeepTheJobOpen) {
    Cell name("failing"), mode, r;
    make(mode, "i:1");
    verb_print_start(name, mode, r);
    ASSERT_EQ(shown(r), "0");
    // A printer whose abort procedure stops the job.
    SetAbortProc(printer().m_hDC, [](HDC, int) -> BOOL { return FALSE; });
    verb_print_end_page(r);
    // 22 is the page status for SP_APPABORT, the same one a cancelled job gives.
    EXPECT_EQ(shown(r), "22");
    verb_print_end(r);
    EXPECT_EQ(shown(r), "31");
    // A failed end does not release the printer, so the verb can be called again and gives the
    // same status.
    EXPECT_TRUE(printer().JobOpen());
    verb_print_end(r);
    EXPECT_EQ(shown(r), "31");
    // The verb keeps failing with this abort procedure in place, so the engine is closed directly.
    printer().EndPrinting();
    EXPECT_FALSE(desk_.printed("failing"));
}

TEST_F(PrintVerbsTest, HugeNumbersAreHeldWithinTheirRange) {
    Cell item, value, r, name("huge"), mode, kind, big, text_;
    verb_printer_setting(text(item, "1"), text(value, "-99999999999999999999999"));
    // The sign is dropped and the millimetres are limited to PRINT_MAX_MM before they become
    // tenths, which keeps the product within an int.
    EXPECT_EQ(printer().leftMargin, PRINT_MAX_MM * 10);
    // A margin at the limit would leave no room on the page, so it goes back to 20 mm before the
    // job starts.
    verb_printer_setting(text(item, "1"), text(value, "20"));
    make(mode, "i:1");
    verb_print_start(name, mode, r);
    ASSERT_EQ(shown(r), "0");
    make(kind, "i:1");
    // The largest 32-bit int: ten times it, as in a change to tenths, would overflow if the value
    // were not limited first.
    big.set("2147483647");
    desk_.boxes.texts.clear();
    verb_print_shape(kind, big, big, big, big); // beyond the right margin: nothing
    EXPECT_TRUE(desk_.boxes.texts.empty());
    Cell zero;
    make(zero, "i:0");
    // Starting at the left margin, the shape is no longer skipped for its position, and its height
    // is what gets it refused.
    verb_print_shape(kind, zero, big, big, big);
    EXPECT_EQ(desk_.shown(52005), 1);
    // Ends the line, so that the field below starts at the left margin.
    verb_print_line(text(text_, ""));
    verb_print_field(text(value, "99999999999999"), text(text_, "cut"));
    EXPECT_EQ(printer().x, printer().pageWidth - printer().rightMargin);
    // The huge distance and pen values are accepted here; what is checked is that the job still
    // ends with status 0.
    verb_print_header(text(value, "far"), big, big);
    verb_print_pen(kind, big, big, big, big);
    verb_print_end(r);
    EXPECT_EQ(shown(r), "0");
}

// Page statuses begin at 21 and job statuses at 31. A job has no status of its own for SP_APPABORT
// and counts it as a general error, so from there on the last digits differ by one: SP_OUTOFDISK
// is 24 for a page and 33 for a job. 0 and the unlisted -9 also count as general errors. No
// printer is needed, hence the plain TEST.
TEST(PrintEndStatus, EachSystemCodeHasItsStatus) {
    struct Case {
        int code, page, job;
    } cases[] = {{SP_ERROR, 21, 31},
                 {0, 21, 31},
                 {SP_APPABORT, 22, 31},
                 {SP_USERABORT, 23, 32},
                 {SP_OUTOFDISK, 24, 33},
                 {SP_OUTOFMEMORY, 25, 34},
                 {-9, 21, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(print_end_page_status(c.code), c.page);
        EXPECT_EQ(print_end_job_status(c.code), c.job);
    }
}

TEST_F(PrintVerbsTest, EndingACancelledJobSucceedsAndReleasesThePrinter) {
    Cell name("cancelled"), mode, r;
    make(mode, "i:1");
    verb_print_start(name, mode, r);
    ASSERT_EQ(shown(r), "0");
    CPrintCancelDlg* box = print_engine_state().cancelBox;
    ASSERT_NE(box, nullptr);
    // Posted and not sent: the press waits in the queue until the abort procedure pumps it.
    PostMessage(box->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    verb_print_line(text(name, "dropped"));
    verb_print_end_page(r); // the abort procedure sees the button
    EXPECT_EQ(shown(r), "22");
    // After the abort the engine's page and end operations do nothing and answer 1, which the
    // verbs report as success, 0.
    verb_print_new_page(r);
    EXPECT_EQ(shown(r), "0");
    verb_print_end(r);
    EXPECT_EQ(shown(r), "0");
    // Unlike a failing printer, a cancelled job is closed by the end verb itself, so no further
    // call is needed.
    EXPECT_FALSE(printer().JobOpen());
    EXPECT_FALSE(desk_.printed("cancelled"));
}

TEST_F(PrintVerbsTest, PrinterInformationAndSettings) {
    Cell item, r, value;
    // Lengths come back in millimetres though the engine keeps tenths: a page width of 2150 gives
    // 215. Item 41 is empty because no printer has been named or started yet.
    struct Info {
        const char* item;
        const char* result;
    } infos[] = {{"1", "20"},
                 {"2", "25"},
                 {"7", "215"},
                 {"15", "1"},
                 {"31", "Arial"},
                 {"32", "10"},
                 {"100", "Unknown item"},
                 {"50", "Unknown item"},
                 {"41", ""}};
    for (const Info& i : infos) {
        SCOPED_TRACE(i.item);
        verb_printer_info(text(item, i.item), r);
        EXPECT_EQ(shown(r), i.result);
    }
    // The rows build on each other. The unknown item 77 must change nothing, and its check for 3
    // copies relies on the row for item 20 having set them. Margins lose their sign, so "-15"
    // becomes 150 tenths.
    struct Setting {
        const char* item;
        const char* value;
        std::function<int(CPrinter&)> field;
        int expected;
    } settings[] = {
        {"1", "-15", [](CPrinter& p) { return p.leftMargin; }, 150},
        {"4", "30", [](CPrinter& p) { return p.bottomMargin; }, 300},
        {"8", "297", [](CPrinter& p) { return p.storedPaperLength; }, 2970},
        {"15", "2", [](CPrinter& p) { return p.storedOrientation; }, 2},
        {"19", "9", [](CPrinter& p) { return p.storedPaperSize; }, 9},
        {"20", "3", [](CPrinter& p) { return p.copies; }, 3},
        {"32", "11", [](CPrinter& p) { return p.defaults.size; }, 11},
        {"35", "255", [](CPrinter& p) { return int(p.defaults.colour); }, 255},
        {"77", "5", [](CPrinter& p) { return p.copies; }, 3},
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.item);
        verb_printer_setting(text(item, s.item), text(value, s.value));
        EXPECT_EQ(s.field(printer()), s.expected);
    }
    verb_printer_setting(text(item, "41"), text(value, "PDF file"));
    EXPECT_EQ(printer().printerName, "PDF file");
    // The table above left the orientation at 2; the job below is to start upright.
    verb_printer_setting(text(item, "15"), text(value, "1"));

    // Positions inside a job: beyond the printable width the position stays.
    Cell name("positions"), mode;
    make(mode, "i:2");
    verb_print_start(name, mode, r);
    ASSERT_EQ(shown(r), "0");
    verb_printer_setting(text(item, "5"), text(value, "40"));
    // The position counts from the left margin, now 150 tenths: 40 mm puts x at 150 + 400 = 550.
    EXPECT_EQ(printer().x, printer().leftMargin + 400);
    desk_.boxes.texts.clear();
    verb_printer_setting(text(item, "5"), text(value, "900"));
    EXPECT_EQ(printer().x, printer().leftMargin + 400);
    EXPECT_EQ(desk_.shown(52007), 1);
    verb_printer_setting(text(item, "6"), text(value, "5000"));
    EXPECT_EQ(desk_.shown(52008), 1);
    verb_printer_info(text(item, "5"), r);
    // Read back from the left margin in millimetres. It is still 40, so the refused 900 left no
    // trace.
    EXPECT_EQ(shown(r), "40");
    verb_printer_info(text(item, "41"), r);
    EXPECT_EQ(shown(r), "PDF file");
    // Item 29 shows the page and font settings in a box.
    desk_.boxes.texts.clear();
    verb_printer_info(text(item, "29"), r);
    EXPECT_EQ(shown(r), "0");
    ASSERT_EQ(desk_.boxes.texts.size(), 1u);
    // rfind with position 0 matches only at the very start, so this checks the box's opening
    // lines: the heading, then paper size 9 both as default and as used.
    EXPECT_EQ(desk_.boxes.texts[0].rfind("\t\tdefault \tused \t\n\nPaper size \t   9\t   9\n", 0), 0u)
        << desk_.boxes.texts[0];
    // 15 is the margin that "-15" set in the table above.
    EXPECT_NE(desk_.boxes.texts[0].find("Left margin \t  15\n"), std::string::npos);
    verb_print_end(r);
    EXPECT_EQ(shown(r), "0");
}

// A grid of three rows (the heading row first) and three columns (the side heading first).
class FakeGrid : public PrintGridSource {
public:
    bool FormRunning() override { return true; }
    int Rows() override { return 3; }
    int Columns() override { return 3; }
    // The same width for each column, so the table's layout does not depend on the texts.
    int ColumnWidth(int) override { return 100; }
    int RowHeight(int) override { return 50; }
    // Indexes the array directly, so it answers only for rows and columns 0 to 2, the counts given
    // above.
    std::string CellText(int row, int column) override { return cells[row][column]; }
    // The last column is aligned differently from the others, so both alignments go through the
    // printer in one table.
    int CellAlignment(int, int column) override { return column == 2 ? 10 : 9; }
    COLORREF CellTextColour(int, int) override { return 0; }
    std::string cells[3][3] = {{"", "Item", "Qty"}, {"r1", "Apples", "12"}, {"r2", "Pears", "7"}};
};

TEST_F(PrintVerbsTest, TheGridOfTheRunningFormPrintsAsATable) {
    // Declared before the services that point to it, so it outlives them at the end of the test.
    FakeGrid grid;
    ScopedServices services;
    services.PrintGrid(&grid);
    Cell name("grid"), mode, r, x, style, scale;
    make(mode, "i:1");
    verb_print_start(name, mode, r);
    ASSERT_EQ(shown(r), "0");
    make(x, "i:0");
    make(style, "i:13"); // outside 0-12: style 0
    make(scale, "i:0");  // below 0.1: 0.4
    // Taken after the start, when y stands where the table will begin.
    const int top = printer().y;
    verb_print_grid(name, x, style, scale);
    // Three rows of trunc(50 x 0.4) = 20 mm.
    EXPECT_EQ(printer().y - top, 3 * 200);
    verb_print_end(r);
    // The job is finished, so the source is taken away before the grid itself goes.
    services.PrintGrid(nullptr);
    // The words are looked for on the first page: headings, side headings and cells alike.
    const std::string page = desk_.pages("grid")[0];
    for (const char* word : {"Item", "Qty", "Apples", "12", "Pears", "r1", "r2"})
        EXPECT_NE(page.find(word), std::string::npos) << word;
    EXPECT_TRUE(desk_.boxes.texts.empty());
}

TEST_F(PrintVerbsTest, PicturesFromFilesAndBinaryNouns) {
    const std::string bmp = test_source_dir() + "/resources/k5/print_cancel.bmp";
    std::ifstream in(bmp, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A BMP file opens with a 14-byte file header and usually a 40-byte info header, 54 bytes in
    // all; anything longer has data behind them.
    ASSERT_GT(bytes.size(), 54u);
    Cell name("pictures"), mode, r, file(bmp.c_str()), binary, x, width, height, none;
    // The same bytes as the file, held in a cell of binary type, so both sources must give the
    // same picture.
    binary.set_bytes(bytes.data(), bytes.size(), VALUE_BINARY);
    make(mode, "i:1");
    verb_print_start(name, mode, r);
    ASSERT_EQ(shown(r), "0");
    make(x, "i:10");
    make(width, "i:40");
    // 0 leaves this side to be worked out from the other and the picture's proportions.
    make(height, "i:0");
    make(none, "i:0");
    // A square picture 40 mm wide is 40 mm high.
    int top = printer().y;
    verb_print_bitmap(file, x, width, height);
    // y moves down by the picture's height, so the derived 40 mm can be read off as 400 tenths.
    EXPECT_EQ(printer().y - top, 400);
    top = printer().y;
    // The cells are swapped: the width is now 0 and the height 40 mm, so this time the width is
    // worked out.
    verb_print_bitmap(binary, x, height, width);
    EXPECT_EQ(printer().y - top, 400);
    EXPECT_TRUE(desk_.boxes.texts.empty());
    // Neither width nor height.
    verb_print_bitmap(file, x, none, none);
    // With both sides 0 there is nothing to scale from, so the picture is refused with one
    // message.
    EXPECT_EQ(desk_.shown(52011), 1);
    verb_print_end(r);
    EXPECT_TRUE(desk_.printed("pictures"));
}

TEST_F(PrintVerbsTest, EveryPrintRowHasItsHandler) {
    // The numbers are rows of BuiltinVerbTable, used for the handler and for its argument count
    // alike.
    for (DWORD row : {52u,  81u,  82u,  259u, 260u, 261u, 262u, 263u, 264u, 265u, 266u,
                      267u, 268u, 269u, 270u, 274u, 275u, 276u, 284u, 285u, 335u}) {
        SCOPED_TRACE(row);
        const BuiltinHandler* h = builtin_row_handler(row);
        ASSERT_NE(h, nullptr);
        // A row without an implementation can still have a handler, the BUILTIN_NOT_BUILT one, so
        // a test for null would not be enough.
        EXPECT_NE(h, BUILTIN_NOT_BUILT);
        // Handler and table state the argument count separately, and a verb changed in one place
        // only is caught here.
        EXPECT_EQ(h->arity, BuiltinVerbTable[row].argumentCount);
    }
}

} // namespace

namespace {

TEST_F(PrintVerbsTest, PageSetupFontDialogAndTestJobs) {
    Cell kind, r, item, value;
    // Page setup: cancelled changes nothing; confirmed takes the dialog's paper and margins.
    desk_.desk.script([] { DialogDesktop::queue_key(VK_ESCAPE); });
    verb_print_page_setup(r);
    // Both dialog verbs answer 1 when cancelled and 0 when confirmed.
    EXPECT_EQ(shown(r), "1");
    // Stores a complete paper size for the dialog to open with, so that confirming it unchanged
    // must bring the same values back.
    printer().storedPaperSize = 9;
    printer().storedPaperWidth = 2100;
    printer().storedPaperLength = 2970;
    desk_.desk.script([] { DialogDesktop::queue_key(VK_RETURN); });
    verb_print_page_setup(r);
    EXPECT_EQ(shown(r), "0");
    EXPECT_EQ(printer().storedPaperSize, 9);
    EXPECT_EQ(printer().storedPaperWidth, 2100);
    // 20 mm and 25 mm, the margins the engine starts with, come through the dialog unchanged in
    // tenths.
    EXPECT_EQ(printer().leftMargin, 200);
    EXPECT_EQ(printer().topMargin, 250);

    // The font dialog: a confirmed font is the next job's font, once.
    desk_.desk.script([] { DialogDesktop::queue_key(VK_ESCAPE); });
    make(kind, "i:9");
    verb_print_choose_font(kind, r);
    EXPECT_EQ(shown(r), "1");
    // While this is 1 a job takes the stored font. Cancelling leaves it alone, confirming sets it
    // to 0, and the test job below brings it back to 1.
    EXPECT_EQ(printer().useStoredFont, 1);
    desk_.desk.script([] { DialogDesktop::queue_key(VK_RETURN); });
    verb_print_choose_font(kind, r);
    EXPECT_EQ(shown(r), "0");
    EXPECT_EQ(printer().useStoredFont, 0);
    EXPECT_EQ(printer().current.face, "Arial");
    EXPECT_NEAR(printer().current.size, 10, 1); // the dialog reads the screen height back in whole points
    EXPECT_EQ(printer().current.weight, 400);

    // The test jobs print through the print dialog.
    desk_.desk.script([] { DialogDesktop::queue_key(VK_RETURN); });
    // Item 903 is no setting: it runs a whole job within the call, from the print dialog to the
    // end, so the PDF can be read right after.
    verb_printer_setting(text(item, "903"), text(value, ""));
    EXPECT_EQ(printer().useStoredFont, 1);
    EXPECT_FALSE(printer().JobOpen());
    const std::string page = desk_.pages("Print test text")[0];
    // The spelling is that of the printed text, and the search has to match it letter by letter.
    EXPECT_NE(page.find("hello this is a faily long string"), std::string::npos);
    EXPECT_NE(page.find("Rigt margin:"), std::string::npos);
    // Each test job opens the print dialog anew, so the key is scripted again each time.
    desk_.desk.script([] { DialogDesktop::queue_key(VK_RETURN); });
    verb_printer_setting(text(item, "902"), text(value, ""));
    EXPECT_NE(desk_.pages("Print test margin rectangle")[0].find("Left margin:"), std::string::npos);
    desk_.desk.script([] { DialogDesktop::queue_key(VK_RETURN); });
    verb_printer_setting(text(item, "901"), text(value, "3"));
    EXPECT_NE(desk_.pages("Print test basic")[0].find("This is a fairly"), std::string::npos);
    EXPECT_TRUE(desk_.boxes.texts.empty());
}

} // namespace
