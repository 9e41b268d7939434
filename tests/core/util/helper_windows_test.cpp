/*
 * Checks the helpers that need real windows: upper-casing fields during typing, saving and
 * restoring window placements, the abort question, drawing a bitmap and converting dialog units.
 * DialogDesktop supplies the desktop, the keyboard input and the resources, so it is created first
 * in each test. Settings, registry and message boxes are replaced for the length of a test.
 * Results are read back from the windows, the registry text or the pixels, not from the helpers.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/config/app_settings.h"
#include "core/util/convert.h"
#include "core/util/helper.h"
#include "core/util/utilities.h"
#include "platform/framework/framework.h"
#include "tests/platform/framework/framework_harness.h"
#include "tests/support/dialog_boxes.h"
#include "tests/support/scoped_settings.h"

namespace {

// The control numbers 1 to 3 have to match the message map of FieldsDlg, and bitmap 5 is read from
// the folder passed along with this text.
const char* kResources = R"(
bitmap 5 "red.bmp"
dialog 400 0 0 200 100
    caption "Fields"
    style WS_POPUP | WS_CAPTION | WS_VISIBLE
    font 8 "MS Sans Serif"
    control Edit 1 "" 10 10 80 12 WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP
    control Edit 2 "" 10 26 80 12 WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP
    control ComboBox 3 "" 10 42 80 50 CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP
end
)";

// Upper-cases its fields as they change, as the dialogs of the program do.
class FieldsDlg : public CDialog {
public:
    // Each field goes through a different helper, called from the field's own change notification,
    // so the text is converted during typing and not when the dialog closes.
    FieldsDlg() : CDialog(400) {}
    void OnEdit1() { CHelper().UpperCaseEdit(this, 1); }
    void OnEdit2() { CHelper().UpperCaseRichEdit(this, 2); }
    void OnCombo() { CHelper().UpperCaseComboBox(this, 3); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FieldsDlg, CDialog)
ON_EN_CHANGE(1, OnEdit1)
ON_EN_CHANGE(2, OnEdit2)
ON_CBN_EDITCHANGE(3, OnCombo)
END_MESSAGE_MAP()

std::string text_of(HWND h) {
    char buf[128];
    GetWindowText(h, buf, sizeof buf);
    return buf;
}

// A 4 x 2 BMP file of one colour.
std::string solid_bmp(BYTE r, BYTE g, BYTE b) {
    // BMP pixels are stored blue, green, red. A row is 4 * 3 = 12 bytes, already a multiple of
    // four as the format demands, so it needs no padding. Both rows are alike, so their bottom-up
    // order does not matter.
    std::string row;
    for (int x = 0; x < 4; ++x)
        row += std::string{static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
    std::string pixels = row + row;
    // Writes the low byte first, as BMP headers need it, whatever the byte order of the machine.
    auto u32 = [](DWORD v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](WORD v) { return std::string{char(v), char(v >> 8)}; };
    std::string info = u32(40) + u32(4) + u32(2) + u16(1) + u16(24) + u32(0) + u32(pixels.size()) + u32(0) +
                       u32(0) + u32(0) + u32(0);
    // The file header takes 14 bytes and the info header 40, so the pixels start at 54 and the
    // file has 14 + 40 + 24 = 78 bytes.
    return "BM" + u32(14 + info.size() + pixels.size()) + u32(0) + u32(14 + 40) + info + pixels;
}

} // namespace

TEST(HelperWindows, FieldsAreUpperCasedWhileTypedWhenTheSettingIsOn) {
    DialogDesktop desk;
    TempDir dir;
    dir.write("red.bmp", solid_bmp(255, 0, 0));
    desk.resources(kResources, dir.path());
    ScopedSettings settings;
    struct Case {
        const char* name;
        int setting;
        int id;
        const char* typed;
        const char* text;
    };
    // The first case has a letter outside ASCII, e acute, which must change too. The same quoted
    // text goes to both edit helpers because only the rich edit one converts it.
    const Case cases[] = {
        {"edit", 1, 1, "ab\xe9", "AB\xc9"},
        {"an edit's quoted text stays", 1, 1, "\"ab", "\"ab"},
        {"rich edit upper-cases quoted text", 1, 2, "\"ab", "\"AB"},
        {"combo box", 1, 3, "north", "NORTH"},
        {"setting off", 0, 1, "ab", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_app_settings.lowerToUpper = c.setting;
        // A new dialog for each case, so no text is carried over from the one before.
        FieldsDlg dlg;
        ASSERT_TRUE(dlg.Create(400));
        HWND field = GetDlgItem(dlg.m_hWnd, c.id);
        if (c.id == 3) field = GetWindow(field, GW_CHILD); // the combo box's edit
        SetFocus(field);
        desk.type(c.typed, dlg.m_hWnd);
        EXPECT_EQ(text_of(GetDlgItem(dlg.m_hWnd, c.id)), c.text);
        // The caret stays at the end, where typing left it.
        DWORD start = 0, end = 0;
        // The helper replaces text under the caret, which could send it back to the start and make
        // the next key land in the wrong place.
        SendMessage(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(end, std::strlen(c.text));
        dlg.DestroyWindow();
    }
}

TEST(HelperWindows, PlacementsRoundTripThroughTheRegistry) {
    DialogDesktop desk;
    ScratchRegistry registry;
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "placed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 40, 300, 200, nullptr,
                           nullptr));
    // Maximized before saving, so the test sees that the normal rectangle is stored and not the
    // maximized one.
    w.ShowWindow(SW_MAXIMIZE);
    CHelper().SaveWindowPlacement(&w, "Test Position");
    EXPECT_NE(registry.user_file().find("\"Test Position\"=\"2,3,"), std::string::npos)
        << registry.user_file();
    // The text ends with left, top, right and bottom: 30 + 300 = 330 and 40 + 200 = 240.
    EXPECT_NE(registry.user_file().find(",30,40,330,240\""), std::string::npos) << registry.user_file();

    // Starts with another place and size and not maximized, so what is checked below can only come
    // from the stored text.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                               nullptr));
    CHelper().RestoreWindowPlacement(&other, "Test Position");
    EXPECT_TRUE(other.IsZoomed());
    // The normal rectangle becomes visible only once the window is no longer maximized.
    other.ShowWindow(SW_RESTORE);
    CRect r;
    other.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(30, 40, 330, 240));

    // An empty or malformed text changes nothing.
    CUtilities().SetRegistryString("Initialization", "Bad Position", "1,2,3");
    CHelper().RestoreWindowPlacement(&other, "Bad Position");
    CHelper().RestoreWindowPlacement(&other, "Missing Position");
    other.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(30, 40, 330, 240));
}

TEST(HelperWindows, AbortQuestionBitmapBlitAndDialogUnits) {
    DialogDesktop desk;
    TempDir dir;
    dir.write("red.bmp", solid_bmp(255, 0, 0));
    desk.resources(kResources, dir.path());

    CDialog dlg;
    ASSERT_TRUE(dlg.Create(400));
    desk.pump();

    // No key waiting: no question. A key press asks; Cancel stops.
    EXPECT_EQ(CHelper().AskAbortProcedure(), 0);
    AnsweredBoxes boxes;
    // Answers are used in order, one for each box: Cancel makes the first question return 1, OK
    // makes the second return 0.
    boxes.answers = {IDCANCEL, IDOK};
    DialogDesktop::queue_key('A');
    EXPECT_EQ(CHelper().AskAbortProcedure(), 1);
    EXPECT_EQ(CHelper().AskAbortProcedure(), 0); // the key's release is taken without a question
    DialogDesktop::queue_key('B');
    EXPECT_EQ(CHelper().AskAbortProcedure(), 0);
    // Two boxes for the two key presses; the release of the first key used up no answer.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    for (const SeamBox& box : boxes.boxes) {
        EXPECT_EQ(box.title + ": " + box.text, "Abort Procedure: OK to resume, Cancel to terminate");
        EXPECT_EQ(box.style, MB_OKCANCEL | MB_ICONQUESTION | MB_SYSTEMMODAL);
    }

    // Draws 3 x 2 pixels at (5, 6), so x runs from 5 to 7 and y from 6 to 7. The bitmap is 4
    // pixels wide: drawn whole, it would also colour (8, 6).
    CHelper().DrawBitmap(&dlg, 5, 6, 3, 2, 5);
    CClientDC dc(&dlg);
    EXPECT_EQ(dc.GetPixel(5, 6), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(7, 7), RGB(255, 0, 0));
    EXPECT_NE(dc.GetPixel(8, 6), RGB(255, 0, 0)); // only the part asked for

    // 8-point "MS Sans Serif": 6 x 13 base units; a unit is a quarter of the width, an eighth of the height.
    CConvert c;
    // 100 * 6 / 4 = 150 across and 100 * 13 / 8 = 162.5 down.
    EXPECT_EQ(c.DialogUnitsToPixelsX(&dlg, 100), 150);
    EXPECT_EQ(c.DialogUnitsToPixelsY(&dlg, 100), 163); // 162.5, rounded
    EXPECT_EQ(c.PixelsToDialogUnitsX(&dlg, 150), 100);
    EXPECT_EQ(c.PixelsToDialogUnitsY(&dlg, 163), 100);
    // Rounding both ways still returns the start value: 37 units are 55.5, so 56 pixels, and 56 *
    // 4 / 6 = 37.3 gives 37 again.
    EXPECT_EQ(c.PixelsToDialogUnitsX(&dlg, c.DialogUnitsToPixelsX(&dlg, 37)), 37);
    dlg.DestroyWindow();
}
