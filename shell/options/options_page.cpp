#include "shell/options/options_page.h"

#include <cstdio>

#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/util/utilities.h"
#include "platform/controls/controls.h"
#include "platform/framework/common_dialogs.h"
#include "shell/app/k5_app.h"

namespace {

// Where the page's OK button goes, in pixels from the template's right edge and from the top; Cancel goes the
// same way 35 pixels lower.
constexpr int BUTTON_WIDTH = 70;
constexpr int BUTTON_TOP = 15;
constexpr int BUTTON_HEIGHT = 25;
constexpr int BUTTON_STEP = 35;
// The gap between a colour swatch and its combo box, in pixels.
constexpr int SWATCH_GAP = 7;

std::string settings_path() {
    return K5App()->m_strSettingsPath;
}

} // namespace

COptionsPage::COptionsPage(UINT templateId, CWnd* parent, LONG hintMessage, int okLeftInset)
    : CDialog(templateId, parent), m_templateId(templateId), m_hintMessage(hintMessage),
      m_okLeftInset(okLeftInset) {}

BOOL COptionsPage::OnInitDialog() {
    CDialog::OnInitDialog();
    PlaceButtons();
    ReadSettings();
    m_edited.clear();
    if (m_hintMessage) {
        m_savedStatus = K5App()->GetStatusText();
        K5App()->SetStatusText(CMessageFile().GetText(m_hintMessage));
    }
    // The sheet keeps the focus when it shows a page: no field of the page is entered (or left) by opening
    // it.
    return FALSE;
}

void COptionsPage::PlaceButtons() {
    RECT client;
    GetClientRect(&client);
    const int left = client.right - m_okLeftInset;
    for (int id : {IDOK, IDCANCEL}) {
        const int top = BUTTON_TOP + (id == IDCANCEL ? BUTTON_STEP : 0);
        if (CWnd* button = GetDlgItem(id)) button->MoveWindow(left, top, BUTTON_WIDTH, BUTTON_HEIGHT);
    }
}

void COptionsPage::OnOK() {
    CheckFields();
    m_edited.clear();
    if (!UpdateData(TRUE)) return;
    m_writeFailed = false;
    SaveChanges();
    if (m_writeFailed) return;
    EndPage(IDOK);
}

// Hiding the page takes the focus from its field: the checks of that field have had their say (OK ran them,
// Cancel drops the edits), so the page's end no longer runs them.
void COptionsPage::EndPage(int result) {
    RestoreStatus();
    m_bEnding = true;
    EndDialog(result);
}

// Notes which fields the user changed; a field's own check, run as it loses the focus, clears its note (after
// the check, whose corrections are no edits of the user's).
BOOL COptionsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int control = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    const bool control_message = lParam != 0;
    const bool leaving = code == EN_KILLFOCUS || code == CBN_KILLFOCUS || code == BN_KILLFOCUS;
    if (control_message && leaving && m_bEnding) return TRUE;
    if (control_message &&
        (code == EN_CHANGE || code == CBN_EDITCHANGE || code == CBN_SELCHANGE || code == BN_CLICKED))
        m_edited.insert(control);
    const BOOL handled = CDialog::OnCommand(wParam, lParam);
    if (control_message && leaving) m_edited.erase(control);
    return handled;
}

void COptionsPage::OnCancel() {
    EndPage(IDCANCEL);
}

void COptionsPage::RestoreStatus() {
    if (m_hintMessage) K5App()->SetStatusText(m_savedStatus);
}

// ---- controls ----

void COptionsPage::LoadTexts(std::initializer_list<PageText> texts) {
    CMessageFile messages;
    for (const PageText& t : texts)
        SetDlgItemText(t.control, messages.LoadText(t.message).c_str());
}

void COptionsPage::FillNumbers(CComboBox& box, int first, int last, int step, const char* format) {
    box.ResetContent();
    for (int value = first; value <= last; value += step) {
        char text[16];
        std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
        const int at = box.InsertString((value - first) / step, text);
        box.SetItemData(at, static_cast<DWORD_PTR>(value));
    }
}

void COptionsPage::FillMessages(CComboBox& box, LONG firstMessage, int count) {
    CMessageFile messages;
    box.ResetContent();
    for (int i = 0; i < count; ++i) {
        const int at = box.InsertString(i, messages.LoadText(firstMessage + i).c_str());
        box.SetItemData(at, static_cast<DWORD_PTR>(i));
    }
    // A box narrower than its texts (its width is fixed by what lies beside it) drops a list wide enough to
    // show each of them whole.
    combo_fit_dropped_width(box.m_hWnd);
}

void COptionsPage::SelectData(CComboBox& box, int value) {
    const int count = box.GetCount();
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(box.GetItemData(i)) == value) {
            box.SetCurSel(i);
            return;
        }
    }
    box.SetCurSel(-1);
}

int COptionsPage::SelectedData(CComboBox& box, int current) {
    const int selected = box.GetCurSel();
    return selected >= 0 ? static_cast<int>(box.GetItemData(selected)) : current;
}

int COptionsPage::NumberIn(int control) const {
    return CConvert().TextToInt(TextIn(control));
}

void COptionsPage::ShowNumber(int control, int value) {
    SetDlgItemText(control, CConvert().IntToText(value).c_str());
}

std::string COptionsPage::TextIn(int control) const {
    CString text;
    GetDlgItemText(control, text);
    return static_cast<LPCSTR>(text);
}

std::string COptionsPage::BrowseForDirectory(const char* fileName, const char* filter, const char* title,
                                             const std::string& initialDir) {
    CFileDialog dialog(TRUE, nullptr, fileName,
                       OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR, filter, this);
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.lpstrInitialDir = initialDir.c_str();
    if (dialog.DoModal() != IDOK) return std::string();
    const std::string path = static_cast<LPCSTR>(dialog.GetPathName());
    if (path.empty()) return std::string();
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

RECT COptionsPage::SwatchRect(int combo) const {
    RECT box{};
    if (CWnd* control = GetDlgItem(combo)) {
        control->GetWindowRect(&box);
        ScreenToClient(&box);
    }
    const int width = box.right - box.left;
    return {box.left - SWATCH_GAP - width, box.top, box.left - SWATCH_GAP, box.bottom};
}

void COptionsPage::PaintSwatch(CDC& dc, int combo, COLORREF colour) const {
    const RECT swatch = SwatchRect(combo);
    dc.FillSolidRect(&swatch, colour);
}

// ---- writes ----

namespace {

void report_unwritten(const char* hive, const char* section, const char* name) {
    const std::string text = std::string("The setting \"") + name + "\" could not be stored in " + hive +
                             "\\Software\\Brennik\\Ostrel\\" + section + ".";
    CMessageFile().ShowWarning(0, text);
}

} // namespace

bool COptionsPage::WriteUserInt(const char* section, const char* name, int value) {
    if (CUtilities().SetRegistryInt(section, name, value)) return true;
    report_unwritten("HKEY_CURRENT_USER", section, name);
    m_writeFailed = true;
    return false;
}

bool COptionsPage::WriteMachineInt(const char* section, const char* name, int value) {
    if (CUtilities().SetMachineRegistryInt(section, name, value)) return true;
    report_unwritten("HKEY_LOCAL_MACHINE", section, name);
    m_writeFailed = true;
    return false;
}

bool COptionsPage::WriteUserString(const char* section, const char* name, const std::string& value) {
    if (CUtilities().SetRegistryString(section, name, value)) return true;
    report_unwritten("HKEY_CURRENT_USER", section, name);
    m_writeFailed = true;
    return false;
}

bool COptionsPage::WriteKey(const char* key, const std::string& value, const char* def) {
    // The settings file's writer reports its own failures.
    if (CUtilities().SetKeyValue(key, value, def, settings_path())) return true;
    m_writeFailed = true;
    return false;
}

std::string COptionsPage::ReadKey(const char* key, const char* def) {
    return CUtilities().GetKeyValue(key, def, settings_path());
}
