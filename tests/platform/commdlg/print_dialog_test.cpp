/*
 * Drives PrintDlgA, both as the print dialog and as the setup dialog, and checks the page range,
 * copies, printer, paper and device context it returns. The answer is spread over three places:
 * fields and flags in the structure, a DEVMODE block for paper and orientation, and a names block
 * for driver, device and output. A test fills pd, queues steps through run and then reads those
 * places. The caller owns both blocks and the context, so they are released by the fixture or
 * between runs.
 */
#include "tests/support/print_harness.h"

namespace {

class PrintDialogTest : public ::testing::Test, public PrintDialogDesktop {
protected:
    // Pages 1 to 12 can be chosen, and the range and the copies start at 1; the range cases lean
    // on these limits.
    void SetUp() override {
        pd.lStructSize = sizeof pd;
        pd.nFromPage = 1;
        pd.nToPage = 1;
        pd.nMinPage = 1;
        pd.nMaxPage = 12;
        pd.nCopies = 1;
    }
    void TearDown() override {
        GlobalFree(pd.hDevMode);
        GlobalFree(pd.hDevNames);
        // A context is there only after a confirmed or default call that asked for one with
        // PD_RETURNDC.
        if (pd.hDC) DeleteDC(pd.hDC);
    }
    BOOL run(std::vector<std::function<void()>> list) {
        steps(std::move(list));
        BOOL r = PrintDlgA(&pd);
        // Steps left over show that the dialog closed too early for the script.
        EXPECT_FALSE(desk.steps_left());
        return r;
    }
    // This and the two helpers below ask the dialog now open, so they work only within a step.
    bool enabled(int id) { return IsWindowEnabled(GetDlgItem(common_dialog(), id)); }
    bool visible(int id) { return IsWindowVisible(GetDlgItem(common_dialog(), id)); }
    bool checked(int id) { return IsDlgButtonChecked(common_dialog(), id) == BST_CHECKED; }

    PRINTDLGA pd{};
};

} // namespace

TEST_F(PrintDialogTest, DefaultsComeBackWithoutADialog) {
    // PD_RETURNDEFAULT fills in the default printer without showing anything, so PrintDlgA is
    // called with no steps queued.
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    ASSERT_TRUE(PrintDlgA(&pd));
    DevNamesTexts names = devnames_in(pd.hDevNames);
    EXPECT_EQ(names.driver, "PDF");
    EXPECT_EQ(names.device, "PDF file");
    // For the PDF printer the output is the folder its files go to.
    EXPECT_EQ(names.output, folder);
    EXPECT_EQ(names.flags, DN_DEFAULTPRN);
    DEVMODE m = devmode_in(pd.hDevMode);
    EXPECT_STREQ(reinterpret_cast<const char*>(m.dmDeviceName), "PDF file");
    EXPECT_EQ(m.dmSize, sizeof(DEVMODE));
    EXPECT_EQ(m.dmPaperSize, DMPAPER_A4); // the paper of the C locale
    // DEVMODE measures paper in tenths of a millimetre: 2100 is the 210 millimetres of A4.
    EXPECT_EQ(m.dmPaperWidth, 2100);
    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, TECHNOLOGY), DT_RASPRINTER);
    // Blocks already there are refused: the caller would lose them.
    EXPECT_FALSE(PrintDlgA(&pd));
    EXPECT_EQ(CommDlgExtendedError(), PDERR_RETDEFFAILURE);
}

TEST_F(PrintDialogTest, ThePrintEnginesCallReturnsItsSettingsWithCopiesInTheDevmodeAndAContext) {
    pd.hDevMode = devmode_block(engine_devmode(DMPAPER_A5, DMORIENT_LANDSCAPE, 3));
    // PD_USEDEVMODECOPIESANDCOLLATE moves copies and collation into the DEVMODE block. The
    // remaining flags hide or disable controls, which the step below observes.
    pd.Flags = PD_ALLPAGES | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
               PD_NOSELECTION | PD_RETURNDC;
    std::vector<std::string> printers;
    std::string copies, where;
    // Each starts as true and must be turned false by the step, so a step that did not run fails
    // the test.
    bool to_file = true, selection = true, pages = true;
    ASSERT_TRUE(run({[&] {
                         printers = list_lines(cmb4);
                         copies = item_text(edt3);
                         where = item_text(stc14);
                         to_file = visible(chx1);
                         selection = enabled(rad2);
                         // Combined with "or", so the check fails if either the Pages choice or
                         // its first field can still be used.
                         pages = enabled(rad3) || enabled(edt1);
                         click_item(chx2);
                     },
                     [] { click_item(IDOK); }}));
    EXPECT_EQ(printers, std::vector<std::string>{"PDF file"});
    EXPECT_EQ(copies, "3");
    EXPECT_EQ(where, folder);
    EXPECT_FALSE(to_file);
    EXPECT_FALSE(selection);
    EXPECT_FALSE(pages);
    DEVMODE m = devmode_in(pd.hDevMode);
    // The three copies stay in the block while pd.nCopies comes back as 1, so a caller that uses
    // both does not print 3 times 3.
    EXPECT_EQ(m.dmCopies, 3);
    EXPECT_EQ(m.dmCollate, 1);
    EXPECT_EQ(m.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(m.dmPaperSize, DMPAPER_A5);
    // The width stays the short side, 148 millimetres, although the page is landscape; the
    // orientation field alone records the turn.
    EXPECT_EQ(m.dmPaperWidth, 1480); // the paper's own size, not the one the caller guessed
    EXPECT_EQ(m.dmPaperLength, 2100);
    EXPECT_EQ(pd.nCopies, 1);
    // Collation was ticked, but PD_COLLATE stays clear because dmCollate already carries it.
    EXPECT_FALSE(pd.Flags & (PD_COLLATE | PD_PAGENUMS | PD_SELECTION | PD_PRINTTOFILE));
    EXPECT_EQ(devnames_in(pd.hDevNames).device, "PDF file");
    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_GT(GetDeviceCaps(pd.hDC, PHYSICALWIDTH), GetDeviceCaps(pd.hDC, PHYSICALHEIGHT)); // landscape A5
}

TEST_F(PrintDialogTest, RangeCopiesAndCollationAreCheckedAndHandedBack) {
    struct Case {
        const char* what;
        std::vector<std::function<void()>> steps;
        // FALSE marks the cases whose entry is refused and whose last step then cancels.
        BOOL confirmed;
        std::vector<std::string> boxes;
        DWORD flags; // of PD_PAGENUMS, PD_SELECTION, PD_COLLATE, PD_PRINTTOFILE
        WORD from, to, copies;
    };
    const std::string range_box = "Enter a page number between 1 and 12.";
    auto cancel = [] { click_item(IDCANCEL); };
    auto ok = [] { click_item(IDOK); };
    // Typing in a page field selects Pages by itself, so those cases never click the choice. An
    // empty last field means a single page: 5 and nothing gives 5 to 5. Refused cases expect the
    // range and copies they started with, as the dialog was cancelled.
    const Case cases[] = {
        {"all pages, the defaults", {ok}, TRUE, {}, 0, 1, 1, 1},
        {"a typed range chooses Pages",
         {[] { type_into(edt1, "3"); }, [] { type_into(edt2, "7"); }, ok},
         TRUE,
         {},
         PD_PAGENUMS,
         3,
         7,
         1},
        {"one page: the last field left empty",
         {[] { type_into(edt1, "5"); },
          [] {
              // Clears the field through the control and then with the Delete key, so that it is
              // truly empty when OK is pressed.
              type_into(edt2, "");
              DialogDesktop::queue_key(VK_DELETE);
          },
          ok},
         TRUE,
         {},
         PD_PAGENUMS,
         5,
         5,
         1},
        {"the selection", {[] { click_item(rad2); }, ok}, TRUE, {}, PD_SELECTION, 1, 1, 1},
        {"copies and collation",
         {[] { type_into(edt3, "4"); }, [] { click_item(chx2); }, ok},
         TRUE,
         {},
         PD_COLLATE,
         1,
         1,
         4},
        {"print to file", {[] { click_item(chx1); }, ok}, TRUE, {}, PD_PRINTTOFILE, 1, 1, 1},
        {"a page beyond the document",
         {[] { type_into(edt1, "2"); }, [] { type_into(edt2, "13"); }, ok, cancel},
         FALSE,
         {range_box},
         0,
         1,
         1,
         1},
        {"page 0", {[] { type_into(edt1, "0"); }, ok, cancel}, FALSE, {range_box}, 0, 1, 1, 1},
        {"a range backwards",
         {[] { type_into(edt1, "9"); }, [] { type_into(edt2, "4"); }, ok, cancel},
         FALSE,
         {"The first page of the range comes after its last page."},
         0,
         1,
         1,
         1},
        {"no copies",
         {[] { type_into(edt3, "0"); }, ok, cancel},
         FALSE,
         {"Enter a number of copies between 1 and 9999."},
         0,
         1,
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        pd.Flags = PD_RETURNDC; // no PD_USEDEVMODECOPIESANDCOLLATE: the caller makes the copies
        // Reset for each case, because a confirmed run writes its answer into these same fields.
        pd.nFromPage = pd.nToPage = pd.nCopies = 1;
        EXPECT_EQ(run(c.steps), c.confirmed);
        // An empty list is compared as well, so an unexpected message box fails the cases that
        // should pass quietly.
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(pd.Flags & (PD_PAGENUMS | PD_SELECTION | PD_COLLATE | PD_PRINTTOFILE), c.flags);
        EXPECT_EQ(pd.nFromPage, c.from);
        EXPECT_EQ(pd.nToPage, c.to);
        EXPECT_EQ(pd.nCopies, c.copies);
        if (c.confirmed) {
            EXPECT_EQ(devmode_in(pd.hDevMode).dmCopies, 1); // the copies are the caller's to make
            // Printing to a file replaces the output folder with the name "FILE:" in the names
            // block.
            EXPECT_EQ(devnames_in(pd.hDevNames).output, (c.flags & PD_PRINTTOFILE) ? "FILE:" : folder);
        }
        // Every confirmed case makes a new context, so the old one is deleted here. The handle is
        // then cleared, or TearDown would delete it a second time.
        if (pd.hDC) DeleteDC(pd.hDC);
        pd.hDC = nullptr;
    }
}

TEST_F(PrintDialogTest, PropertiesAndPrintSetupChooseThePaperAndOrientation) {
    // The Properties button of the print dialog.
    pd.Flags = PD_NOPAGENUMS;
    std::string setup_caption;
    // The Properties button opens a second dialog on top, which takes the next three steps. The
    // first OK closes it and the last OK closes the print dialog beneath.
    ASSERT_TRUE(run({[] { click_item(psh2); },
                     [&] {
                         char text[64] = {};
                         GetWindowText(common_dialog(), text, sizeof text);
                         setup_caption = text;
                         choose_line(cmb2, "A5");
                     },
                     [] { click_item(rad2); }, [] { click_item(IDOK); }, [] { click_item(IDOK); }}));
    EXPECT_EQ(setup_caption, "Print Setup");
    DEVMODE m = devmode_in(pd.hDevMode);
    EXPECT_EQ(m.dmPaperSize, DMPAPER_A5);
    EXPECT_EQ(m.dmOrientation, DMORIENT_LANDSCAPE);

    // The setup dialog on its own starts from those settings, and a paper of its own size stays as it is.
    DEVMODE custom = engine_devmode(DMPAPER_USER, DMORIENT_PORTRAIT);
    // 1000 by 1500 tenths, a paper of 100 by 150 millimetres that matches no entry of the list,
    // hence "Custom size".
    custom.dmPaperWidth = 1000;
    custom.dmPaperLength = 1500;
    // The block from the first run is freed before its handle is replaced.
    GlobalFree(pd.hDevMode);
    pd.hDevMode = devmode_block(custom);
    pd.Flags = PD_PRINTSETUP;
    std::string paper;
    bool portrait = false;
    ASSERT_TRUE(run({[&] {
        paper = item_text(cmb2);
        portrait = checked(rad1);
        click_item(IDOK);
    }}));
    EXPECT_EQ(paper, "Custom size");
    EXPECT_TRUE(portrait);
    m = devmode_in(pd.hDevMode);
    EXPECT_EQ(m.dmPaperSize, DMPAPER_USER);
    // A custom paper has no size of its own to look up, so the one given must survive the round
    // trip.
    EXPECT_EQ(m.dmPaperWidth, 1000);
    EXPECT_EQ(m.dmPaperLength, 1500);
}

TEST_F(PrintDialogTest, CancelLeavesTheCallersBlocksAndBadCallsAreRefused) {
    HGLOBAL given = devmode_block(engine_devmode(DMPAPER_A4, DMORIENT_PORTRAIT));
    pd.hDevMode = given;
    pd.Flags = PD_RETURNDC;
    EXPECT_FALSE(run({[] { DialogDesktop::queue_key(VK_ESCAPE); }}));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // On cancel the caller keeps the very same handle, and neither a names block nor a context is
    // made, despite PD_RETURNDC.
    EXPECT_EQ(pd.hDevMode, given);
    EXPECT_EQ(pd.hDevNames, nullptr);
    EXPECT_EQ(pd.hDC, nullptr);

    // A printer that is gone: the default printer is offered instead.
    DEVMODE gone = engine_devmode(DMPAPER_A4, DMORIENT_PORTRAIT);
    // Only the device name is changed, so the settings are sound but belong to a printer that
    // cannot be found.
    std::strcpy(reinterpret_cast<char*>(gone.dmDeviceName), "Printer in the cellar");
    GlobalFree(pd.hDevMode);
    pd.hDevMode = devmode_block(gone);
    std::string chosen;
    ASSERT_TRUE(run({[&] {
        chosen = item_text(cmb4);
        click_item(IDOK);
    }}));
    EXPECT_EQ(chosen, "PDF file");
    EXPECT_EQ(devnames_in(pd.hDevNames).device, "PDF file");

    struct Bad {
        const char* what;
        // Damages one thing in a structure that is otherwise valid, so the error can be put down
        // to that one change.
        std::function<void(PRINTDLGA&)> spoil;
        DWORD error;
    };
    // GHND gives a zeroed, movable block of 8 + 4 = 12 bytes; an offset of 400 for the device name
    // points far beyond its end.
    HGLOBAL damaged_names = GlobalAlloc(GHND, sizeof(DEVNAMES) + 4);
    static_cast<DEVNAMES*>(GlobalLock(damaged_names))->wDeviceOffset = 400;
    GlobalUnlock(damaged_names);
    // Its address is passed as a memory handle though it never came from GlobalAlloc, so locking
    // it must fail.
    int not_a_block = 0;
    const Bad bad[] = {
        {"a wrong size", [](PRINTDLGA& p) { p.lStructSize = 12; }, CDERR_STRUCTSIZE},
        {"no pages to choose from", [](PRINTDLGA& p) { p.nMinPage = 5, p.nMaxPage = 2; }, PDERR_INITFAILURE},
        {"names pointing outside their block", [&](PRINTDLGA& p) { p.hDevNames = damaged_names; },
         PDERR_INITFAILURE},
        {"settings that are no block", [&](PRINTDLGA& p) { p.hDevMode = &not_a_block; },
         CDERR_MEMLOCKFAILURE},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        PRINTDLGA p{};
        p.lStructSize = sizeof p;
        // The page limits are made valid before spoil runs, since it may overwrite them.
        p.nMinPage = p.nMaxPage = 1;
        b.spoil(p);
        // No steps are queued, because each of these calls must be refused before a dialog opens.
        EXPECT_FALSE(PrintDlgA(&p));
        EXPECT_EQ(CommDlgExtendedError(), b.error);
    }
    // With no structure at all there is nowhere to write a result, so the extended error is the
    // only report.
    EXPECT_FALSE(PrintDlgA(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
    // Still the test's to free: p held the handle only for one refused call.
    GlobalFree(damaged_names);
}
