/*
 * Loads the system-wide settings from the application's copies, the user registry and the VDF
 * engine's station number, and on OK writes back those that differ. Focus and button handlers
 * change only the page's own members and fields until SaveChanges compares these with the stored
 * values. CheckFields has to run first, because the language, decimal and help-kind members follow
 * their boxes only when the focus leaves them. A colour has the same index in the table, the
 * member arrays and the combo box. Changes that need a new start set one flag, which leads to one
 * notice at the end.
 */
#include "shell/options/general_page.h"

#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/records/vdf_engine.h"
#include "core/util/helper.h"
#include "core/util/utilities.h"
#include "platform/base/paths.h"
#include "platform/commdlg/commdlg.h"
#include "platform/framework/ddx.h"
#include "platform/framework/message_map.h"
#include "shell/app/k5_app.h"

namespace {

constexpr const char* kInitSection = "Initialization";
constexpr int STATION_LAST = 255;
// Shown in the directory field while no directory is set. ReadSettings puts it there; OnBrowse and
// SaveChanges compare the field with it to get back to an empty string, so all of them must use
// the same message.
constexpr LONG MESSAGE_DIR_PLACEHOLDER = 54249;

// The colour entries: registry value, section, default (a Windows colour value), and whether a change asks
// for the restart notice.
struct ColourEntry {
    const char* name;
    const char* section;
    COLORREF def;
    bool restart;
};
// Row i is named in the combo box by message 54221 + i, so moving or adding a row means changing
// the messages and the count too. The defaults hold red in the low byte and blue in the third: 255
// is pure red, 255 * 65536 = 16711680 pure blue.
constexpr ColourEntry kEntries[GENERAL_COLOUR_COUNT] = {
    {"Dialog Box Color", "Initialization", 12698049, true},
    {"Red Color", "START Window", 255, true},
    {"Green Color", "START Window", 65280, true},
    {"Blue Color", "START Window", 16711680, true},
    {"Cyan Color", "START Window", 16776960, true},
    {"Magenta Color", "START Window", 16711935, true},
    {"Yellow Color", "START Window", 65535, true},
    {"Element Script Color", "Editor", 255, false},
    {"Element Edit Color", "Editor", 16711680, false},
    {"Element Text Color", "Editor", 16776960, false},
    {"Element Button Color", "Editor", 65280, false},
    {"View VDF Back Color", "Olutil", 14469320, false},
    {"View VDF High Color", "Olutil", 15774900, false},
};
// Entry 0 is stored as 0 while it is the default.
constexpr int DIALOG_COLOUR_ENTRY = 0;

// The colour dialog writes its custom colours back into the array it is given, so OnChooseColour
// hands it a copy of this constant one.
constexpr COLORREF kCustomColours[16] = {255,      65280,   16711680, 16776960, 16711935, 65535,
                                         16777215, 0,       4590546,  4091146,  12982838, 15445338,
                                         14199513, 1741493, 10461087, 5987163};

// Indexed by m_nDecimal, which is the item data of the chosen item: 0 writes EUROPE, 1 writes US.
const char* const kDecimalValues[2] = {"EUROPE", "US"};
const char* const kHelpKindValues[2] = {"HTML", "OLD WINDOW"};

// Gives exactly 0 or 1, so the result can be compared directly with the application's integer
// copies.
int checked(const CButton& box) {
    return box.GetCheck() == BST_CHECKED ? 1 : 0;
}

} // namespace

BEGIN_MESSAGE_MAP(COptionsGeneralPage, COptionsPage)
ON_CBN_KILLFOCUS(IDC_GENERAL_LANGUAGE, OnLanguageKillFocus)
ON_CBN_KILLFOCUS(IDC_GENERAL_DECIMAL, OnDecimalKillFocus)
ON_CBN_KILLFOCUS(IDC_GENERAL_HELP_KIND, OnHelpKindKillFocus)
ON_CBN_SELCHANGE(IDC_GENERAL_COLOUR_ENTRY, OnEntryChange)
ON_CBN_KILLFOCUS(IDC_GENERAL_COLOUR_ENTRY, OnEntryChange)
ON_EN_KILLFOCUS(IDC_GENERAL_STATION, OnStationKillFocus)
ON_BN_CLICKED(IDC_GENERAL_CHOOSE_COLOUR, OnChooseColour)
ON_BN_CLICKED(IDC_GENERAL_DEFAULT_COLOUR, OnDefaultColour)
ON_BN_CLICKED(IDC_GENERAL_BROWSE, OnBrowse)
ON_WM_PAINT()
END_MESSAGE_MAP()

COptionsGeneralPage::COptionsGeneralPage(CWnd* parent) : COptionsPage(IDD_OPTIONS_GENERAL, parent, 54240) {}

// Only the control objects are bound here, and ReadSettings needs them bound before it fills the
// boxes. No values are exchanged; the text fields are read by control number when they are needed.
void COptionsGeneralPage::DoDataExchange(CDataExchange* dx) {
    COptionsPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_GENERAL_LANGUAGE, m_languageBox);
    DDX_Control(dx, IDC_GENERAL_DECIMAL, m_decimalBox);
    DDX_Control(dx, IDC_GENERAL_COLOUR_ENTRY, m_colourBox);
    DDX_Control(dx, IDC_GENERAL_HELP_KIND, m_helpKindBox);
    DDX_Control(dx, IDC_GENERAL_WRITE_NOUNS, m_writeNouns);
    DDX_Control(dx, IDC_GENERAL_ERROR_BEEP, m_errorBeep);
    DDX_Control(dx, IDC_GENERAL_BEEP_SOUND, m_beepSound);
}

// Runs once, from OnInitDialog, which clears the notes of edited controls afterwards, so filling
// the controls here does not count as the user's edits.
void COptionsGeneralPage::ReadSettings() {
    LoadTexts({{IDOK, 54201},
               {IDCANCEL, 54202},
               {281, 54203},
               {282, 54244},
               {283, 54245},
               {305, 54204},
               {IDC_GENERAL_DEFAULT_COLOUR, 54206},
               {IDC_GENERAL_CHOOSE_COLOUR, 54205},
               {613, 54219},
               {352, 54242},
               {732, 54218},
               {IDC_GENERAL_WRITE_NOUNS, 54243},
               {IDC_GENERAL_ERROR_BEEP, 54246},
               {IDC_GENERAL_BEEP_SOUND, 54247},
               {604, 54234},
               {IDC_GENERAL_BROWSE, 54248}});
    CK5App* app = K5App();
    CMessageFile messages;
    m_nDecimal = app->m_bUSNumbers ? 1 : 0;
    // Two items, from messages 54207 and 54208, with item data 0 and 1; SelectData finds the
    // current one by that data.
    FillMessages(m_decimalBox, 54207, 2);
    SelectData(m_decimalBox, m_nDecimal);
    m_nLanguage = app->m_nLanguage;
    FillMessages(m_languageBox, 54209, 9);
    SelectData(m_languageBox, m_nLanguage);

    CUtilities utilities;
    for (int i = 0; i < GENERAL_COLOUR_COUNT; ++i) {
        const ColourEntry& e = kEntries[i];
        // For entry 0 a missing value and a stored 0 both mean the default: either reads as 0 and
        // becomes 12698049 below. The other entries fall back to their own default only when the
        // value is missing.
        const int def = i == DIALOG_COLOUR_ENTRY ? 0 : static_cast<int>(e.def);
        COLORREF value = static_cast<COLORREF>(utilities.GetRegistryInt(e.section, e.name, def));
        if (i == DIALOG_COLOUR_ENTRY && value == 0) value = e.def;
        m_colours[i] = m_storedColours[i] = value;
        m_defaultColours[i] = e.def;
    }
    FillMessages(m_colourBox, 54221, GENERAL_COLOUR_COUNT);
    m_nEntry = 0;
    m_colourBox.SetCurSel(0);

    m_nStation = m_nStoredStation = static_cast<int>(vdf_station());
    ShowNumber(IDC_GENERAL_STATION, m_nStation);
    SetDlgItemText(IDC_GENERAL_HELP_FILE, static_cast<LPCSTR>(app->m_strHelpFileName));
    m_nHelpKind = app->m_nHelpKind;
    FillMessages(m_helpKindBox, 54238, 2);
    SelectData(m_helpKindBox, m_nHelpKind);
    m_writeNouns.SetCheck(app->m_bWriteNounsBack ? BST_CHECKED : BST_UNCHECKED);
    m_errorBeep.SetCheck(app->m_bErrorBeep ? BST_CHECKED : BST_UNCHECKED);
    m_beepSound.SetCheck(app->m_bBeepWithSound ? BST_CHECKED : BST_UNCHECKED);

    // Both copies stay empty when no directory is stored, even though the field then shows the
    // placeholder.
    m_strMessageDir = m_strStoredMessageDir =
        utilities.GetRegistryString(kInitSection, "OLMSG and OLSTD Path", "");
    SetDlgItemText(IDC_GENERAL_MESSAGE_DIR, m_strMessageDir.empty()
                                                ? messages.LoadText(MESSAGE_DIR_PLACEHOLDER).c_str()
                                                : m_strMessageDir.c_str());
    SetDlgItemText(IDC_GENERAL_WORKING_DIR,
                   (messages.GetText(54236) + shown_path(static_cast<LPCSTR>(app->m_strWorkingDir))).c_str());
    SetDlgItemText(IDC_GENERAL_PROGRAM_DIR,
                   (messages.GetText(54237) + shown_path(app->m_strProgramDir)).c_str());
}

void COptionsGeneralPage::OnLanguageKillFocus() {
    m_nLanguage = SelectedData(m_languageBox, m_nLanguage);
}

void COptionsGeneralPage::OnDecimalKillFocus() {
    m_nDecimal = SelectedData(m_decimalBox, m_nDecimal);
}

void COptionsGeneralPage::OnHelpKindKillFocus() {
    m_nHelpKind = SelectedData(m_helpKindBox, m_nHelpKind);
}

// Without a selection the last entry is kept, so m_nEntry remains a valid index into the colour
// arrays. The repaint shows the new entry's swatch; no erasing is needed, since the swatch fills
// its whole rectangle.
void COptionsGeneralPage::OnEntryChange() {
    const int selected = m_colourBox.GetCurSel();
    if (selected >= 0) m_nEntry = selected;
    Invalidate(FALSE);
}

// The station number is 0 to 255, and stays as it is while strong network locking is on.
void COptionsGeneralPage::OnStationKillFocus() {
    // Text without a leading number counts as 0, and an entry such as 300 is replaced by 0 in the
    // field as well.
    int station = NumberIn(IDC_GENERAL_STATION);
    if (station < 0 || station > STATION_LAST) {
        station = 0;
        SetDlgItemText(IDC_GENERAL_STATION, "0");
    }
    // Compared after the range correction: with locking on and station 5 stored, typing 300 gives
    // 0, which differs from 5, so the message appears and 5 is put back.
    if (vdf_network_locking() && station != m_nStoredStation) {
        plain_message_box(CMessageFile().LoadText(54220).c_str());
        ShowNumber(IDC_GENERAL_STATION, m_nStoredStation);
    }
}

// The colour entry needs no check here, because OnEntryChange already follows every change of
// selection.
void COptionsGeneralPage::CheckFields() {
    if (Edited(IDC_GENERAL_LANGUAGE)) OnLanguageKillFocus();
    if (Edited(IDC_GENERAL_DECIMAL)) OnDecimalKillFocus();
    if (Edited(IDC_GENERAL_HELP_KIND)) OnHelpKindKillFocus();
    if (Edited(IDC_GENERAL_STATION)) OnStationKillFocus();
}

void COptionsGeneralPage::OnChooseColour() {
    COLORREF custom[16];
    std::copy(std::begin(kCustomColours), std::end(kCustomColours), custom);
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    // CC_RGBINIT makes the dialog start from this colour. On Cancel the entry keeps its value.
    cc.rgbResult = m_colours[m_nEntry];
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (ChooseColorA(&cc)) m_colours[m_nEntry] = cc.rgbResult;
    Invalidate(FALSE);
}

// Changes the page's copy only; the registry follows when OK reaches SaveColours.
void COptionsGeneralPage::OnDefaultColour() {
    m_colours[m_nEntry] = m_defaultColours[m_nEntry];
    Invalidate(FALSE);
}

void COptionsGeneralPage::OnBrowse() {
    std::string dir = TextIn(IDC_GENERAL_MESSAGE_DIR);
    // The placeholder is not a path, so the dialog gets an empty starting directory instead.
    if (dir == CMessageFile().LoadText(MESSAGE_DIR_PLACEHOLDER)) dir.clear();
    const std::string chosen =
        BrowseForDirectory("olmsg.vdf", "olmsg.vdf File (olmsg.vdf)|olmsg.vdf|All Files (*.*)|*.*||",
                           "OLMSG.VDF and OLSTD.VDF Path", dir);
    if (chosen.empty()) return;
    m_strMessageDir = chosen;
    SetDlgItemText(IDC_GENERAL_MESSAGE_DIR, chosen.c_str());
}

// CPaintDC also validates the window; without it Windows would go on sending WM_PAINT.
void COptionsGeneralPage::OnPaint() {
    CPaintDC dc(this);
    PaintSwatch(dc, IDC_GENERAL_COLOUR_ENTRY, m_colours[m_nEntry]);
}

void COptionsGeneralPage::SaveColours() {
    for (int i = 0; i < GENERAL_COLOUR_COUNT; ++i) {
        // Compared with the value read at opening, so a colour changed and then set back is not
        // written.
        if (m_colours[i] == m_storedColours[i]) continue;
        const ColourEntry& e = kEntries[i];
        // Writes the default of entry 0 in the form ReadSettings expects: 12698049 goes out as 0,
        // any other colour as itself.
        const bool stored_as_zero = i == DIALOG_COLOUR_ENTRY && m_colours[i] == e.def;
        WriteUserInt(e.section, e.name, stored_as_zero ? 0 : static_cast<int>(m_colours[i]));
        if (e.restart) m_bRestart = 1;
    }
}

// `copy` refers to the application's own member, so the new state holds at once, without the
// restart notice.
void COptionsGeneralPage::SaveSwitch(CButton& box, int& copy, const char* name) {
    const int state = checked(box);
    if (state == copy) return;
    copy = state;
    WriteUserInt(kInitSection, name, state);
}

void COptionsGeneralPage::SaveChanges() {
    CK5App* app = K5App();
    CMessageFile messages;
    if (m_nLanguage != app->m_nLanguage) {
        app->m_nLanguage = m_nLanguage;
        WriteUserInt(kInitSection, "Language", m_nLanguage);
    }
    // The question comes only after a real change. Declining it leaves the application's copy and
    // the settings file alone, while the remaining settings are still saved.
    if (m_nDecimal != app->m_bUSNumbers && messages.ConfirmOkCancel(54241) == IDOK) {
        app->m_bUSNumbers = m_nDecimal;
        // US is the default, so choosing it removes the line from the settings file; EUROPE is
        // written out.
        WriteKey("DECIMAL", kDecimalValues[m_nDecimal ? 1 : 0], "US");
        m_bRestart = 1;
    }
    SaveColours();
    // Read from the field again, because the station check corrects the field's text and not the
    // member.
    m_nStation = NumberIn(IDC_GENERAL_STATION);
    if (m_nStation != m_nStoredStation) {
        WriteUserInt(kInitSection, "Process ID", m_nStation);
        m_bRestart = 1;
    }
    const std::string helpFile = TextIn(IDC_GENERAL_HELP_FILE);
    if (helpFile != static_cast<LPCSTR>(app->m_strHelpFileName)) {
        app->m_strHelpFileName = CHelper().StripExtension(helpFile).c_str();
        WriteKey("HELP FILE NAME", helpFile, "OSTAPPL");
    }
    if (m_nHelpKind != app->m_nHelpKind) {
        app->m_nHelpKind = m_nHelpKind;
        WriteKey("HELP SYSTEM", kHelpKindValues[m_nHelpKind ? 1 : 0], "HTML");
        m_bRestart = 1;
    }
    const int writeNouns = checked(m_writeNouns);
    if (writeNouns != app->m_bWriteNounsBack) {
        app->m_bWriteNounsBack = writeNouns;
        WriteKey("WRITE NOUNS", writeNouns ? "YES" : "NO", "NO");
        m_bRestart = 1;
    }
    SaveSwitch(m_errorBeep, app->m_bErrorBeep, "Error Beep");
    SaveSwitch(m_beepSound, app->m_bBeepWithSound, "Beep With Sound");
    std::string dir = TextIn(IDC_GENERAL_MESSAGE_DIR);
    // An untouched placeholder becomes empty again and so equals an empty stored directory:
    // nothing is written and no restart is asked for.
    if (dir == messages.LoadText(MESSAGE_DIR_PLACEHOLDER)) dir.clear();
    if (dir != m_strStoredMessageDir) {
        WriteUserString(kInitSection, "OLMSG and OLSTD Path", dir);
        m_bRestart = 1;
    }
    // Comes last so that one notice covers every change above that set the flag.
    if (m_bRestart) messages.ShowSettingsNotice();
}
