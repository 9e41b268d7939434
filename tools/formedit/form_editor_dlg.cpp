/*
 * Lets the user pick a form of the vocab, edits it in memory and writes it back. Choosing a form
 * releases the held one, then LoadForm unpacks the record into m_formItem and fills the lists,
 * whose item data are indexes into the form's arrays. CommitForm gathers the texts still on screen
 * and WriteBack packs the item onto m_formPosition. Before each write MayWriteBack settles what
 * happens if the record is no longer the one taken for editing. If the user goes on editing,
 * m_goOnEditing and m_modified together keep the form from being released and the window from
 * closing.
 */
#include "tools/formedit/form_editor_dlg.h"

#include <algorithm>
#include <cstring>

#include "core/base/memory.h"
#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/util/utilities.h"
#include "core/values/cell_pages.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "core/vocab/vocab_write_run.h"
#include "forms/creator/item_creator.h"
#include "platform/base/codepage.h"
#include "platform/base/trim.h"
#include "platform/controls/controls.h"
#include "platform/devices/help.h"
#include "platform/framework/message_map.h"
#include "tools/formedit/add_item_dlg.h"
#include "tools/formedit/form_edit_lists.h"
#include "tools/formedit/form_editor_actions.h"
#include "tools/formedit/form_lists.h"
#include "tools/host/tool_host.h"
#include "tools/rename/rename_item_dlg.h"

namespace {

constexpr const char* kMenuHelpFile = "ostmenu.chm";

// The controls whose texts are messages.
constexpr struct {
    int id;
    LONG message;
} kControlTexts[] = {
    {139, 55315}, {140, 55325},      {141, 55318}, {142, 55325}, {143, 55326}, {144, 55316},
    {145, 55325}, {146, 55327},      {147, 55317}, {148, 55325}, {150, 55328}, {151, 55319},
    {152, 55325}, {IDCANCEL, 55302}, {134, 55303}, {136, 55304}, {260, 55305}, {158, 55306},
    {135, 55307}, {156, 55308},      {157, 55309}, {153, 55310},
};
constexpr LONG kCaptionMessage = 55301;

// Makes a text cell hold `text` (OEM).
void set_cell_text(ValueCell* cell, const std::string& text) {
    value_set_text(cell, text.data(), static_cast<DWORD>(text.size()));
}

} // namespace

BEGIN_MESSAGE_MAP(CFormEditorDlg, CDialog)
ON_CBN_DROPDOWN(IDC_FORMED_FORMS, OnFormsDropDown)
ON_CBN_SELCHANGE(IDC_FORMED_FORMS, OnFormSelChange)
ON_LBN_SELCHANGE(IDC_FORMED_OBJECTS, OnObjectSelChange)
ON_LBN_SELCHANGE(IDC_FORMED_ELEMENTS, OnElementSelChange)
ON_LBN_SELCHANGE(IDC_FORMED_PROPERTIES, OnPropertySelChange)
ON_EN_KILLFOCUS(IDC_FORMED_PROMPT, OnPromptKillFocus)
ON_LBN_DBLCLK(IDC_FORMED_EVENTS, OnEventDblClk)
ON_BN_CLICKED(IDC_FORMED_ADD, OnAdd)
ON_BN_CLICKED(IDC_FORMED_RENAME, OnRename)
ON_BN_CLICKED(IDC_FORMED_SAVE, OnSave)
ON_BN_CLICKED(IDC_FORMED_PRINT, OnPrint)
ON_BN_CLICKED(IDC_FORMED_DELETE, OnDelete)
ON_BN_CLICKED(IDC_FORMED_RUN, OnRun)
ON_BN_CLICKED(IDC_FORMED_GO_TO_START, OnGoToStart)
ON_BN_CLICKED(IDC_FORMED_GRAPHED, OnGraphed)
ON_LBN_SELCHANGE(IDC_FORMED_KINDS, OnNothing)
ON_EN_CHANGE(IDC_FORMED_VALUE, OnNothing)
ON_BN_CLICKED(IDC_FORMED_ENTER, OnNothing)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CFormEditorDlg::CFormEditorDlg() : m_listKey(value_new()) {
    // Creating the window runs OnInitDialog before Create returns, so the host learns of this
    // editor only once its controls are set up.
    Create(IDD_FORM_EDITOR, nullptr);
    tool_host().SetFormEditor(this);
}

CFormEditorDlg::~CFormEditorDlg() {
    FreeVocabItem(m_formItem);
    value_delete(m_listKey);
    tool_host().SetFormEditor(nullptr);
}

FileHandle* CFormEditorDlg::Vocab() const {
    return vocab_handle();
}

std::string CFormEditorDlg::SettingsPath() const {
    return tool_host().SettingsPath();
}

BOOL CFormEditorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Read once here; OnFormsDropDown stops listing forms at this number.
    m_listMaximum = static_cast<DWORD>(tool_host().ListMaximum());
    // Hidden, but still in use: LoadForm fills it, and OnAdd reads the kind to propose from its
    // selected row.
    GetDlgItem(IDC_FORMED_KINDS)->ShowWindow(SW_HIDE);
    CMessageFile messages;
    SetWindowText(messages.LoadText(kCaptionMessage).c_str());
    for (const auto& text : kControlTexts)
        SetDlgItemText(text.id, messages.LoadText(text.message).c_str());
    // One character less than the name field of an item, which leaves room for a closing zero.
    SendDlgItemMessage(IDC_FORMED_FORMS, CB_LIMITTEXT, ITEM_NAME_SIZE - 1, 0);
    GetDlgItem(IDC_FORMED_SAVE)->EnableWindow(FALSE);
    GetDlgItem(IDC_FORMED_ENTER)->ShowWindow(SW_HIDE);
    return TRUE;
}

void CFormEditorDlg::OnOK() {
    // Enter goes to the hidden default button, which does nothing.
}

// Takes the notices of the kinds list, the value field and the Enter button. Typing in the value
// field therefore does not by itself mark the form as modified.
void CFormEditorDlg::OnNothing() {}

void CFormEditorDlg::PostNcDestroy() {
    // The object goes with its window, so it must be created with new, and no member may be
    // touched after DestroyWindow.
    delete this;
}

bool CFormEditorDlg::HoldsForm(const std::string& ansiName) const {
    if (!m_formItem) return false;
    // The stored name is bounded by the size of its field, in case it has no closing zero. It is
    // OEM text and is converted before the comparison, which is exact and so tells upper from
    // lower case.
    const std::string held(reinterpret_cast<const char*>(m_formItem->name),
                           strnlen(reinterpret_cast<const char*>(m_formItem->name), ITEM_NAME_SIZE));
    return to_ansi(OemText(held)).Bytes() == ansiName;
}

void CFormEditorDlg::SetModified(bool on) {
    // The mark and the Save button change together here; setting m_modified directly would leave
    // the button out of step.
    m_modified = on ? 1 : 0;
    GetDlgItem(IDC_FORMED_SAVE)->EnableWindow(on ? TRUE : FALSE);
}

// ---- the forms combo ----

void CFormEditorDlg::OnFormsDropDown() {
    CWnd* combo = GetDlgItem(IDC_FORMED_FORMS);
    combo->SendMessage(CB_RESETCONTENT, 0, 0);
    const BYTE kind = static_cast<BYTE>(ITEM_USER_FORM);
    // Index keys begin with the kind byte, so a key of that byte alone starts the walk at the
    // first user form. VocabListNext then moves m_listKey on from name to name.
    value_set_bytes(m_listKey, VALUE_TEXT, &kind, 1);
    m_listCommand = VocabListFirstCommand();
    FileHandle* vocab = Vocab();
    if (!vocab) return;
    DWORD count = 0, address = 0, kindWord = 0;
    // The names are read in runs under one hold of the vocab's header lock, let go before a box.
    VocabWriteRun run(vocab);
    for (;;) {
        run.Enter();
        const bool listed =
            VocabListNext(vocab, m_listKey, &m_listCommand, VOCAB_INDEX_KIND, &address, &kindWord);
        run.Leave();
        // The index is ordered by kind, so the first item of another kind means that all forms
        // have been listed.
        if (!listed || item_kind(kindWord) != ITEM_USER_FORM) return;
        const std::string key = cell_oem_text(m_listKey).Bytes();
        // Drops the kind byte and cuts the name at its first zero: a key of the kind byte, MAIN
        // and two zeros gives MAIN. A key of the kind byte alone gives an empty name.
        const std::string name = key.size() > 1 ? key.substr(1, strnlen(key.data() + 1, key.size() - 1)) : "";
        const LRESULT row = combo->SendMessage(
            CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(to_ansi(OemText(name)).Bytes().c_str()));
        if (row == CB_ERR || row == CB_ERRSPACE) {
            run.Release();
            CMessageFile().ShowWarning(MESSAGE_FORMS_COMBO_FULL);
            return;
        }
        // Counted after the row was added: with a maximum of 500 the 500th name is still listed,
        // and then the warning comes.
        if (++count >= m_listMaximum) {
            run.Release();
            CMessageFile().ShowWarning(MESSAGE_LIST_MAXIMUM);
            return;
        }
    }
}

void CFormEditorDlg::EmptyLists() {
    for (int id : {IDC_FORMED_OBJECTS, IDC_FORMED_ELEMENTS, IDC_FORMED_KINDS, IDC_FORMED_PROPERTIES,
                   IDC_FORMED_EVENTS})
        SendDlgItemMessage(id, LB_RESETCONTENT, 0, 0);
    for (int id : {IDC_FORMED_PROMPT, IDC_FORMED_VALUE, IDC_FORMED_KIND_TEXT})
        SetDlgItemText(id, "");
    m_shownPrompt.Empty();
    // The indexes must go with the rows: with an old m_selectedObject left, the next
    // OnObjectSelChange would store the emptied prompt field into an object of the next form.
    m_selectedObject = -1;
    m_selectedElement = -1;
    m_shownProperty = -1;
    m_itemMode = -1;
}

bool CFormEditorDlg::ChangesWait() const {
    // True when the last attempt to write ended with the user wanting to go on editing and the
    // form still has unwritten changes. The callers then have to keep the form.
    return m_formItem && m_goOnEditing && m_modified;
}

// Returns true when no form is held any more and another may take its place. An unmodified form is
// dropped without being written; a modified one is committed first, and false means that its
// changes still wait.
bool CFormEditorDlg::ReleaseForm() {
    OnObjectSelChange();
    OnElementSelChange();
    if (!m_formItem) return true;
    if (m_modified == 1) CommitForm();
    if (ChangesWait()) return false;
    FreeVocabItem(m_formItem);
    m_formItem = nullptr;
    SetModified(false);
    return true;
}

void CFormEditorDlg::ShowHeldForm() {
    const std::string ansiName = item_ansi_name(m_formItem).Bytes();
    CWnd* combo = GetDlgItem(IDC_FORMED_FORMS);
    combo->SendMessage(CB_RESETCONTENT, 0, 0);
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ansiName.c_str()));
    // Setting the selection by message sends no notice, so OnFormSelChange is not entered again
    // from here.
    combo->SendMessage(CB_SETCURSEL, 0, 0);
    m_formName = ansiName.c_str();
}

void CFormEditorDlg::OnFormSelChange() {
    if (!ReleaseForm()) {
        // The held form's changes wait for the user's word (ChangesWait): the editor keeps it, and the forms
        // box shows it again.
        ShowHeldForm();
        return;
    }
    EmptyLists();
    CWnd* combo = GetDlgItem(IDC_FORMED_FORMS);
    const LRESULT row = combo->SendMessage(CB_GETCURSEL, 0, 0);
    if (row == CB_ERR) return;
    const LRESULT length = combo->SendMessage(CB_GETLBTEXTLEN, row, 0);
    // The length from the combo does not count the closing zero and may be larger than the real
    // text, so the name is cut to its true length after reading. An error gives a negative length
    // and is taken as 0.
    std::string name(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    combo->SendMessage(CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(name.data()));
    name.resize(std::strlen(name.c_str()));
    LoadForm(name);
}

void CFormEditorDlg::LoadForm(const std::string& ansiName) {
    FileHandle* vocab = Vocab();
    CVocab accessor;
    if (!vocab || !accessor.SearchItem(vocab, AnsiText(ansiName))) return;
    // The name may belong to a verb or some other item; only a user form is loaded.
    if (item_kind(accessor.m_words[4]) != ITEM_USER_FORM) return;
    // One form is edited in one editor at a time: the other's write-back would undo this one's changes.
    if (tool_host().GraphicalEditorHolds(ansiName)) {
        CMessageFile().ShowInformation(0, FORM_HELD_ELSEWHERE_TEXT);
        return;
    }
    DWORD length = 0;
    BYTE* record = ReadPackedItem(vocab, accessor.m_words[1], &length);
    if (!record) return;
    // The position is set before TakeFormRecord, which builds m_edited from it. Later writes go to
    // this position without searching the name again.
    m_formPosition = accessor.m_words[1];
    TakeFormRecord();
    m_formItem = UnpackVocabItem(record, length);
    if (!m_formItem) return;
    const FormDefinition& form = m_formItem->form;

    // The form's own row carries a marker instead of an index; the element rows carry their index
    // in form.elements.
    if (!list_add(this, IDC_FORMED_ELEMENTS, ansiName, FORM_ROW_MARKER)) return;
    bool refused = false;
    // The first row the list refuses ends the filling: the remaining elements, the kinds and the
    // objects are then left out as well.
    for (DWORD i = 0; i < form.elementCount && !refused; ++i)
        refused = !list_add(this, IDC_FORMED_ELEMENTS,
                            CVocab::GetElementAnsiProperty(&form.elements[i], PROPERTY_NAME).Bytes(),
                            static_cast<LONG>(i));
    if (!refused) {
        CMessageFile messages;
        for (const ListRow& row : KindListRows())
            list_add(this, IDC_FORMED_KINDS, messages.LoadText(row.message), row.value);
        for (DWORD i = 0; i < form.objectCount; ++i)
            if (!list_add(this, IDC_FORMED_OBJECTS, cell_ansi_text(&form.objectNames[i]).Bytes(),
                          static_cast<LONG>(i)))
                break;
    }
    tool_host().AddRecentForm(ansiName);
}

void CFormEditorDlg::SelectForm(const std::string& ansiName) {
    CWnd* combo = GetDlgItem(IDC_FORMED_FORMS);
    combo->SendMessage(CB_RESETCONTENT, 0, 0);
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ansiName.c_str()));
    combo->SendMessage(CB_SETCURSEL, 0, 0);
    OnFormSelChange();
}

// ---- objects ----

void CFormEditorDlg::OnObjectSelChange() {
    // Before anything new is shown, the text in the prompt field is stored into the object it
    // belongs to. CommitForm relies on this: called with the selection unchanged, the handler
    // saves the prompt and shows it again. The index is checked because the form may have changed
    // since.
    if (m_selectedObject != -1) {
        if (m_formItem && static_cast<DWORD>(m_selectedObject) < m_formItem->form.objectCount)
            set_cell_text(&m_formItem->form.objectPrompts[m_selectedObject],
                          to_oem(AnsiText(dialog_text(this, IDC_FORMED_PROMPT))).Bytes());
        m_selectedObject = -1;
    }
    const LRESULT row = SendDlgItemMessage(IDC_FORMED_OBJECTS, LB_GETCURSEL, 0, 0);
    // What is remembered is the row, not the object's index, because RestoreSelections selects by
    // row. -1 stands for no selection.
    CUtilities().SetKeyValue(OBJECT_INDEX_KEY,
                             CConvert().IntToText(row == LB_ERR ? -1 : static_cast<int>(row)), "-1",
                             SettingsPath());
    if (row == LB_ERR) return;
    m_selectedObject = static_cast<LONG>(SendDlgItemMessage(IDC_FORMED_OBJECTS, LB_GETITEMDATA, row, 0));
    if (m_selectedObject == -1 || !m_formItem ||
        static_cast<DWORD>(m_selectedObject) >= m_formItem->form.objectCount) {
        m_selectedObject = -1;
        return;
    }
    const std::string prompt = cell_ansi_text(&m_formItem->form.objectPrompts[m_selectedObject]).Bytes();
    // Kept as the measure for OnPromptKillFocus, so it has to be set together with the field.
    m_shownPrompt = prompt.c_str();
    SetDlgItemText(IDC_FORMED_PROMPT, prompt.c_str());
    focus_and_select(this, IDC_FORMED_PROMPT);
}

void CFormEditorDlg::OnPromptKillFocus() {
    // Compares with the text last shown, so merely passing through the field marks nothing. The
    // text itself is stored later, by OnObjectSelChange.
    if (dialog_text(this, IDC_FORMED_PROMPT) != static_cast<LPCSTR>(m_shownPrompt)) SetModified(true);
}

// ---- writing back ----

void CFormEditorDlg::TakeFormRecord() {
    // m_edited belongs to the record at m_formPosition, so each change of that position has to be
    // followed by this call.
    m_edited = EditedRecord(Vocab(), m_formPosition);
}

bool CFormEditorDlg::MayWriteBack() {
    // Cleared at every attempt, so that an earlier decision to go on editing does not block this
    // one. Only the Overwrite choice returns true and lets WriteBack continue.
    m_goOnEditing = 0;
    bool renamed = false;
    switch (FormChoiceBeforeWriting(m_edited, m_formItem, &renamed)) {
    case ChangedRecordChoice::Overwrite:
        // The form keeps the name the other program gave it.
        if (renamed) ShowFormName(item_ansi_name(m_formItem).Bytes());
        return true;
    case ChangedRecordChoice::SaveCopy: {
        CRenameItemDlg dialog(this);
        dialog.m_nMode = RENAME_MODE_ASK;
        dialog.m_strPrompt = CMessageFile().LoadText(MESSAGE_COPY_NAME_PROMPT);
        dialog.m_strOldName = static_cast<LPCSTR>(m_formName);
        // Set before the dialog opens, so that cancelling it, or giving an empty name or one in
        // use, leaves the changes waiting. It is cleared only once a usable name is there.
        m_goOnEditing = 1;
        if (dialog.DoModal() != IDOK) return false;
        const std::string ansiName = trimmed(dialog.m_strNewName);
        const std::string oemName = to_oem(AnsiText(ansiName)).Bytes();
        CVocab accessor;
        if (ansiName.empty() || accessor.SearchItem(Vocab(), oemName)) {
            if (!ansiName.empty()) CMessageFile().ShowWarning(MESSAGE_NAME_IN_USE);
            return false;
        }
        m_goOnEditing = 0;
        // The copy, with copies of the form's own event verbs, becomes the form being edited; the record of
        // the form as the other program left it is not written.
        DuplicateForm(oemName);
        if (m_formItem) ShowFormName(ansiName);
        // False although the copy was saved: DuplicateForm has already written it through its own
        // WriteBack, and the caller must not write a second time.
        return false;
    }
    case ChangedRecordChoice::GoOnEditing:
        m_goOnEditing = 1;
        return false;
    }
    return false;
}

void CFormEditorDlg::WriteBack() {
    FileHandle* vocab = Vocab();
    if (!m_formItem || !vocab) return;
    // On a refusal the modified mark is left alone here, which is what lets ChangesWait see the
    // unwritten changes.
    if (!MayWriteBack()) return;
    DWORD length = 0;
    BYTE* record = PackVocabItem(m_formItem, &length);
    // The item is not used again once it has been packed. If no record came out, the editor holds
    // no form from here on.
    m_formItem = nullptr;
    if (record) {
        // Only a successful update is reported to m_edited, so that the next write does not take
        // the editor's own record for a change by another program.
        if (UpdateItemRecord(vocab, m_formPosition, record, length)) m_edited.Written(record, length);
        // The form is rebuilt from the written record, so pointers or references into the old
        // m_formItem are no longer valid after WriteBack.
        m_formItem = UnpackVocabItem(record, length);
    }
    SetModified(false);
}

void CFormEditorDlg::CommitForm() {
    if (!m_formItem) return;
    // Read before the handlers run, so that the same property can be picked again afterwards.
    // OnPropertySelChange is called directly because LB_SETCURSEL sends no notice.
    const LRESULT property = SendDlgItemMessage(IDC_FORMED_PROPERTIES, LB_GETCURSEL, 0, 0);
    OnObjectSelChange();
    OnElementSelChange();
    if (property != LB_ERR) {
        SendDlgItemMessage(IDC_FORMED_PROPERTIES, LB_SETCURSEL, property, 0);
        OnPropertySelChange();
    }
    // Writes whether or not the form is marked modified; a caller that wants to skip an unchanged
    // form has to test first, as ReleaseForm does.
    WriteBack();
}

void CFormEditorDlg::OnSave() {
    CommitForm();
}

// ---- buttons ----

void CFormEditorDlg::OnRun() {
    CommitForm();
    // Read after the commit, because saving a copy there can change the name in the forms box.
    m_formName = dialog_text(this, IDC_FORMED_FORMS).c_str();
    if (m_formName.IsEmpty()) {
        CMessageFile().ShowWarning(MESSAGE_RUN_WITHOUT_NAME);
        return;
    }
    ShowWindow(SW_HIDE);
    const bool continues = tool_host().RunProgramItem(static_cast<LPCSTR>(m_formName));
    // True leaves the editor hidden. Otherwise it is shown again, and the form is loaded anew with
    // its remembered rows.
    if (continues) return;
    ShowWindow(SW_SHOW);
    BringWindowToTop();
    RestoreSelections();
}

void CFormEditorDlg::OnPrint() {
    if (SendDlgItemMessage(IDC_FORMED_FORMS, CB_GETCURSEL, 0, 0) == CB_ERR || !m_formItem) {
        CMessageFile().ShowWarning(MESSAGE_PRINT_WITHOUT_FORM);
        return;
    }
    const LRESULT row = SendDlgItemMessage(IDC_FORMED_ELEMENTS, LB_GETCURSEL, 0, 0);
    // With no row picked, or with the form's own row, the whole form is printed; otherwise the
    // selected element's index in the form is passed on.
    if (row == LB_ERR || m_selectedElement == FORM_ROW_MARKER || m_selectedElement < 0)
        PrintFormRecap(Vocab(), m_formPosition);
    else
        PrintElementRecap(Vocab(), m_formPosition, static_cast<DWORD>(m_selectedElement));
}

void CFormEditorDlg::OnDelete() {
    CMessageFile messages;
    if (message_box_service().Show(messages.LoadText(MESSAGE_DELETE_CAPTION),
                                   messages.LoadText(MESSAGE_DELETE_QUESTION),
                                   BOX_OK_CANCEL | BOX_ICON_WARNING) != BOX_RESULT_OK)
        return;
    if (!m_formItem) {
        messages.ShowWarning(MESSAGE_DELETE_WITHOUT_FORM);
        return;
    }
    OnElementSelChange();
    // The removal is given names only, not the held item, so pending changes have to reach the
    // vocab first.
    WriteBack();
    if (SendDlgItemMessage(IDC_FORMED_FORMS, CB_GETCURSEL, 0, 0) == CB_ERR) {
        messages.ShowWarning(MESSAGE_DELETE_WITHOUT_FORM);
        return;
    }
    const LRESULT row = SendDlgItemMessage(IDC_FORMED_ELEMENTS, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR) {
        messages.ShowWarning(MESSAGE_DELETE_WITHOUT_ELEMENT);
        return;
    }
    const std::string formName = dialog_text(this, IDC_FORMED_FORMS);
    const std::string element = list_text(this, IDC_FORMED_ELEMENTS, row);
    // The form's row is recognised by its text; this works because NameInLists keeps objects and
    // elements from being added or renamed to the form's name.
    if (element == formName) {
        messages.ShowWarning(MESSAGE_DELETE_FORM_ROW);
        return;
    }
    // Reloads the form without the element. Once WriteBack has cleared the modified mark,
    // ReleaseForm drops the held copy instead of writing the removed element back.
    if (RemoveFormElement(formName, element)) OnFormSelChange();
}

void CFormEditorDlg::OnGoToStart() {
    tool_host().OpenStartWindow();
}

void CFormEditorDlg::OnGraphed() {
    m_formName = dialog_text(this, IDC_FORMED_FORMS).c_str();
    tool_host().AddRecentForm(static_cast<LPCSTR>(m_formName));
    tool_host().SetReopenFormEditor(true);
    // Closing destroys the window and with it this object, so only the host is used after this
    // call and the form's name is handed over before it. If changes wait, OnCancel returns with
    // the editor still open.
    OnCancel();
    tool_host().OpenGraphicalFormEditor();
}

BOOL CFormEditorDlg::OnHelpInfo(HELPINFO* info) {
    if (info && info->iContextType == HELPINFO_WINDOW)
        ::HtmlHelpA(m_hWnd, kMenuHelpFile, HH_HELP_CONTEXT, HELP_CONTEXT_FORM_EDITOR);
    return CDialog::OnHelpInfo(info);
}

void CFormEditorDlg::OnCancel() {
    // Closing saves: cancelling does not discard what was edited.
    CommitForm();
    // The changes of this editor wait for the user's word (ChangesWait): the editor stays, with the form as
    // it was.
    if (ChangesWait()) return;
    FreeVocabItem(m_formItem);
    // Set to null because the destructor, which runs as a result of DestroyWindow, frees
    // m_formItem as well.
    m_formItem = nullptr;
    tool_host().SetFormEditor(nullptr);
    DestroyWindow();
}

// ---- remembered selections ----

void CFormEditorDlg::RestoreSelections() {
    const std::string form = tool_host().CurrentForm();
    CUtilities settings;
    CConvert convert;
    // All three rows are read before the form is loaded, because the selection handlers write
    // these settings: OnFormSelChange runs OnObjectSelChange, which would replace a remembered
    // object row 2 by the row selected at that moment.
    const int element = convert.TextToInt(settings.GetKeyValue(ELEMENT_INDEX_KEY, "-1", SettingsPath()));
    const int property = convert.TextToInt(settings.GetKeyValue(PROPERTY_INDEX_KEY, "-1", SettingsPath()));
    const int object = convert.TextToInt(settings.GetKeyValue(OBJECT_INDEX_KEY, "-1", SettingsPath()));
    if (form.empty()) return;
    OnFormsDropDown();
    // A form that is not found gives -1, which clears the selection; OnFormSelChange then stops
    // with empty lists.
    SendDlgItemMessage(IDC_FORMED_FORMS, CB_SETCURSEL,
                       SendDlgItemMessage(IDC_FORMED_FORMS, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(form.c_str())),
                       0);
    OnFormSelChange();
    list_select_row(this, IDC_FORMED_OBJECTS, object);
    OnObjectSelChange();
    list_select_row(this, IDC_FORMED_ELEMENTS, element);
    OnElementSelChange();
    // The property comes last because the properties offered depend on the element selected before
    // it.
    list_select_row(this, IDC_FORMED_PROPERTIES, property);
    OnPropertySelChange();
}
