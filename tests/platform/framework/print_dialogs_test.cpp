/*
 * Runs the print, print setup and page setup dialogs with scripted input and checks what their
 * wrapper objects report. The actions are queued before DoModal, because that call returns only
 * when the dialog has closed. The accessors then read the device blocks whose handles are in m_pd
 * or m_psd, so a test frees the blocks after its last check. The final steps_left check shows that
 * no queued action was left over.
 */
#include "platform/framework/common_dialogs.h"
#include "tests/platform/framework/framework_harness.h"
#include "tests/support/print_harness.h"

namespace {

class PrintDialogWrappers : public ::testing::Test, public PrintDialogDesktop {
protected:
    // The caller owns both blocks once the dialog closes. The handles are taken from the dialog's
    // structure at that point, since the dialog may replace the one passed in.
    void free_blocks(HGLOBAL mode, HGLOBAL names) {
        GlobalFree(mode);
        GlobalFree(names);
    }
};

} // namespace

TEST_F(PrintDialogWrappers, PrintDialogAsThePrintEngineUsesIt) {
    CPrintDialog dlg(FALSE,
                     PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION);
    dlg.m_pd.hDevMode = devmode_block(engine_devmode(DMPAPER_A4, DMORIENT_PORTRAIT, 2));
    // The block starts with 2 copies, so the 5 read back below can only come from the typing.
    steps({[] { type_into(edt3, "5"); }, [] { click_item(chx2); }, [] { click_item(IDOK); }});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.GetDeviceName(), "PDF file");
    EXPECT_STREQ(dlg.GetDriverName(), "PDF");
    EXPECT_EQ(dlg.GetPortName().str(), folder);
    EXPECT_EQ(dlg.GetCopies(), 5);
    EXPECT_TRUE(dlg.PrintCollate());
    EXPECT_TRUE(dlg.PrintAll());
    // Page numbers count only when a range is chosen; with all pages the answer is -1.
    EXPECT_EQ(dlg.GetFromPage(), -1);
    ASSERT_NE(dlg.GetDevMode(), nullptr);
    EXPECT_EQ(dlg.GetDevMode()->dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(dlg.GetPrinterDC(), nullptr); // not asked for
    // The dialog object remembers this context, so GetPrinterDC returns the same handle and it
    // must be deleted only once.
    HDC dc = dlg.CreatePrinterDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dlg.GetPrinterDC(), dc);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    DeleteDC(dc);
    free_blocks(dlg.m_pd.hDevMode, dlg.m_pd.hDevNames);

    // Cancelled, and the defaults without a dialog.
    CPrintDialog cancelled(FALSE);
    steps({[] { click_item(IDCANCEL); }});
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // A cancelled dialog leaves no device blocks, so the accessors give null or empty text and
    // there is nothing to free.
    EXPECT_EQ(cancelled.GetDevMode(), nullptr);
    EXPECT_STREQ(cancelled.GetDeviceName(), "");
    CPrintDialog defaults(FALSE, PD_RETURNDC);
    ASSERT_TRUE(defaults.GetDefaults());
    EXPECT_STREQ(defaults.GetDeviceName(), "PDF file");
    EXPECT_NE(defaults.GetPrinterDC(), nullptr);
    // GetDefaults sets this flag to get its answer without a dialog; left set, it would keep a
    // later DoModal from showing one.
    EXPECT_FALSE(defaults.m_pd.Flags & PD_RETURNDEFAULT);
    DeleteDC(defaults.GetPrinterDC());
    free_blocks(defaults.m_pd.hDevMode, defaults.m_pd.hDevNames);
    EXPECT_FALSE(desk.steps_left());
}

TEST_F(PrintDialogWrappers, PageRangesAndThePrintSetupDialog) {
    CPrintDialog dlg(FALSE, PD_ALLPAGES);
    dlg.m_pd.nMaxPage = 20;
    // No step picks the range option: typing a page number is enough to turn PD_ALLPAGES into a
    // range.
    steps({[] { type_into(edt1, "2"); }, [] { type_into(edt2, "4"); }, [] { type_into(edt3, "3"); },
           [] { click_item(IDOK); }});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.PrintRange());
    EXPECT_EQ(dlg.GetFromPage(), 2);
    EXPECT_EQ(dlg.GetToPage(), 4);
    EXPECT_EQ(dlg.GetCopies(), 3);
    // Without PD_USEDEVMODECOPIES the 3 copies are kept in m_pd and the device block stays at 1;
    // the first test sets that flag.
    EXPECT_EQ(dlg.GetDevMode()->dmCopies, 1);
    free_blocks(dlg.m_pd.hDevMode, dlg.m_pd.hDevNames);

    CPrintDialog setup(TRUE);
    std::string caption;
    // The caption is read inside a step because the dialog's window exists only while DoModal
    // runs.
    steps({[&] {
               char text[64] = {};
               GetWindowText(common_dialog(), text, sizeof text);
               caption = text;
               click_item(rad2);
           },
           [] { click_item(IDOK); }});
    ASSERT_EQ(setup.DoModal(), IDOK);
    EXPECT_EQ(caption, "Print Setup");
    EXPECT_EQ(setup.GetDevMode()->dmOrientation, DMORIENT_LANDSCAPE);
    free_blocks(setup.m_pd.hDevMode, setup.m_pd.hDevNames);
    EXPECT_FALSE(desk.steps_left());
}

TEST_F(PrintDialogWrappers, PageSetupDialogReportsPaperAndMargins) {
    CPageSetupDialog dlg(PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS | PSD_DISABLEPRINTER);
    dlg.m_psd.hDevMode = devmode_block(engine_devmode(DMPAPER_A4, DMORIENT_PORTRAIT));
    // Hundredths of a millimetre: 20 mm left and right, 25 mm top and bottom. The 30 typed below
    // is in millimetres and comes back as 3000.
    dlg.m_psd.rtMargin = RECT{2000, 2500, 2000, 2500};
    steps({[] { type_into(edt5, "30"); }, [] { click_item(IDOK); }});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    CSize paper = dlg.GetPaperSize();
    EXPECT_EQ(paper.cx, 21000);
    EXPECT_EQ(paper.cy, 29700);
    // least starts as ones so that the 0 checked below proves GetMargins wrote to it.
    RECT margins{}, least{1, 1, 1, 1};
    dlg.GetMargins(&margins, &least);
    EXPECT_EQ(margins.top, 3000);
    EXPECT_EQ(margins.left, 2000);
    EXPECT_EQ(least.left, 0);
    EXPECT_STREQ(dlg.GetDeviceName(), "PDF file");
    EXPECT_EQ(dlg.GetDevMode()->dmOrientation, DMORIENT_PORTRAIT);
    HDC dc = dlg.CreatePrinterDC();
    ASSERT_NE(dc, nullptr);
    DeleteDC(dc);
    free_blocks(dlg.m_psd.hDevMode, dlg.m_psd.hDevNames);
    EXPECT_FALSE(desk.steps_left());
}
