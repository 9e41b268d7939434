/*
 * Drives the grid of a running form with scripted clicks, typing and grid verbs, and checks its
 * events, cells, messages and printed text. The fixture installs a host that names the current
 * form dialog, as the verbs are called with a null element. Tests queue their steps first and then
 * call RunFormVerb; the grid is used inside the steps, while its window exists, and values needed
 * later are copied to locals. Messages are read from the fixture's boxes, which are cleared
 * between checks. Grid methods take column and row from 0, the verbs row and column from 1.
 */
#include <gtest/gtest.h>

#include "core/messages/message_file.h"
#include "runtime/grid/grid_verbs.h"
#include "runtime/print/print_verbs.h"
#include "runtime/print/printer.h"
#include "runtime/system/system_host.h"
#include "tests/forms/runtime/form_run_fixture.h"
#include "tests/support/print_harness.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

namespace {

constexpr DWORD EVENT_CLICK = 2, EVENT_DOUBLE = 3, EVENT_LOST = 11, EVENT_GOT = 12;

// A value cell for the length of a test step.
struct Cell {
    // Each Cell owns its value and deletes it at the end of the scope, which is why copying is
    // barred: two owners would delete the same value.
    ValueCell* cell = value_new();
    Cell() = default;
    explicit Cell(int n) { value_set_int(cell, n); }
    explicit Cell(const std::string& text) { value_set_text(cell, text); }
    ~Cell() { value_delete(cell); }
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;
    operator ValueCell*() const { return cell; }
    std::string Text() const { return CConvert().ValueToText(cell); }
    int Int() const { return CConvert().ValueToInt(cell); }
};

void close_form_by_escape() {
    DialogDesktop::queue_key(VK_ESCAPE);
}

// Looks the control up anew on each call through the running form's child window, so it is for use
// inside steps.
GridControl* running_grid() {
    return grid_control(GetDlgItem(running_form(), FORM_GRID_WINDOW_ID));
}

// A click (or double click) at the centre of a grid cell, 0-based with -1 for the headings.
void queue_cell_click(int col, int row, bool dbl = false) {
    GridControl* grid = running_grid();
    RECT r{};
    // A failed ASSERT leaves this helper before a click is queued; the calling step itself goes
    // on.
    ASSERT_TRUE(grid && grid->CellRect(col, row, &r));
    DialogDesktop::queue_click(grid->Window(), (r.left + r.right) / 2, (r.top + r.bottom) / 2, dbl);
}

// The arguments are the grid's own 0-based column and row, the reverse of the verbs' order: the
// cell a verb calls row 2, column 3 is text_at(2, 1) here.
std::string text_at(int col, int row) {
    GridCell cell;
    running_grid()->GetCell(col, row, &cell);
    return cell.text;
}

// The application's side the grid reaches: the form dialog that runs now.
class RunningFormHost : public SystemHost {
public:
    CWnd* CurrentFormWindow() override { return form_run_state().currentForm; }
};

class FormGridTest : public FormRunTest {
protected:
    // services_ is given the host's address, so the host is a member and lives through the whole
    // run of the form.
    void SetUp() override {
        FormRunTest::SetUp();
        services_.SystemHost(&formHost_);
    }
    RunningFormHost formHost_;

    // A form with a grid of 4 rows and 3 columns.
    DWORD AddGrid(FormItem& f) {
        f.Set(2, 260).Set(3, 160);
        DWORD grid = f.Add(ELEMENT_GRID, 5, 5, 240, 140);
        // Property 40 holds the number of rows, 41 the number of columns and 30 the column width,
        // which a later test reads back as 40.
        f.Prop(grid, 15, 1)
            .Prop(grid, 19, 1)
            .Prop(grid, 40, 4)
            .Prop(grid, 41, 3)
            .Prop(grid, 42, 10)
            .Prop(grid, 30, 40);
        return grid;
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& b : boxes.boxes)
            texts.push_back(b.text);
        return texts;
    }
};

} // namespace

// The two "click" entries come from the heading clicks (1, -1) and (-1, 3). The clicks on the data
// cells (0, 0) and (2, 1) leave no such entry, nor does the heading click that ends the edit.
TEST_F(FormGridTest, HeadingClicksDoubleClicksAndEditsRunTheirEventsInOrder) {
    FormItem f;
    DWORD g = AddGrid(f);
    f.Bind(g, EVENT_CLICK, Noting("click")).Bind(g, EVENT_DOUBLE, Noting("double"));
    f.Bind(g, EVENT_GOT, Noting("got focus")).Bind(g, EVENT_LOST, Noting("lost focus"));
    Cell row, column, read;
    desk.script([&] { queue_cell_click(1, -1); });
    desk.script([&] {
        // The click on the top heading made it the current cell: row 0 is the heading, and the
        // grid's column 1 is column 2 to the verbs, hence "current 0 2".
        verb_grid_current_cell(nullptr, row, column);
        trace().push_back("current " + row.Text() + " " + column.Text());
        queue_cell_click(0, 0);
    });
    desk.script([&] { queue_cell_click(1, 1, true); });
    desk.script([&] {
        // Switched on here and not sooner, so that the earlier clicks open no editor. The click
        // that follows opens one and gives "got focus".
        Cell on(1);
        verb_grid_edit_on_click(nullptr, on);
        queue_cell_click(2, 1);
    });
    desk.script([&] { DialogDesktop::queue_text("xy"); });
    // The click on a heading ends the edit; the click itself is swallowed.
    desk.script([&] { queue_cell_click(0, -1); });
    desk.script([&] {
        // Row 2, column 3 is the cell clicked as (2, 1) and typed into; by now the edit has ended
        // and its text is stored.
        Cell r(2), c(3);
        verb_grid_get_text(nullptr, r, c, read);
        trace().push_back("read " + read.Text());
        queue_cell_click(-1, 3);
    });
    desk.script(close_form_by_escape);
    RunFormVerb(f);
    EXPECT_EQ(trace(), (std::vector<std::string>{"click", "current 0 2", "double", "got focus", "lost focus",
                                                 "read xy", "click", "after"}));
}

TEST_F(FormGridTest, TheGridVerbsAddressCellsFromOneAndReportBadOnes) {
    FormItem f;
    AddGrid(f);
    std::vector<std::string> boxTexts;
    desk.script([&] {
        struct Case {
            const char* name;
            int row, col;
            LONG error; // 0: written at (row - 1, col - 1)
        };
        // The grid has 4 rows and 3 columns, so row 5 and column 4 are the first numbers past the
        // end; 0 is allowed and means a heading.
        const Case cases[] = {
            {"a data cell", 2, 3, 0},           {"the top heading", 0, 1, 0},
            {"the side heading", 1, 0, 0},      {"row too small", -1, 1, 52104},
            {"column too small", 1, -1, 52105}, {"row too large", 5, 1, 52106},
            {"column too large", 1, 4, 52107},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            boxes.boxes.clear();
            Cell r(c.row), col(c.col), value(std::string(c.name));
            verb_grid_put_text(nullptr, r, col, value);
            if (c.error == 0) {
                EXPECT_TRUE(boxes.boxes.empty());
                // A heading's 0 becomes -1, the grid's own number for headings: row 0, column 1 is
                // read as text_at(0, -1).
                EXPECT_EQ(text_at(c.col - 1, c.row - 1), c.name);
            } else {
                ASSERT_EQ(boxes.boxes.size(), 1u);
                EXPECT_EQ(boxes.boxes[0].text, CMessageFile().GetText(c.error));
            }
        }
        // Negative counts are refused with their messages.
        boxes.boxes.clear();
        Cell minus(-1);
        verb_grid_set_rows(nullptr, minus);
        verb_grid_set_columns(nullptr, minus);
        for (const auto& b : boxes.boxes)
            boxTexts.push_back(b.text);
        // The refused count of -1 must leave the 4 rows in place.
        EXPECT_EQ(running_grid()->GetNumberRows(), 4);
        close_form_by_escape();
    });
    RunFormVerb(f);
    EXPECT_EQ(boxTexts,
              (std::vector<std::string>{CMessageFile().GetText(52108), CMessageFile().GetText(52109)}));
}

TEST_F(FormGridTest, InsertingAndDeletingRowsKeepTheVerbsNumbering) {
    FormItem f;
    AddGrid(f);
    std::vector<std::string> columns;
    desk.script([&] {
        // Rows 1 to 4 get a, b, c and d, so the first column reads "abcd" at the start.
        for (int r = 1; r <= 4; ++r) {
            Cell row(r), one(1), text(std::string(1, char('a' + r - 1)));
            verb_grid_put_text(nullptr, row, one, text);
        }
        struct Step {
            int (*verb)(ElementRecord*, ValueCell*);
            int number;
        };
        // The steps build on one another: the three inserts take the grid from 4 rows to 7, and
        // the three deletes bring it back to 4.
        const Step steps[] = {{verb_grid_insert_row, 0},  {verb_grid_insert_row, 5},
                              {verb_grid_insert_row, 99}, {verb_grid_delete_row, 0},
                              {verb_grid_delete_row, -3}, {verb_grid_delete_row, 99}};
        for (const Step& s : steps) {
            Cell n(s.number);
            s.verb(nullptr, n);
            std::string column;
            // Spells column 0 from top to bottom, with a dot for an empty cell, so that one string
            // shows both the row count and the order.
            for (int r = 0; r < running_grid()->GetNumberRows(); ++r)
                column += text_at(0, r).empty() ? "." : text_at(0, r);
            columns.push_back(column);
        }
        close_form_by_escape();
    });
    RunFormVerb(f);
    // First; at the count (appended); past the count (appended); row 0 and a negative row delete row 1; past
    // the count deletes the last.
    EXPECT_EQ(columns, (std::vector<std::string>{".abcd", ".abcd.", ".abcd..", "abcd..", "bcd..", "bcd."}));
}

TEST_F(FormGridTest, TheAttributesGoToTheCellsWrittenAfterThem) {
    FormItem f;
    AddGrid(f);
    desk.script([&] {
        Cell one(1), text(std::string("t"));
        // Writes row 1, column 1 and reads the same cell back, so each check sees the attributes
        // in force at that moment.
        auto write = [&]() {
            verb_grid_put_text(nullptr, one, one, text);
            GridCell cell;
            running_grid()->GetCell(0, 0, &cell);
            return cell;
        };
        // Defaults: nothing applied.
        EXPECT_FALSE(write().IsSet(GRID_PROP_ALIGNMENT));
        struct Align {
            int position, flags;
        };
        // Positions 0, 10 and -1 lie outside 1 to 9 and give 9, the flags of position 1.
        for (const Align& a : {Align{0, 9}, Align{1, 9}, Align{2, 12}, Align{3, 10}, Align{5, 36},
                               Align{9, 18}, Align{10, 9}, Align{-1, 9}}) {
            SCOPED_TRACE(a.position);
            Cell p(a.position);
            verb_grid_alignment(nullptr, p);
            EXPECT_EQ(write().alignment, a.flags);
        }
        struct Style {
            int code;
            bool italic, underline, strike;
        };
        // Code 32 sets all three styles and 33, one further, sets none of them.
        for (const Style& s : {Style{2, true, false, false}, Style{31, false, true, true},
                               Style{32, true, true, true}, Style{33, false, false, false}}) {
            SCOPED_TRACE(s.code);
            Cell face(std::string("Arial")), size(10), weight(700), style(s.code);
            verb_grid_font(nullptr, face, size, weight, style);
            LOGFONT font{};
            // The font is read back from the handle in the cell; a zero return would leave the
            // LOGFONT blank and the checks below without meaning.
            ASSERT_NE(GetObject(write().font, sizeof font, &font), 0);
            EXPECT_EQ(font.lfItalic != 0, s.italic);
            EXPECT_EQ(font.lfUnderline != 0, s.underline);
            EXPECT_EQ(font.lfStrikeOut != 0, s.strike);
            EXPECT_EQ(font.lfWeight, 700);
        }
        // A face name longer than the field is cut to 31 characters.
        Cell longFace(std::string(40, 'F')), size(10), weight(400), style(0);
        verb_grid_font(nullptr, longFace, size, weight, style);
        LOGFONT font{};
        GetObject(write().font, sizeof font, &font);
        // lfFaceName has room for 32 characters, one of them the closing null, which leaves 31 of
        // the 40 letters.
        EXPECT_EQ(std::string(font.lfFaceName), std::string(31, 'F'));
        // Reset: the kit's defaults again; clear: the attributes apply even after a reset.
        verb_grid_reset_attributes(nullptr);
        GridCell cell;
        // Cell (0, 0) was written with attributes earlier, so it is blanked first; the next write
        // then shows what applies after the reset alone.
        running_grid()->SetCell(0, 0, cell);
        EXPECT_FALSE(write().IsSet(GRID_PROP_ALIGNMENT));
        verb_grid_clear(nullptr);
        EXPECT_EQ(text_at(0, 0), "");
        GridCell cleared;
        running_grid()->GetCell(1, 1, &cleared);
        EXPECT_EQ(cleared.backColour, GetSysColor(COLOR_WINDOW));
        // The same write left the alignment unset just after the reset; after the clear it carries
        // 9.
        EXPECT_EQ(write().alignment, 9);
        // A new row count gives every data cell the cell colour again, cells written before included.
        Cell zero(0), r(10), g(20), b(30), six(6), red, green, blue;
        // The test writes no cell between this call and the colour check, so the colour found
        // there comes from the calls that set the counts.
        verb_grid_colour(nullptr, zero, r, g, b);
        verb_grid_set_rows(nullptr, six);
        // More columns than a grid holds: the count stays and the cells there are get the pass.
        Cell tooMany(40000);
        verb_grid_set_columns(nullptr, tooMany);
        EXPECT_EQ(running_grid()->GetNumberCols(), 3);
        // Row 1 was there before the new count, and row 6 was added by it.
        for (auto [row, col] : {std::pair{1, 1}, std::pair{6, 3}}) {
            Cell rr(row), cc(col);
            verb_grid_get_back_colour(nullptr, rr, cc, red, green, blue);
            // Packs the three parts into one number to compare them at once: 10 * 10000 + 20 * 100
            // + 30 is 102030.
            EXPECT_EQ(red.Int() * 10000 + green.Int() * 100 + blue.Int(), 102030);
        }
        // The width of column 0 is the side heading's.
        Cell width;
        verb_grid_get_column_width(nullptr, zero, width);
        // The model gives this width in pixels and the verb in dialog units, so the pixels are
        // converted with the running form's window.
        EXPECT_EQ(width.Int(), CConvert().PixelsToDialogUnitsX(CWnd::FromHandle(running_form()),
                                                               running_grid()->Model().SideHeadingWidth()));
        verb_grid_get_column_width(nullptr, one, width);
        EXPECT_EQ(width.Int(), 40);
        close_form_by_escape();
    });
    RunFormVerb(f);
}

TEST_F(FormGridTest, TheSetUpTakesTheElementsPropertiesAndMakesOneGridAForm) {
    struct Case {
        const char* name;
        int border;
        const char* cells;
        const char* headings;
        bool lines;
        COLORREF cellColour, headingColour;
        int defaults;
    };
    // An empty text, a blank and "-1" all leave the system colours, and defaults is then 1; with
    // two readable colours it is 0. Border 65535 turns the standard lines off, while 9000 leaves
    // them on.
    const Case cases[] = {
        {"plain", 0, "", " ", true, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_3DFACE), 1},
        {"coloured, no lines", 65535, "0,0,255", "255,0,0", false, RGB(0, 0, 255), RGB(255, 0, 0), 0},
        {"a border style out of range", 9000, "-1", "", true, GetSysColor(COLOR_WINDOW),
         GetSysColor(COLOR_3DFACE), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.boxes.clear();
        FormItem f;
        DWORD g = AddGrid(f);
        f.Prop(g, 16, DWORD(c.border)).Text(g, 47, c.cells).Text(g, 48, c.headings);
        // The grid refuses more than 32000 columns and keeps none: the set-up visits the cells it holds.
        const bool tooWide = std::string(c.name) == "more columns than a grid holds";
        if (tooWide) f.Prop(g, 41, 40000);
        // Two more grids, as a form from a text may hold: one box for both.
        f.Add(ELEMENT_GRID, 5, 150, 50, 5);
        f.Add(ELEMENT_GRID, 60, 150, 50, 5);
        GridCell data, heading;
        bool lines = false;
        // Starts at -1, which no case expects, so a step that never ran shows up as a failure.
        int defaults = -1, grids = 0;
        desk.script([&] {
            GridControl* grid = running_grid();
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->GetNumberRows(), 4);
            EXPECT_EQ(grid->GetNumberCols(), tooWide ? 0 : 3);
            const int col = tooWide ? -1 : 2;
            grid->GetCell(col, tooWide ? 0 : 3, &data);
            // Row -1 is the top heading, whose colour comes from property 48, while the data cells
            // take theirs from 47.
            grid->GetCell(col, -1, &heading);
            lines = grid->StandardLines();
            defaults = form_run_state().currentForm->m_grid.m_defaults;
            // Walks the form's child windows and counts those that are grids: of the three grid
            // elements, one may have a window.
            for (HWND child = GetWindow(running_form(), GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT))
                grids += grid_control(child) != nullptr;
            close_form_by_escape();
        });
        RunFormVerb(f);
        EXPECT_EQ(data.backColour, c.cellColour);
        EXPECT_EQ(heading.backColour, c.headingColour);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(defaults, c.defaults);
        EXPECT_EQ(grids, 1);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{CMessageFile().GetText(52102)});
    }
}

TEST_F(FormGridTest, AMaskedCellIsEditedInTheMaskedEditAndPicturesComeFromFilesAndImages) {
    FormItem f;
    AddGrid(f);
    TempDir dir;
    const std::string missing = dir / "missing.bmp";
    HWND editor = nullptr, masked = nullptr;
    std::string typed, plain;
    std::vector<std::string> pictureBoxes;
    HBITMAP shown = nullptr, numbered = nullptr;
    desk.script([&] {
        Cell one(1), two(2), mask(std::string("5.2")), on(1);
        verb_grid_cell_mask(nullptr, one, one, mask);
        verb_grid_edit_on_click(nullptr, on);
        // Noted before the click, to be compared later with the window that has the focus during
        // the edit.
        masked = form_run_state().currentForm->m_grid.m_maskedEdit;
        queue_cell_click(0, 0);
    });
    desk.script([&] {
        editor = GetFocus();
        DialogDesktop::queue_text("12a.345");
    });
    desk.script([&] {
        char text[32] = {};
        // The text is read while the edit is still open; the click queued below moves on to
        // another cell.
        GetWindowText(editor, text, sizeof text);
        typed = text;
        // A cell without a mask is edited in the grid's own editor, which takes any text.
        queue_cell_click(1, 0);
    });
    desk.script([&] { DialogDesktop::queue_text("1a"); });
    desk.script([&] {
        char text[32] = {};
        GetWindowText(GetFocus(), text, sizeof text);
        plain = text;
        boxes.boxes.clear();
        Cell one(1), two(2), file(missing), number(5), notBmp;
        // The six bytes are a GIF signature, so the value is binary but not a bitmap file.
        value_set_bytes(notBmp, VALUE_BINARY, "GIF89a", 6);
        verb_grid_put_picture(nullptr, one, two, file);
        verb_grid_put_picture(nullptr, one, two, notBmp);
        // A number brings no message: the three calls give two boxes, for the missing file and for
        // the GIF bytes, and the cell is left without a bitmap.
        verb_grid_put_picture(nullptr, one, two, number);
        for (const auto& b : boxes.boxes)
            pictureBoxes.push_back(b.text);
        GridCell cell;
        running_grid()->GetCell(1, 0, &cell);
        numbered = cell.bitmap;
        Cell image(read_file(test_source_dir() + "/tests/platform/fixtures/bmp/sixteen_info_24.bmp"));
        // The constructor stores text, and a text value is taken as a file name here; with the
        // type changed, the bytes themselves are the picture.
        image.cell->type = VALUE_BINARY;
        verb_grid_put_picture(nullptr, one, two, image);
        // The verbs' row 1, column 2 is the grid's column 1, row 0.
        running_grid()->GetCell(1, 0, &cell);
        shown = cell.bitmap;
        close_form_by_escape();
    });
    RunFormVerb(f);
    EXPECT_EQ(editor, masked);
    EXPECT_EQ(typed, "12.34");
    EXPECT_EQ(plain, "1a");
    EXPECT_EQ(pictureBoxes, (std::vector<std::string>{CMessageFile().GetText(52115) + missing,
                                                      CMessageFile().GetText(52117)}));
    EXPECT_EQ(numbered, nullptr);
    EXPECT_NE(shown, nullptr);
}

// The grid filled through the verbs prints its texts, headings included, to the PDF printer.
TEST_F(FormGridTest, TheRunningFormsGridPrintsItsTextsToThePdfPrinter) {
    TempDir dir;
    ScopedEnv noServer{"CUPS_SERVER", dir / "no-print-server.sock"};
    ScopedEnv registry{"OSTREL_REGISTRY_DIR", dir / "registry"};
    const std::string folder = dir / "printed";
    set_pdf_folder(folder);
    desk.ProgramResources("print_cancel.rct");
    // Reset here and again at the end, so that the printer state of one test does not reach
    // another.
    print_engine_reset();
    FormItem f;
    f.Set(2, 260).Set(3, 160);
    DWORD g = f.Add(ELEMENT_GRID, 5, 5, 240, 140);
    // This grid has 3 rows and 2 columns. The loop below fills rows 0 to 2 and columns 0 to 2,
    // where 0 is the heading, so row 3 stays empty.
    f.Prop(g, 15, 1).Prop(g, 19, 1).Prop(g, 40, 3).Prop(g, 41, 2).Prop(g, 42, 10).Prop(g, 30, 50);
    std::string started;
    desk.script([&] {
        const char* texts[3][3] = {{"", "Fruit", "Count"}, {"r1", "Apples", "12"}, {"r2", "Pears", "7"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                Cell row(r), column(c), text{std::string(texts[r][c])};
                verb_grid_put_text(nullptr, row, column, text);
            }
        // A right-aligned number.
        Cell three(3);
        // The alignment reaches the cells written after it, so row 1, column 2 gets its "12" a
        // second time.
        verb_grid_alignment(nullptr, three);
        Cell row(1), column(2), right(std::string("12"));
        verb_grid_put_text(nullptr, row, column, right);
        // At half scale the table fits across the page.
        Cell name(std::string("grid")), mode(1), result, x(0), style(0), scale;
        value_set_double(scale, 0.5);
        // The name given here also names the output, grid.pdf; the job is ended in this same step,
        // before the form closes.
        verb_print_start(name, mode, result);
        started = CConvert().ValueToText(result);
        verb_print_grid(name, x, style, scale);
        verb_print_end(result);
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    RunFormVerb(f);
    // Checked before the PDF is opened, because without a started job there is no page to read.
    ASSERT_EQ(started, "0");
    const std::string page = pdf_text(folder + "/grid.pdf", dir / "grid.txt");
    for (const char* word : {"Fruit", "Count", "r1", "Apples", "12", "r2", "Pears", "7"})
        EXPECT_NE(page.find(word), std::string::npos) << word << " in\n" << page;
    // Row by row: the heading row, then the rows in order.
    EXPECT_LT(page.find("Fruit"), page.find("Apples"));
    // find gives the first place of a word, so a smaller position means that the row comes earlier
    // in the page's text.
    EXPECT_LT(page.find("Apples"), page.find("Pears"));
    print_engine_reset();
}
