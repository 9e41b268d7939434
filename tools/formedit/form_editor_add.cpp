// The form editor's Add and Rename: new forms (empty, or a copy of the one held with copies of its event
// verbs), objects and elements, and new names for the form, an object or an element.
#include <cstring>
#include <utility>
#include <vector>

#include "core/base/memory.h"
#include "core/messages/message_file.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "forms/creator/element_defaults.h"
#include "platform/base/byte_order.h"
#include "platform/base/codepage.h"
#include "platform/base/trim.h"
#include "platform/controls/controls.h"
#include "tools/formedit/add_item_dlg.h"
#include "tools/formedit/form_editor_dlg.h"
#include "tools/formedit/form_lists.h"
#include "tools/host/form_copy.h"
#include "tools/host/tool_host.h"
#include "tools/rename/rename_item_dlg.h"

namespace {

// Given only to a form created empty; a duplicated form does not pass through the lines that set
// these.
constexpr DWORD NEW_FORM_WIDTH = 200;
constexpr DWORD NEW_FORM_HEIGHT = 100;
constexpr DWORD FORM_WIDTH_PROPERTY = PROPERTY_WIDTH;
constexpr DWORD FORM_HEIGHT_PROPERTY = PROPERTY_HEIGHT;

} // namespace

// Objects, elements and the form share one set of names: the elements list also holds the form's
// own row, so an object or element cannot take the form's name either. The lists show ANSI text,
// hence the ANSI argument.
bool CFormEditorDlg::NameInLists(const std::string& ansiName) {
    return list_has_text(this, IDC_FORMED_OBJECTS, ansiName) ||
           list_has_text(this, IDC_FORMED_ELEMENTS, ansiName);
}

void CFormEditorDlg::OnAdd() {
    CAddItemDlg dialog(this);
    // The kinds list is hidden but keeps a selection, and the item data of its row is the kind the
    // dialog starts with. Without a row the kind is -1, which AddElement refuses.
    const LRESULT kindRow = SendDlgItemMessage(IDC_FORMED_KINDS, LB_GETCURSEL, 0, 0);
    dialog.m_kind = kindRow == LB_ERR
                        ? -1
                        : static_cast<int>(SendDlgItemMessage(IDC_FORMED_KINDS, LB_GETITEMDATA, kindRow, 0));
    dialog.m_menuElements =
        m_formItem && GetFormIntProperty(&m_formItem->form, FORM_STYLE_PROPERTY) == FORM_STYLE_MENU ? 1 : 0;
    dialog.m_formHeld = m_formItem ? 1 : 0;
    if (dialog.DoModal() != IDOK) return;
    // The mode outlasts this call: OnRename falls back on it when neither an object row nor an
    // element row is picked.
    m_itemMode = dialog.m_itemType;
    // A name of blanks only is no name.
    const std::string name = trimmed(dialog.m_name);
    if (name.empty()) return;
    if (m_itemMode == ADD_FORM)
        AddForm(name, dialog.m_duplicate != 0);
    else if (m_itemMode == ADD_OBJECT)
        AddObject(name);
    else if (m_itemMode == ADD_ELEMENT)
        AddElement(name, dialog.m_kind);
}

void CFormEditorDlg::AddForm(const std::string& ansiName, bool duplicate) {
    FileHandle* vocab = Vocab();
    CVocab accessor;
    const std::string oemName = to_oem(AnsiText(ansiName)).Bytes();
    if (!vocab) return;
    // The search covers items of other kinds too, as LoadForm's check of the kind shows, so a form
    // cannot take a name that any other vocab item has.
    if (accessor.SearchItem(vocab, oemName)) {
        CMessageFile().ShowWarning(MESSAGE_NAME_IN_USE);
        return;
    }
    SendDlgItemMessage(IDC_FORMED_FORMS, CB_RESETCONTENT, 0, 0);
    if (duplicate && m_formItem) {
        // Stores the prompt still standing in its field into the held form, so that the copy made
        // next contains it.
        OnObjectSelChange();
        OnElementSelChange();
        DuplicateForm(oemName);
        if (!m_formItem) {
            // The copy could not be found: the editor holds no form rather than one without a record of its
            // own.
            EmptyLists();
            return;
        }
    } else {
        // A held form whose changes wait stays held: no new form takes its place.
        if (!ReleaseForm()) {
            ShowHeldForm();
            return;
        }
        EmptyLists();
        VocabItem* item = NewVocabItem(ITEM_USER_FORM);
        item_set_name(item->name, oemName.data(), oemName.size());
        DWORD length = 0;
        BYTE* record = PackVocabItem(item, &length);
        if (!record) return;
        // The record goes into the vocab first, and the editor then holds the item unpacked from
        // that same record, so the form in memory starts out equal to the stored one.
        const int inserted = InsertItemRecord(vocab, record, length);
        m_formItem = UnpackVocabItem(record, length);
        SetModified(false);
        // The insertion reports only whether it worked; the position of the record comes from
        // searching the name again. If any of the three steps fails, the editor ends up holding no
        // form.
        if (!inserted || !m_formItem || !accessor.SearchItem(vocab, oemName)) {
            FreeVocabItem(m_formItem);
            m_formItem = nullptr;
            return;
        }
        m_formPosition = accessor.m_words[1];
        TakeFormRecord();
        // The size is set after the record was inserted, so at this point it exists only in
        // memory.
        CVocab::SetFormIntProperty(&m_formItem->form, FORM_WIDTH_PROPERTY, NEW_FORM_WIDTH);
        CVocab::SetFormIntProperty(&m_formItem->form, FORM_HEIGHT_PROPERTY, NEW_FORM_HEIGHT);
    }
    // The mark is needed for the size to be stored: SelectForm runs OnFormSelChange, whose
    // ReleaseForm commits a form only when it is marked modified, and then loads it afresh from
    // the vocab.
    SetModified(true);
    SelectForm(ansiName);
}

// Makes the held form a copy under a new name and writes it. AddForm uses it for the Duplicate
// choice, MayWriteBack for saving a copy. Callers must test m_formItem afterwards, because it is
// null when the copy failed.
void CFormEditorDlg::DuplicateForm(const std::string& oemName) {
    const DWORD position = InsertFormCopy(Vocab(), &m_formItem, oemName);
    SetModified(false);
    if (!m_formItem) return;
    if (position == 0) {
        CMessageFile().ShowWarning(MESSAGE_DUPLICATE_NOT_FOUND);
        // The copy has no record position of its own: nothing held may be written anywhere.
        FreeVocabItem(m_formItem);
        m_formItem = nullptr;
        return;
    }
    // The position has to change before WriteBack, which writes to m_formPosition: with the old
    // value the copy would land on the record of the form it was made from. TakeFormRecord reads
    // the position too, so it comes in between.
    m_formPosition = position;
    TakeFormRecord();
    WriteBack();
}

// Needs a held form. The new object is only marked as a change here; the vocab is written at the
// next commit.
void CFormEditorDlg::AddObject(const std::string& ansiName) {
    FormDefinition& form = m_formItem->form;
    if (form.objectCount >= FORM_OBJECT_LIMIT) {
        CMessageFile().ShowWarning(0, TOO_MANY_OBJECTS_TEXT);
        return;
    }
    if (NameInLists(ansiName)) {
        CMessageFile().ShowWarning(MESSAGE_NAME_IN_USE);
        return;
    }
    // The old count is the index of the new object and also the item data of its row. With 3
    // objects, both arrays grow from 3 to 4 cells and the new object gets index 3.
    const DWORD n = form.objectCount;
    form.objectNames = static_cast<ValueCell*>(
        mem_resize(form.objectNames, sizeof(ValueCell) * (n + 1), sizeof(ValueCell) * n));
    form.objectPrompts = static_cast<ValueCell*>(
        mem_resize(form.objectPrompts, sizeof(ValueCell) * (n + 1), sizeof(ValueCell) * n));
    const std::string oemName = to_oem(AnsiText(ansiName)).Bytes();
    // The cells gained by resizing hold no valid value yet, so both are initialised before a text
    // is set. The prompt stays empty; the name is filled in below.
    for (ValueCell* cell : {&form.objectNames[n], &form.objectPrompts[n]}) {
        value_init(cell);
        value_set_empty_text(cell);
    }
    value_set_text(&form.objectNames[n], oemName.data(), static_cast<DWORD>(oemName.size()));
    form.objectCount = n + 1;
    list_add(this, IDC_FORMED_OBJECTS, ansiName, static_cast<LONG>(n));
    // The row is found by its item data, so the selection does not depend on where the list placed
    // the new name.
    SendDlgItemMessage(IDC_FORMED_OBJECTS, LB_SETCURSEL, list_find_data(this, IDC_FORMED_OBJECTS, n), 0);
    // LB_SETCURSEL sends no selection notice, so the handler is called directly. It first stores
    // the prompt of the object selected before, then shows the empty prompt of the new one.
    OnObjectSelChange();
    SetModified(true);
}

void CFormEditorDlg::AddElement(const std::string& ansiName, LONG kind) {
    // -1 comes from OnAdd when no kind row was picked, and it is also the value of the form's own
    // row in the kinds list; neither is an element.
    if (kind == -1) return;
    if (NameInLists(ansiName)) {
        CMessageFile().ShowWarning(MESSAGE_NAME_IN_USE);
        return;
    }
    FormDefinition& form = m_formItem->form;
    // A form holds at most one grid, so a second one is refused before anything is built.
    if (kind == static_cast<LONG>(ELEMENT_GRID))
        for (DWORD i = 0; i < form.elementCount; ++i)
            if (form.elements[i].kind == ELEMENT_GRID) {
                CMessageFile messages;
                message_box_service().Show(messages.LoadText(MESSAGE_ERROR_TITLE),
                                           messages.LoadText(MESSAGE_SECOND_GRID), BOX_ICON_ERROR | BOX_OK);
                return;
            }
    ElementRecord element{};
    const std::string oemName = to_oem(AnsiText(ansiName)).Bytes();
    DWORD x = 0, y = 0, width = 0, height = 0;
    DefaultElementPlacement(static_cast<DWORD>(kind), &x, &y, &width, &height);
    // The element is built in a local record, so when the defaults cannot be set the form is left
    // as it was.
    if (!InitElementDefaults(&element, static_cast<DWORD>(kind), oemName, x, y, width, height)) return;
    const DWORD n = form.elementCount;
    element.number = n;
    element.kind = static_cast<DWORD>(kind);
    element.eventCount = 0;
    // An element without events still gets a block of its own, so the pointer is not left null
    // while eventCount is 0.
    element.events = static_cast<FormEventEntry*>(mem_alloc(1));
    form.elements = static_cast<ElementRecord*>(
        mem_resize(form.elements, sizeof(ElementRecord) * (n + 1), sizeof(ElementRecord) * n));
    // A plain copy of the record: the events block now belongs to the form and must not be
    // released through the local variable.
    form.elements[n] = element;
    form.elementCount = n + 1;
    list_add(this, IDC_FORMED_ELEMENTS, ansiName, static_cast<LONG>(n));
    SendDlgItemMessage(IDC_FORMED_ELEMENTS, LB_SETCURSEL, list_find_data(this, IDC_FORMED_ELEMENTS, n), 0);
    OnElementSelChange();
    SetModified(true);
}

// ---- renaming ----

void CFormEditorDlg::OnRename() {
    m_formName = dialog_text(this, IDC_FORMED_FORMS).c_str();
    // The write takes the pending texts in, which clears the object row; the rows picked stay picked.
    const LRESULT elementRow = SendDlgItemMessage(IDC_FORMED_ELEMENTS, LB_GETCURSEL, 0, 0);
    const LRESULT objectRow = SendDlgItemMessage(IDC_FORMED_OBJECTS, LB_GETCURSEL, 0, 0);
    CommitForm();
    // When no object was picked, objectRow is LB_ERR, which is -1, and LB_SETCURSEL with -1 leaves
    // the list without a selection.
    SendDlgItemMessage(IDC_FORMED_OBJECTS, LB_SETCURSEL, objectRow, 0);
    std::string oldName;
    // An object row is looked at second and so wins when both lists have a selection. Among the
    // element rows, the one with FORM_ROW_MARKER stands for the form itself.
    if (elementRow != LB_ERR) {
        oldName = list_text(this, IDC_FORMED_ELEMENTS, elementRow);
        m_itemMode = SendDlgItemMessage(IDC_FORMED_ELEMENTS, LB_GETITEMDATA, elementRow, 0) == FORM_ROW_MARKER
                         ? ADD_FORM
                         : ADD_ELEMENT;
    }
    if (objectRow != LB_ERR) {
        oldName = list_text(this, IDC_FORMED_OBJECTS, objectRow);
        m_itemMode = ADD_OBJECT;
    }
    CRenameItemDlg dialog(this);
    dialog.m_nMode = RENAME_MODE_ASK;
    // Indexed by the mode itself, so ADD_FORM to ADD_ELEMENT have to stay within 0 to 2, in the
    // order of these three messages.
    static constexpr LONG kLabels[] = {55158, 55159, 55160};
    if (m_itemMode >= ADD_FORM && m_itemMode <= ADD_ELEMENT)
        dialog.m_strPrompt = CMessageFile().LoadText(kLabels[m_itemMode]);
    else
        oldName.clear();
    dialog.m_strOldName = oldName;
    if (dialog.DoModal() != IDOK) return;
    const std::string newName = dialog.m_strNewName;
    // The form is tested again because CommitForm above can leave the editor without one, for
    // instance when packing the item fails.
    if (newName.empty() || newName == oldName || !m_formItem) return;
    if (m_itemMode == ADD_OBJECT)
        RenameObject(newName);
    else if (m_itemMode == ADD_ELEMENT)
        RenameElement(newName);
    else if (m_itemMode == ADD_FORM)
        RenameForm(newName);
}

void CFormEditorDlg::RenameObject(const std::string& ansiName) {
    const LRESULT row = SendDlgItemMessage(IDC_FORMED_OBJECTS, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR) return;
    if (NameInLists(ansiName)) {
        CMessageFile().ShowWarning(MESSAGE_NAME_IN_USE);
        return;
    }
    const LRESULT data = SendDlgItemMessage(IDC_FORMED_OBJECTS, LB_GETITEMDATA, row, 0);
    if (data < 0 || static_cast<DWORD>(data) >= m_formItem->form.objectCount) return;
    // A list box cannot change the text of a row, so the row is deleted and inserted again at the
    // same place. Its item data goes with the deleted row, which is why it was read before.
    SendDlgItemMessage(IDC_FORMED_OBJECTS, LB_DELETESTRING, row, 0);
    SendDlgItemMessage(IDC_FORMED_OBJECTS, LB_INSERTSTRING, row, reinterpret_cast<LPARAM>(ansiName.c_str()));
    SendDlgItemMessage(IDC_FORMED_OBJECTS, LB_SETITEMDATA, row, data);
    SendDlgItemMessage(IDC_FORMED_OBJECTS, LB_SETCURSEL, row, 0);
    const std::string oemName = to_oem(AnsiText(ansiName)).Bytes();
    value_set_text(&m_formItem->form.objectNames[data], oemName.data(), static_cast<DWORD>(oemName.size()));
    // Renames are written at once, while additions only set the modified mark. WriteBack is enough
    // here, since OnRename has already committed the pending texts.
    WriteBack();
}

void CFormEditorDlg::RenameElement(const std::string& ansiName) {
    const LRESULT row = SendDlgItemMessage(IDC_FORMED_ELEMENTS, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR) return;
    if (NameInLists(ansiName)) {
        CMessageFile().ShowWarning(MESSAGE_NAME_IN_USE);
        return;
    }
    const LRESULT data = SendDlgItemMessage(IDC_FORMED_ELEMENTS, LB_GETITEMDATA, row, 0);
    if (data < 0 || static_cast<DWORD>(data) >= m_formItem->form.elementCount) return;
    SendDlgItemMessage(IDC_FORMED_ELEMENTS, LB_DELETESTRING, row, 0);
    list_add(this, IDC_FORMED_ELEMENTS, ansiName, static_cast<LONG>(data));
    // Unlike in RenameObject, the row is added anew and may end up at another place, so it is
    // selected by its item data.
    SendDlgItemMessage(IDC_FORMED_ELEMENTS, LB_SETCURSEL, list_find_data(this, IDC_FORMED_ELEMENTS, data), 0);
    CVocab::SetElementStringProperty(&m_formItem->form.elements[data], PROPERTY_NAME, ansiName);
    WriteBack();
}

void CFormEditorDlg::RenameForm(const std::string& ansiName) {
    CVocab accessor;
    const std::string oemName = to_oem(AnsiText(ansiName)).Bytes();
    if (accessor.SearchItem(Vocab(), oemName)) {
        CMessageFile().ShowWarning(MESSAGE_NAME_IN_USE);
        return;
    }
    // Only the name inside the item changes; WriteBack puts it on the same record position, so no
    // second form comes into being.
    item_set_name(m_formItem->name, oemName.data(), oemName.size());
    WriteBack();
    ShowFormName(ansiName);
}

// Brings the three places that show the form's name into line: m_formName, the text of the forms
// box and the form's own row in the elements list.
void CFormEditorDlg::ShowFormName(const std::string& ansiName) {
    m_formName = ansiName.c_str();
    SetDlgItemText(IDC_FORMED_FORMS, ansiName.c_str());
    const LRESULT selected = SendDlgItemMessage(IDC_FORMED_ELEMENTS, LB_GETCURSEL, 0, 0);
    // The selection is remembered by item data because deleting and adding the form's row can
    // shift the others. If the form's row itself was selected, its marker finds it again under the
    // new name.
    const LRESULT selectedData =
        selected == LB_ERR ? -1 : SendDlgItemMessage(IDC_FORMED_ELEMENTS, LB_GETITEMDATA, selected, 0);
    SendDlgItemMessage(IDC_FORMED_ELEMENTS, LB_DELETESTRING,
                       list_find_data(this, IDC_FORMED_ELEMENTS, FORM_ROW_MARKER), 0);
    list_add(this, IDC_FORMED_ELEMENTS, ansiName, FORM_ROW_MARKER);
    if (selected != LB_ERR)
        SendDlgItemMessage(IDC_FORMED_ELEMENTS, LB_SETCURSEL,
                           list_find_data(this, IDC_FORMED_ELEMENTS, static_cast<LONG>(selectedData)), 0);
}
