/*
 * Edits the objects of one verb through a list, a name and a prompt field, and a count field. A
 * click in the list loads a row into the fields and remembers the texts shown; leaving a field
 * writes a changed text to both the list and the verb's cell. Leaving the count field resizes the
 * verb's arrays and the list together. This rests on m_nCount, the verb's objectCount and the
 * number of rows staying equal, with row index and object index the same. The number field holds
 * the selected object counted from 1.
 */
#include "tools/editor/verb_objects_dlg.h"

#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/util/helper.h"
#include "core/values/cell_pages.h"
#include "core/vocab/vocab_internal.h"
#include "platform/base/codepage.h"
#include "platform/controls/control_base.h"
#include "platform/devices/help.h"
#include "platform/framework/message_map.h"
#include "tools/editor/item_editor_internal.h"

namespace {

constexpr const char* kExplanation =
    "The number of objects this verb uses is: \r\nEdit this number to add or "
    "delete objects. Then leave the focus of the edit field.";
constexpr const char* kInstruction = "Click on the number of the object to edit.  Use meaningful names!";
constexpr LONG kNewName = 326, kNewPromptBefore = 328, kNewPromptAfter = 329;
constexpr DWORD kHelpContext = 1007;
const char* const kHelpFile = "ostmenu.chm";

// The dialog works in ANSI while the cells hold OEM text, so the length passed on is that of the
// converted bytes. AddRow converts the other way with cell_ansi_text.
void set_cell(ValueCell* cell, const std::string& ansi) {
    const std::string oem = to_oem(AnsiText(ansi)).Bytes();
    value_set_text(cell, oem.data(), DWORD(oem.size()));
}

} // namespace

std::string NewObjectName(int number) {
    return CMessageFile().LoadText(kNewName) + std::to_string(number);
}

std::string NewObjectPrompt(int number) {
    CMessageFile messages;
    return messages.LoadText(kNewPromptBefore) + std::to_string(number) + messages.LoadText(kNewPromptAfter);
}

// Going from 5 to 3 frees the buffers of cells 3 and 4, copies cells 0 to 2 and releases the old
// arrays with a count of 3. The cut-off cells must be freed first because that count no longer
// covers them. Growing from 2 to 4 copies two cells and leaves the caller to fill cells 2 and 3.
void ResizeObjectCells(ValueCell** names, ValueCell** prompts, DWORD oldCount, DWORD newCount) {
    for (DWORD o = newCount; o < oldCount; ++o) {
        value_free_buffer(&(*names)[o]);
        value_free_buffer(&(*prompts)[o]);
    }
    ValueCell* newNames = cell_array_new(newCount);
    ValueCell* newPrompts = cell_array_new(newCount);
    const DWORD kept = std::min(oldCount, newCount);
    for (DWORD o = 0; o < kept; ++o) {
        value_copy(&(*names)[o], &newNames[o]);
        value_copy(&(*prompts)[o], &newPrompts[o]);
    }
    cell_array_free(*names, kept);
    cell_array_free(*prompts, kept);
    *names = newNames;
    *prompts = newPrompts;
}

BEGIN_MESSAGE_MAP(CVerbObjectsDlg, CDialog)
ON_WM_HELPINFO()
ON_NOTIFY(NM_CLICK, IDC_OBJECTS_LIST, OnListClick)
ON_EN_KILLFOCUS(IDC_OBJECTS_NAME, OnNameKillFocus)
ON_EN_CHANGE(IDC_OBJECTS_NAME, OnNameChange)
ON_EN_KILLFOCUS(IDC_OBJECTS_PROMPT, OnPromptKillFocus)
ON_EN_KILLFOCUS(IDC_OBJECTS_COUNT, OnCountKillFocus)
END_MESSAGE_MAP()

CVerbObjectsDlg::CVerbObjectsDlg(CWnd* parent) : CDialog(IDD_VERB_OBJECTS, parent) {}

BOOL CVerbObjectsDlg::OnInitDialog() {
    const BOOL result = CDialog::OnInitDialog();
    // The button only refers to the bitmap, so it is kept in a member that lives as long as the
    // dialog.
    if (m_cancelBitmap.LoadBitmap(IDB_OBJECTS_CANCEL))
        SendDlgItemMessage(IDCANCEL, BM_SETIMAGE, IMAGE_BITMAP,
                           reinterpret_cast<LPARAM>(m_cancelBitmap.m_hObject));
    SetWindowText(m_strCaption.c_str());
    SetDlgItemText(IDC_OBJECTS_EXPLANATION, kExplanation);
    SetDlgItemText(IDC_OBJECTS_INSTRUCTION, kInstruction);
    m_nCount = m_nNewCount = m_pVerb ? int(m_pVerb->verb.objectCount) : 0;
    SetDlgItemText(IDC_OBJECTS_COUNT, std::to_string(m_nCount).c_str());
    SetEditable(false);
    // The number field is disabled because EditedObject takes its target from it; only the
    // dialog's own code may change it.
    if (CWnd* number = GetDlgItem(IDC_OBJECTS_NUMBER)) number->EnableWindow(FALSE);
    // The list must be attached to its control before columns and rows can be inserted.
    m_list.SubclassDlgItem(IDC_OBJECTS_LIST, this);
    m_list.InsertColumn(0, "#", LVCFMT_LEFT, 50);
    m_list.InsertColumn(1, "Object Name", LVCFMT_LEFT, 160);
    m_list.InsertColumn(2, "Object Prompt", LVCFMT_LEFT, 160);
    for (int o = 0; o < m_nCount; ++o)
        AddRow(o);
    return result;
}

void CVerbObjectsDlg::AddRow(int object) {
    const VerbItemPart& v = m_pVerb->verb;
    const int row = m_list.InsertItem(object, std::to_string(object + 1).c_str());
    m_list.SetItemText(row, 1, cell_ansi_text(&v.objectNames[object]).Bytes().c_str());
    m_list.SetItemText(row, 2, cell_ansi_text(&v.objectPrompts[object]).Bytes().c_str());
}

void CVerbObjectsDlg::SetEditable(bool editable) {
    SendDlgItemMessage(IDC_OBJECTS_NAME, EM_SETREADONLY, editable ? FALSE : TRUE);
    SendDlgItemMessage(IDC_OBJECTS_PROMPT, EM_SETREADONLY, editable ? FALSE : TRUE);
}

// Turns the number shown into an index: with 5 objects, "3" gives 2, while an empty field, 0 or 6
// gives -1. The field handlers then write nothing.
int CVerbObjectsDlg::EditedObject() {
    const std::string text = dialog_item_text(m_hWnd, IDC_OBJECTS_NUMBER);
    const int number = text.empty() ? 0 : CConvert().TextToInt(text);
    return number >= 1 && number <= m_nCount ? number - 1 : -1;
}

void CVerbObjectsDlg::OnListClick(NMHDR* header, LRESULT* result) {
    (void)header;
    *result = 0;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    // A click beside the rows leaves nothing selected, so the fields are locked until a row is
    // chosen.
    if (row < 0) {
        SetEditable(false);
        return;
    }
    m_strName = static_cast<LPCSTR>(m_list.GetItemText(row, 1));
    m_strPrompt = static_cast<LPCSTR>(m_list.GetItemText(row, 2));
    SetDlgItemText(IDC_OBJECTS_NUMBER, std::to_string(row + 1).c_str());
    SetDlgItemText(IDC_OBJECTS_NAME, m_strName.c_str());
    SetDlgItemText(IDC_OBJECTS_PROMPT, m_strPrompt.c_str());
    SetEditable(true);
}

void CVerbObjectsDlg::OnNameChange() {
    CHelper().UpperCaseEdit(this, IDC_OBJECTS_NAME);
}

void CVerbObjectsDlg::OnNameKillFocus() {
    const int object = EditedObject();
    if (object < 0) return;
    const std::string text = dialog_item_text(m_hWnd, IDC_OBJECTS_NAME);
    // m_strName holds the text last loaded or stored, so leaving the field unchanged does not
    // rewrite the cell. OnPromptKillFocus does the same with m_strPrompt.
    if (text == m_strName) return;
    m_strName = text;
    m_list.SetItemText(object, 1, text.c_str());
    set_cell(&m_pVerb->verb.objectNames[object], text);
}

void CVerbObjectsDlg::OnPromptKillFocus() {
    const int object = EditedObject();
    if (object < 0) return;
    const std::string text = dialog_item_text(m_hWnd, IDC_OBJECTS_PROMPT);
    if (text == m_strPrompt) return;
    m_strPrompt = text;
    m_list.SetItemText(object, 2, text.c_str());
    set_cell(&m_pVerb->verb.objectPrompts[object], text);
}

// Operands count objects from 0, so a new count can be passed as `n`: cutting 5 objects to 3 asks
// about operands 3 and 4, the ones that would vanish.
bool CVerbObjectsDlg::IsObjectInUse(int n) const {
    const VerbItemPart& v = m_pVerb->verb;
    for (DWORD i = 0; i < v.instructionCount; ++i)
        if (editor_kind(v.instructions[i]) == KindArgument && LONG(v.instructions[i].operand) >= n)
            return true;
    return false;
}

void CVerbObjectsDlg::SetObjectCount(int count) {
    VerbItemPart& v = m_pVerb->verb;
    // The resize needs the old count, so objectCount is updated only afterwards.
    ResizeObjectCells(&v.objectNames, &v.objectPrompts, v.objectCount, DWORD(count));
    v.objectCount = DWORD(count);
}

// An empty field changes nothing. Other input is clamped and written back, so 50 becomes 19; the
// second comparison catches a clamped value equal to the present count.
void CVerbObjectsDlg::OnCountKillFocus() {
    const std::string text = dialog_item_text(m_hWnd, IDC_OBJECTS_COUNT);
    if (text.empty()) return;
    int count = CConvert().TextToInt(text);
    if (count == m_nCount) return;
    count = std::clamp(count, 0, VERB_OBJECTS_MAX);
    SetDlgItemText(IDC_OBJECTS_COUNT, std::to_string(count).c_str());
    if (count == m_nCount) return;
    if (count < m_nCount) {
        if (IsObjectInUse(count)) {
            CMessageFile().ShowWarning(OBJECTS_MESSAGE_IN_USE);
            SetDlgItemText(IDC_OBJECTS_COUNT, std::to_string(m_nCount).c_str());
            return;
        }
        // Rows go from the last one down, so the indexes of those still to be deleted do not
        // shift.
        for (int row = m_nCount; row-- > count;)
            m_list.DeleteItem(row);
        // Emptying the number field makes EditedObject return -1, so no later focus change can
        // write to an object that has been removed.
        for (int id : {IDC_OBJECTS_NAME, IDC_OBJECTS_PROMPT, IDC_OBJECTS_NUMBER})
            SetDlgItemText(id, "");
        SetEditable(false);
        if (CWnd* edit = GetDlgItem(IDC_OBJECTS_COUNT)) GotoDlgCtrl(edit);
    }
    const int old = m_nCount;
    SetObjectCount(count);
    m_nCount = m_nNewCount = count;
    // Runs only when the count grew. The cells are filled before AddRow, which reads its texts
    // from them.
    for (int o = old; o < count; ++o) {
        set_cell(&m_pVerb->verb.objectNames[o], NewObjectName(o + 1));
        set_cell(&m_pVerb->verb.objectPrompts[o], NewObjectPrompt(o + 1));
        AddRow(o);
    }
}

BOOL CVerbObjectsDlg::OnHelpInfo(HELPINFO* info) {
    if (info && info->iContextType == HELPINFO_WINDOW)
        ::HtmlHelp(m_hWnd, kHelpFile, HH_HELP_CONTEXT, kHelpContext);
    return CDialog::OnHelpInfo(info);
}
