/*
 * Drives PageSetupDlgA with scripted input and checks margins, paper sizes and units on their way
 * in and out. The structure carries paper and printer in two global memory blocks that the caller
 * owns, so the fixture frees them after each test and the loops free them before refilling the
 * structure. A test prepares psd, passes steps to run, and reads the results from psd and the
 * blocks. The harness base class supplies the desktop, the step queue and the recorded message
 * boxes.
 */
#include "tests/support/print_harness.h"

namespace {

class PageSetupTest : public ::testing::Test, public PrintDialogDesktop {
protected:
    void SetUp() override { psd.lStructSize = sizeof psd; }
    // Blocks created by the dialog belong to the caller just as those handed in do, so whatever
    // the handles hold at the end is freed here.
    void TearDown() override {
        GlobalFree(psd.hDevMode);
        GlobalFree(psd.hDevNames);
    }
    BOOL run(std::vector<std::function<void()>> list) {
        steps(std::move(list));
        BOOL r = PageSetupDlgA(&psd);
        EXPECT_FALSE(desk.steps_left());
        return r;
    }
    // The print engine's call: margins in hundredths of a millimetre, the printer button disabled.
    void engine_call(short paper, RECT margins) {
        // Overwrites the handle without freeing it; a test that calls this again must free the old
        // block first.
        psd.hDevMode = devmode_block(engine_devmode(paper, DMORIENT_PORTRAIT));
        psd.Flags = PSD_DISABLEPRINTER | PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
        psd.rtMargin = margins;
        // Close to Letter but not exact: the first test expects 21590 by 27940 back, so for a
        // known paper its own size replaces the caller's.
        psd.ptPaperSize = POINT{21500, 27900};
    }
    // Left, top, right, bottom: the order of the fields in a RECT. It reads the open dialog, so
    // call it from within a step.
    std::vector<std::string> margin_texts() {
        return {item_text(edt4), item_text(edt5), item_text(edt6), item_text(edt7)};
    }

    PAGESETUPDLGA psd{};
};

// RECT has no comparison operator of its own.
bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST_F(PageSetupTest, ThePrintEnginesCallTakesMarginsInHundredthsOfAMillimetreAndTurnsThePage) {
    engine_call(DMPAPER_LETTER, RECT{2000, 2500, 2000, 2500});
    std::vector<std::string> shown;
    std::string paper, group;
    // Both start as the opposite of the expected value, so a step that never ran cannot pass.
    bool printer_button = true, portrait = false;
    ASSERT_TRUE(run({[&] {
                         shown = margin_texts();
                         paper = item_text(cmb2);
                         group = item_text(grp4);
                         printer_button = IsWindowEnabled(GetDlgItem(common_dialog(), psh3));
                         portrait = IsDlgButtonChecked(common_dialog(), rad1) == BST_CHECKED;
                         // 20.5 millimetres must come back as 2050 hundredths in the left margin.
                         type_into(edt4, "20.5");
                     },
                     [] { click_item(rad2); }, [] { click_item(IDOK); }}));
    EXPECT_EQ(shown, (std::vector<std::string>{"20", "25", "20", "25"}));
    EXPECT_EQ(paper, "Letter");
    EXPECT_EQ(group, "Margins (millimeters)");
    EXPECT_FALSE(printer_button);
    EXPECT_TRUE(portrait);
    // Turning the page swaps width and height but leaves each margin on its own side.
    EXPECT_TRUE(same(psd.rtMargin, RECT{2050, 2500, 2000, 2500}));
    EXPECT_EQ(psd.ptPaperSize.x, 27940); // Letter, turned
    EXPECT_EQ(psd.ptPaperSize.y, 21590);
    EXPECT_TRUE(psd.Flags & PSD_INHUNDREDTHSOFMILLIMETERS);
    DEVMODE m = devmode_in(psd.hDevMode);
    EXPECT_EQ(m.dmOrientation, DMORIENT_LANDSCAPE);
    // The paper stays Letter; in the block the turn is recorded by the orientation alone.
    EXPECT_EQ(m.dmPaperSize, DMPAPER_LETTER);
    // No names block was passed in, so the dialog has to create one for the caller.
    EXPECT_EQ(devnames_in(psd.hDevNames).device, "PDF file");
}

TEST_F(PageSetupTest, PaperSizesUnitsAndTheStartingMargins) {
    struct Case {
        const char* what;
        DWORD flags;
        short paper;
        POINT given; // ptPaperSize handed in
        std::vector<std::function<void()>> steps;
        // Read before the case's own steps, so it names the paper at opening: "Letter" even in the
        // case that then picks A4.
        std::string paper_shown;
        std::vector<std::string> shown;
        POINT size; // ptPaperSize handed back
        RECT margins;
        // The unit flag expected afterwards, also where the caller gave none.
        DWORD unit;
    };
    auto ok = [] { click_item(IDOK); };
    // Without PSD_MARGINS the margins passed in are ignored and the dialog starts from an inch, or
    // 25 millimetres. "0,75" shows that a decimal comma is taken: 750 thousandths. A4 in
    // thousandths of an inch is 21000 / 2.54 = 8267.7, rounded to 8268, and 29700 / 2.54 =
    // 11692.9, rounded to 11693.
    const Case cases[] = {
        {"a paper of its own size keeps the size given",
         PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS,
         DMPAPER_USER,
         POINT{10000, 15000},
         {ok},
         "Custom size",
         {"20", "25", "20", "25"},
         POINT{10000, 15000},
         RECT{2000, 2500, 2000, 2500},
         PSD_INHUNDREDTHSOFMILLIMETERS},
        {"another paper chosen",
         PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS,
         DMPAPER_LETTER,
         POINT{0, 0},
         {[] { choose_line(cmb2, "A4"); }, ok},
         "Letter",
         {"20", "25", "20", "25"},
         POINT{21000, 29700},
         RECT{2000, 2500, 2000, 2500},
         PSD_INHUNDREDTHSOFMILLIMETERS},
        {"inches, starting an inch in",
         PSD_INTHOUSANDTHSOFINCHES,
         DMPAPER_A4,
         POINT{0, 0},
         {[] { type_into(edt7, "0,75"); }, ok},
         "A4",
         {"1", "1", "1", "1"},
         POINT{8268, 11693},
         RECT{1000, 1000, 1000, 750},
         PSD_INTHOUSANDTHSOFINCHES},
        {"the locale's unit (metric in the C locale)",
         0,
         DMPAPER_A4,
         POINT{0, 0},
         {ok},
         "A4",
         {"25", "25", "25", "25"},
         POINT{21000, 29700},
         RECT{2500, 2500, 2500, 2500},
         PSD_INHUNDREDTHSOFMILLIMETERS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Freed before psd is cleared below, since that would wipe the only copies of the handles.
        GlobalFree(psd.hDevMode);
        GlobalFree(psd.hDevNames);
        psd = PAGESETUPDLGA{};
        psd.lStructSize = sizeof psd;
        psd.hDevMode = devmode_block(engine_devmode(c.paper, DMORIENT_PORTRAIT));
        psd.Flags = c.flags;
        // The same margins for every case; those without PSD_MARGINS prove that they are not used.
        psd.rtMargin = RECT{2000, 2500, 2000, 2500};
        psd.ptPaperSize = c.given;
        std::string paper_shown;
        std::vector<std::string> shown;
        std::vector<std::function<void()>> list{
            [&] { paper_shown = item_text(cmb2), shown = margin_texts(); }};
        // The reading step goes in front, so it sees the dialog before the case changes anything.
        list.insert(list.end(), c.steps.begin(), c.steps.end());
        ASSERT_TRUE(run(list));
        EXPECT_EQ(paper_shown, c.paper_shown);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(psd.ptPaperSize.x, c.size.x);
        EXPECT_EQ(psd.ptPaperSize.y, c.size.y);
        EXPECT_TRUE(same(psd.rtMargin, c.margins));
        // Only the two unit flags are compared, because the others vary with the case.
        EXPECT_EQ(psd.Flags & (PSD_INHUNDREDTHSOFMILLIMETERS | PSD_INTHOUSANDTHSOFINCHES), c.unit);
    }
}

TEST_F(PageSetupTest, MarginsThatCannotBeTakenAreNamedAndTheDialogStays) {
    struct Case {
        const char* what;
        int field;
        const char* typed;
        const char* message;
    };
    // A4 is 210 millimetres wide, so a left margin of 200 plus the right one of 20 leaves nothing;
    // 300 at the bottom alone exceeds the height of 297. The 5 at the right stays below the
    // minimum of 10 set in the loop.
    const Case cases[] = {
        {"no number", edt5, "wide", "Enter the top margin as a number of millimeters."},
        {"a negative margin", edt4, "-3", "Enter the left margin as a number of millimeters."},
        {"closer to the edge than the printer prints", edt6, "5",
         "The right margin must be at least 10 millimeters: the printer cannot print closer to the edge."},
        {"left and right meet", edt4, "200", "The left and right margins leave no room on the paper."},
        {"top and bottom meet", edt7, "300", "The top and bottom margins leave no room on the paper."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // engine_call puts a new block in hDevMode, so the one from the previous case goes first.
        GlobalFree(psd.hDevMode);
        engine_call(DMPAPER_A4, RECT{2000, 2500, 2000, 2500});
        // Added after engine_call, which assigns Flags as a whole and would drop it.
        psd.Flags |= PSD_MINMARGINS;
        psd.rtMinMargin = RECT{1000, 1000, 1000, 1000};
        int focus = 0;
        EXPECT_FALSE(run({[&] { type_into(c.field, c.typed); }, [] { click_item(IDOK); },
                          [&] {
                              // After the message the focus should be back in the field at fault.
                              // These are plain edit fields, so the focused control's id is
                              // enough.
                              focus = GetDlgCtrlID(GetFocus());
                              click_item(IDCANCEL);
                          }}));
        EXPECT_EQ(boxes, std::vector<std::string>{c.message});
        EXPECT_EQ(focus, c.field);
        // The dialog was cancelled, so the margin typed in the first step must not reach the
        // caller.
        EXPECT_TRUE(same(psd.rtMargin, RECT{2000, 2500, 2000, 2500})); // unchanged
    }
}

TEST_F(PageSetupTest, ThePrinterButtonOpensThePrinterSetupAndDefaultsComeWithoutADialog) {
    psd.Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
    psd.rtMargin = RECT{1000, 1000, 1000, 1000};
    std::string paper;
    // The first click opens the printer setup on top, and the next two steps work in that dialog.
    // The last one runs once the setup has closed and finds A5 carried over into the page setup's
    // own paper list.
    ASSERT_TRUE(run({[] { click_item(psh3); }, [] { choose_line(cmb2, "A5"); }, [] { click_item(IDOK); },
                     [&] {
                         paper = item_text(cmb2);
                         click_item(IDOK);
                     }}));
    EXPECT_EQ(paper, "A5");
    EXPECT_EQ(psd.ptPaperSize.x, 14800);
    EXPECT_EQ(devmode_in(psd.hDevMode).dmPaperSize, DMPAPER_A5);

    PAGESETUPDLGA def{};
    def.lStructSize = sizeof def;
    def.Flags = PSD_RETURNDEFAULT | PSD_INHUNDREDTHSOFMILLIMETERS;
    // PSD_RETURNDEFAULT shows no dialog, so the call needs no steps and bypasses run.
    ASSERT_TRUE(PageSetupDlgA(&def));
    EXPECT_EQ(devnames_in(def.hDevNames).device, "PDF file");
    EXPECT_EQ(def.ptPaperSize.x, 21000); // A4, the C locale's paper
    EXPECT_EQ(def.ptPaperSize.y, 29700);
    EXPECT_TRUE(same(def.rtMinMargin, RECT{0, 0, 0, 0})); // a PDF file has no unprintable edge
    // def now holds the blocks from the first call. Defaults are refused when handles are already
    // set, as overwriting them would lose the caller's memory.
    EXPECT_FALSE(PageSetupDlgA(&def));
    EXPECT_EQ(CommDlgExtendedError(), PDERR_RETDEFFAILURE);
    GlobalFree(def.hDevMode);
    GlobalFree(def.hDevNames);
    def.lStructSize = 4;
    EXPECT_FALSE(PageSetupDlgA(&def));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}
