/*
 * Edits a button's default flag and its look, which is a text, a bitmap file or a built-in
 * picture. One string property decides the look: empty means text, a nonzero leading number a
 * built-in picture, and anything else a file name. ReadProperties loads the values, the handlers
 * keep them and the visible controls in step, and WriteProperties lets the checked radio button
 * decide what is written.
 */
#include "tools/graphed/button_page.h"

#include <cstdlib>

#include "core/vocab/form_property_table.h"
#include "core/vocab/vocab.h"
#include "platform/commdlg/commdlg.h"
#include "platform/framework/message_map.h"
#include "tools/host/tool_host.h"

namespace {

// The index is the number stored in the form, so reordering would change the pictures of existing
// buttons. Entry 0 stands for no picture and is stored as an empty string.
const char* const kPictureNames[BUTTON_PICTURE_COUNT] = {
    "NULL",  "Check mark", "Cross",   "Stop",        "Print",      "First",    "Previous", "Next",   "Last",
    "Copy",  "Find",       "Help",    "New",         "Open",       "Preview",  "Property", "Redo",   "Save",
    "Undo",  "Up 1 level", "List",    "Right arrow", "Left arrow", "Cut",      "Paste",    "Exit",   "Waste",
    "Excel", "Word",       "K5 Exit", "K5 OK",       "K5 Cancel",  "K5 Print", "K5 List",  "Exit 2", "Exit 3",
};

} // namespace

// The string "12" gives 12 and so Builtin, while "logo.bmp" gives 0 and so File.
ButtonLook ButtonLookOf(const std::string& reference) {
    if (reference.empty()) return ButtonLook::Text;
    return std::atoi(reference.c_str()) != 0 ? ButtonLook::Builtin : ButtonLook::File;
}

// Number 5 gives "5 First"; a number outside the table gives an empty text.
std::string ButtonPictureText(int number) {
    if (number < 0 || number >= BUTTON_PICTURE_COUNT) return "";
    return std::to_string(number) + " " + kPictureNames[number];
}

BEGIN_MESSAGE_MAP(CButtonPage, CPropertiesPage)
ON_CBN_SELCHANGE(IDC_BUTTON_DEFAULT, OnDefaultChosen)
ON_CBN_KILLFOCUS(IDC_BUTTON_DEFAULT, OnDefaultChosen)
ON_BN_CLICKED(IDC_BUTTON_TEXT_MODE, OnTextMode)
ON_BN_CLICKED(IDC_BUTTON_FILE_MODE, OnFileMode)
ON_BN_CLICKED(IDC_BUTTON_BUILTIN_MODE, OnBuiltinMode)
ON_EN_KILLFOCUS(IDC_BUTTON_TEXT, OnTextKillFocus)
ON_EN_KILLFOCUS(IDC_BUTTON_FILE, OnFileKillFocus)
ON_CBN_SELCHANGE(IDC_BUTTON_PICTURES, OnPictureChosen)
ON_CBN_KILLFOCUS(IDC_BUTTON_PICTURES, OnPictureChosen)
ON_BN_CLICKED(IDC_BUTTON_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CButtonPage::CButtonPage(PropertiesTarget& target) : CPropertiesPage(IDD_BUTTON_PAGE, target) {}

void CButtonPage::ReadProperties() {
    // The bitmap is a member because BM_SETIMAGE does not hand over ownership: it has to live as
    // long as the button shows it.
    if (m_browseBitmap.LoadBitmap(IDB_BUTTON_BROWSE))
        SendDlgItemMessage(IDC_BUTTON_BROWSE, BM_SETIMAGE, IMAGE_BITMAP,
                           reinterpret_cast<LPARAM>(m_browseBitmap.m_hObject));
    m_default.Read(ReadInt(PROPERTY_DEFAULT_BUTTON));
    SetItemText(IDC_BUTTON_DEFAULT_NOTE, "Default button.  There can only be one default button on a form");
    AddChoice(IDC_BUTTON_DEFAULT, 0, "False");
    AddChoice(IDC_BUTTON_DEFAULT, 1, "True");
    SelectChoice(IDC_BUTTON_DEFAULT, m_default.current);
    if (CWnd* list = GetDlgItem(IDC_BUTTON_DEFAULT)) GotoDlgCtrl(list);
    SetItemText(IDC_BUTTON_STYLE_GROUP, "Button style");
    SetItemText(IDC_BUTTON_TEXT_MODE, "Text button");
    SetItemText(IDC_BUTTON_FILE_MODE, "BMP file");
    SetItemText(IDC_BUTTON_BUILTIN_MODE, "Native Ostrel BMP");
    m_text.Read(ReadText(PROPERTY_TEXT));
    SetItemText(IDC_BUTTON_TEXT, m_text.current);
    m_picture.Read(ReadText(PROPERTY_FILE_NAME));
    SetItemText(IDC_BUTTON_FILE, m_picture.current);
    for (int number = 0; number < BUTTON_PICTURE_COUNT; ++number)
        AddChoice(IDC_BUTTON_PICTURES, number, ButtonPictureText(number));
    const ButtonLook look = ButtonLookOf(m_picture.current);
    ShowLook(look);
    if (look == ButtonLook::Builtin) SelectPicture(std::atoi(m_picture.current.c_str()));
}

void CButtonPage::SelectPicture(int number) {
    // -1 stands for no picture chosen, which makes ChosenPicture return its fallback.
    m_shownPicture = number >= 0 && number < BUTTON_PICTURE_COUNT ? number : -1;
    SelectChoice(IDC_BUTTON_PICTURES, m_shownPicture);
}

void CButtonPage::ShowLook(ButtonLook look) {
    // CheckRadioButton clears the whole id range between its first two arguments, so the file
    // mode's id must lie between the other two.
    CheckRadioButton(IDC_BUTTON_TEXT_MODE, IDC_BUTTON_BUILTIN_MODE,
                     look == ButtonLook::Text   ? IDC_BUTTON_TEXT_MODE
                     : look == ButtonLook::File ? IDC_BUTTON_FILE_MODE
                                                : IDC_BUTTON_BUILTIN_MODE);
    ShowItem(IDC_BUTTON_TEXT, look == ButtonLook::Text);
    ShowItem(IDC_BUTTON_FILE, look == ButtonLook::File);
    ShowItem(IDC_BUTTON_BROWSE, look == ButtonLook::File);
    ShowItem(IDC_BUTTON_PICTURES, look == ButtonLook::Builtin);
}

// With -1 shown the fallback comes back, with 0 an empty string, and with 7 the string "7".
std::string CButtonPage::ChosenPicture(const std::string& otherwise) const {
    if (m_shownPicture < 0) return otherwise;
    return m_shownPicture == 0 ? std::string() : std::to_string(m_shownPicture);
}

void CButtonPage::OnDefaultChosen() {
    m_default.current = ChosenValue(IDC_BUTTON_DEFAULT, m_default.current);
}

void CButtonPage::OnTextMode() {
    ShowLook(ButtonLook::Text);
    // An empty reference is what ButtonLookOf reads as a text button.
    m_picture.current.clear();
}

void CButtonPage::OnFileMode() {
    ShowLook(ButtonLook::File);
    SetItemText(IDC_BUTTON_FILE, m_picture.current);
}

void CButtonPage::OnBuiltinMode() {
    ShowLook(ButtonLook::Builtin);
    // Coming from a text button or a file such as "logo.bmp", the number is 0, so the NULL entry
    // is selected. The reference itself stays as it was until a picture is chosen or the page is
    // written.
    SelectPicture(std::atoi(m_picture.current.c_str()));
}

void CButtonPage::OnTextKillFocus() {
    m_text.current = ItemText(IDC_BUTTON_TEXT);
    m_picture.current.clear();
}

void CButtonPage::OnFileKillFocus() {
    m_picture.current = ItemText(IDC_BUTTON_FILE);
}

void CButtonPage::OnPictureChosen() {
    // The fallback -1 tells an empty choice from entry 0, and the picture shown before is then
    // kept.
    const LONG number = ChosenValue(IDC_BUTTON_PICTURES, -1);
    if (number >= 0) m_shownPicture = static_cast<int>(number);
    m_picture.current = ChosenPicture(m_picture.current);
}

void CButtonPage::OnBrowse() {
    // The buffer serves both ways: it gives the dialog its starting name and receives the chosen
    // path.
    char file[MAX_PATH] = "*.bmp";
    OPENFILENAMEA open{};
    open.lStructSize = sizeof open;
    open.hwndOwner = m_hWnd;
    open.lpstrFilter = "VDF Files (*.bmp)\0*.bmp\0All Files (*.*)\0*.*\0";
    open.lpstrFile = file;
    open.nMaxFile = sizeof file;
    open.lpstrInitialDir = ".";
    open.lpstrTitle = BUTTON_PICTURE_DIALOG_TITLE;
    // OFN_NOCHANGEDIR keeps browsing from changing the process's current directory.
    open.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    // Only the field is filled here; m_picture takes the path from it in OnFileKillFocus or
    // WriteProperties. Cancelling leaves the field as it was.
    if (GetOpenFileNameA(&open)) SetItemText(IDC_BUTTON_FILE, file);
}

// Sets both strings directly in the element, so it has to report the change to the host itself.
void CButtonPage::WriteTextLook() {
    ElementRecord* element = Element();
    if (!element) return;
    CVocab::SetElementStringProperty(element, PROPERTY_FILE_NAME, "");
    CVocab::SetElementStringProperty(element, PROPERTY_TEXT, m_text.current);
    tool_host().SetPropertiesChanged(true);
}

void CButtonPage::WriteProperties() {
    // The controls are read again here, because a field that still has the focus has not yet run
    // its kill-focus handler.
    m_default.current = ChosenValue(IDC_BUTTON_DEFAULT, m_default.current);
    WriteInt(PROPERTY_DEFAULT_BUTTON, m_default);
    if (IsDlgButtonChecked(IDC_BUTTON_TEXT_MODE) == BST_CHECKED) {
        m_text.current = ItemText(IDC_BUTTON_TEXT);
        m_picture.current.clear();
        // Both are written, so that a picture button turned into a text button loses its picture.
        if (m_text.Changed() || !m_picture.initial.empty()) WriteTextLook();
    } else if (IsDlgButtonChecked(IDC_BUTTON_FILE_MODE) == BST_CHECKED) {
        m_picture.current = ItemText(IDC_BUTTON_FILE);
        WriteText(PROPERTY_FILE_NAME, m_picture);
    } else if (IsDlgButtonChecked(IDC_BUTTON_BUILTIN_MODE) == BST_CHECKED) {
        m_picture.current = ChosenPicture(m_picture.current);
        WriteText(PROPERTY_FILE_NAME, m_picture);
    }
}
