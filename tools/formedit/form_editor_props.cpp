// The element, property and event lists of the form editor: what the selected element (or the form itself)
// offers, the value field's show and store steps, and the event verbs made on a double click.
#include "core/base/memory.h"
#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/util/utilities.h"
#include "core/values/cell_pages.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "forms/creator/item_creator.h"
#include "platform/base/codepage.h"
#include "platform/controls/controls.h"
#include "tools/formedit/form_edit_lists.h"
#include "tools/formedit/form_editor_actions.h"
#include "tools/formedit/form_editor_dlg.h"
#include "tools/formedit/form_lists.h"
#include "tools/host/tool_host.h"

// The slot of the property in the shown element's (or the form's) arrays, appended when absent; -1 when
// nothing is shown.
static LONG property_slot(VocabItem* item, LONG element, DWORD property) {
    // The locals below point at the owner's own fields, not at copies, so AppendPropertySlot can
    // replace the arrays and raise the count in place. An element index at or past elementCount
    // gives -1, like no selection.
    FormDefinition& form = item->form;
    DWORD** numbers = nullptr;
    DWORD* count = nullptr;
    PropertyValue** values = nullptr;
    if (element == FORM_ROW_MARKER) {
        numbers = &form.propertyNumbers;
        count = &form.propertyCount;
        values = &form.propertyValues;
    } else if (element >= 0 && static_cast<DWORD>(element) < form.elementCount) {
        ElementRecord& record = form.elements[element];
        numbers = &record.propertyNumbers;
        count = &record.propertyCount;
        values = &record.propertyValues;
    } else {
        return -1;
    }
    const int at = CVocab::IndexOfKey(*numbers, *count, property);
    if (at >= 0) return at;
    // Showing a property appends its slot too, because OnPropertySelChange comes through here
    // before it reads the value.
    return static_cast<LONG>(AppendPropertySlot(numbers, count, values, property));
}

// The slot must come from property_slot for the same item and element; nothing is checked here.
// Fetch the pointer after that call, since an append may move the array.
static PropertyValue* property_value(VocabItem* item, LONG element, LONG slot) {
    FormDefinition& form = item->form;
    return element == FORM_ROW_MARKER ? &form.propertyValues[slot]
                                      : &form.elements[element].propertyValues[slot];
}

// Moves the editor to the element row now selected. The value typed for the element being left is
// stored first, then the kind text, the properties and the events are rebuilt for the new one. No
// property is shown at the end, so the value field stays empty until OnPropertySelChange runs for
// a chosen row.
void CFormEditorDlg::OnElementSelChange() {
    // LB_SETCURSEL sends no LBN_SELCHANGE, so clearing the objects list does not run that list's
    // handler.
    SendDlgItemMessage(IDC_FORMED_OBJECTS, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // This has to come before m_selectedElement changes: OnPropertySelChange files the typed value
    // under that element, and a later call would put it into the new one.
    if (m_selectedElement != -1) {
        OnPropertySelChange();
        m_selectedElement = -1;
    }
    const LRESULT row = SendDlgItemMessage(IDC_FORMED_ELEMENTS, LB_GETCURSEL, 0, 0);
    CUtilities().SetKeyValue(ELEMENT_INDEX_KEY,
                             CConvert().IntToText(row == LB_ERR ? -1 : static_cast<int>(row)), "-1",
                             tool_host().SettingsPath());
    // Read here because LB_RESETCONTENT below empties the list.
    const LRESULT shown = SendDlgItemMessage(IDC_FORMED_PROPERTIES, LB_GETCURSEL, 0, 0);
    const std::string shownName =
        shown == LB_ERR ? std::string() : list_text(this, IDC_FORMED_PROPERTIES, shown);
    if (row == LB_ERR || !m_formItem) return;
    m_selectedElement = static_cast<LONG>(SendDlgItemMessage(IDC_FORMED_ELEMENTS, LB_GETITEMDATA, row, 0));
    if (m_selectedElement == -1) return;
    const bool ofForm = m_selectedElement == FORM_ROW_MARKER;
    if (!ofForm && static_cast<DWORD>(m_selectedElement) >= m_formItem->form.elementCount) {
        m_selectedElement = -1;
        return;
    }
    const LONG kind =
        ofForm ? FORM_KIND_ROW : static_cast<LONG>(m_formItem->form.elements[m_selectedElement].kind);
    // When the kind has no row, kindRow is -1: LB_SETCURSEL then clears the selection and
    // list_text gives an empty kind text.
    const LONG kindRow = list_find_data(this, IDC_FORMED_KINDS, kind);
    SendDlgItemMessage(IDC_FORMED_KINDS, LB_SETCURSEL, kindRow, 0);
    m_kindText = list_text(this, IDC_FORMED_KINDS, kindRow).c_str();
    SetDlgItemText(IDC_FORMED_KIND_TEXT, m_kindText);

    SendDlgItemMessage(IDC_FORMED_PROPERTIES, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessage(IDC_FORMED_EVENTS, LB_RESETCONTENT, 0, 0);
    CMessageFile messages;
    // The property number travels as item data, so OnPropertySelChange needs neither the row order
    // nor the name to find it.
    for (DWORD property : OfferedProperties(kind))
        list_add(this, IDC_FORMED_PROPERTIES, messages.LoadText(PropertyNameMessage(property, ofForm)),
                 static_cast<LONG>(property));
    for (LONG event : OfferedEvents(kind))
        list_add(this, IDC_FORMED_EVENTS, messages.LoadText(EventNameMessage(event)), event);
    SetDlgItemText(IDC_FORMED_VALUE, "");
    // Goes with the emptied field: a property number left here would make the next
    // OnPropertySelChange store the empty text in the new element.
    m_shownProperty = -1;
    // The property shown before is looked up among the new rows; no row is selected again.
    if (!shownName.empty())
        SendDlgItemMessage(IDC_FORMED_PROPERTIES, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(shownName.c_str()));
}

// Works in two halves: the field's text goes into the property shown so far, then the property of
// the selected row is shown. Calling it with the selection unchanged therefore stores the pending
// text and shows the same property again, which is how OnElementSelChange uses it.
void CFormEditorDlg::OnPropertySelChange() {
    const bool ofForm = m_selectedElement == FORM_ROW_MARKER;
    if (m_shownProperty != -1 && m_formItem) {
        // The field holds ANSI text while text values are kept in OEM; cell_ansi_text converts
        // back when the value is shown.
        const std::string text = to_oem(AnsiText(dialog_text(this, IDC_FORMED_VALUE))).Bytes();
        const DWORD property = static_cast<DWORD>(m_shownProperty);
        const LONG slot = property_slot(m_formItem, m_selectedElement, property);
        if (slot >= 0) {
            PropertyValue* value = property_value(m_formItem, m_selectedElement, slot);
            if (IsTextValue(property, ofForm)) {
                if (!value->text) value->text = value_new();
                value_set_text(value->text, text.data(), static_cast<DWORD>(text.size()));
            } else {
                // A negative number is kept as its unsigned bits, -1 as 0xFFFFFFFF; the cast back
                // to int below shows it as -1 again.
                value->number = static_cast<DWORD>(CConvert().TextToInt(text));
            }
        }
        // Cleared before the early returns, so that with no new row selected a later call does not
        // store the field again.
        m_shownProperty = -1;
    }
    const LRESULT row = SendDlgItemMessage(IDC_FORMED_PROPERTIES, LB_GETCURSEL, 0, 0);
    CUtilities().SetKeyValue(PROPERTY_INDEX_KEY,
                             CConvert().IntToText(row == LB_ERR ? -1 : static_cast<int>(row)), "-1",
                             tool_host().SettingsPath());
    if (row == LB_ERR || !m_formItem) return;
    m_shownProperty = static_cast<LONG>(SendDlgItemMessage(IDC_FORMED_PROPERTIES, LB_GETITEMDATA, row, 0));
    if (m_shownProperty == -1) return;
    const DWORD property = static_cast<DWORD>(m_shownProperty);
    const LONG slot = property_slot(m_formItem, m_selectedElement, property);
    if (slot < 0) {
        m_shownProperty = -1;
        return;
    }
    const PropertyValue* value = property_value(m_formItem, m_selectedElement, slot);
    CWnd* field = GetDlgItem(IDC_FORMED_VALUE);
    if (IsTextValue(property, ofForm)) {
        SetDlgItemText(IDC_FORMED_VALUE, cell_ansi_text(value->text).Bytes().c_str());
        // One field serves all properties, so both branches set its state; otherwise the lock of a
        // menu form's style would carry over to the next property.
        field->EnableWindow(TRUE);
    } else {
        SetDlgItemText(IDC_FORMED_VALUE, CConvert().IntToText(static_cast<int>(value->number)).c_str());
        // A menu form with elements keeps its style.
        const bool locked = ofForm && property == FORM_STYLE_PROPERTY && value->number == FORM_STYLE_MENU &&
                            m_formItem->form.elementCount > 0;
        field->EnableWindow(locked ? FALSE : TRUE);
    }
    focus_and_select(this, IDC_FORMED_VALUE);
    // The form counts as modified once a property is shown, not when its text differs: the typed
    // text is read only when the selection moves on.
    SetModified(true);
}

// Opens the verb bound to the selected event, making one if there is none. A new binding is
// committed with the form before the verb is edited, and since CommitForm can change the held
// form, pointers into it are fetched again afterwards.
void CFormEditorDlg::OnEventDblClk() {
    const LRESULT row = SendDlgItemMessage(IDC_FORMED_EVENTS, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR || !m_formItem) return;
    const LONG event = static_cast<LONG>(SendDlgItemMessage(IDC_FORMED_EVENTS, LB_GETITEMDATA, row, 0));
    if (event == NO_EVENTS_ROW) return;
    FileHandle* vocab = vocab_handle();
    if (!vocab) return;
    // Verb 0 means that nothing is bound yet.
    DWORD verb = 0;
    if (m_selectedElement == FORM_ROW_MARKER) {
        // The form itself has just two events, 0 for initEvent and 1 for terminationEvent, each
        // with a fixed entry; elements keep theirs in an array that grows.
        if (event != 0 && event != 1) return;
        FormEventEntry* entry = event == 0 ? &m_formItem->form.initEvent : &m_formItem->form.terminationEvent;
        if (entry->verb == 0) {
            entry->event = static_cast<DWORD>(event);
            // The key joins the form's position, the owner and the event. The owner is
            // EVENT_OF_FORM here and the element's index in the other branch.
            entry->verb = CItemCreator().CreateEventVerb(
                vocab, EventVerbKey{m_formPosition, EVENT_OF_FORM, static_cast<DWORD>(event)});
            entry->entryCount = 0;
            SetModified(true);
            CommitForm();
            // After the commit there may be no held form, and the old entry pointer may refer to a
            // freed one.
            if (!m_formItem) return;
            entry = event == 0 ? &m_formItem->form.initEvent : &m_formItem->form.terminationEvent;
        }
        verb = entry->verb;
    } else {
        if (m_selectedElement < 0 || static_cast<DWORD>(m_selectedElement) >= m_formItem->form.elementCount)
            return;
        ElementRecord* element = &m_formItem->form.elements[m_selectedElement];
        // The search stops at the first matching entry with a verb; a matching entry whose verb is
        // 0 counts as unbound.
        for (DWORD i = 0; i < element->eventCount && verb == 0; ++i)
            if (element->events[i].event == static_cast<DWORD>(event)) verb = element->events[i].verb;
        if (verb == 0) {
            const DWORD created = CItemCreator().CreateEventVerb(
                vocab, EventVerbKey{m_formPosition, static_cast<DWORD>(m_selectedElement),
                                    static_cast<DWORD>(event)});
            // Grows the array by one entry: with two events bound, the new size is that of three
            // entries and the size passed as the old one is that of two.
            element->events = static_cast<FormEventEntry*>(
                mem_resize(element->events, sizeof(FormEventEntry) * (element->eventCount + 1),
                           sizeof(FormEventEntry) * element->eventCount));
            // The new entry gets a one-byte block instead of a null instruction pointer.
            element->events[element->eventCount] = FormEventEntry{
                static_cast<DWORD>(event), created, 0, static_cast<VerbInstruction*>(mem_alloc(1))};
            ++element->eventCount;
            SetModified(true);
            CommitForm();
            // The form held now may be a copy saved instead (with copies of its event verbs): its own binding
            // names the verb to edit.
            verb = 0;
            // A selection reset to -1 becomes 0xFFFFFFFF in the cast, so this one comparison turns
            // it away as well.
            if (!m_formItem || static_cast<DWORD>(m_selectedElement) >= m_formItem->form.elementCount) return;
            element = &m_formItem->form.elements[m_selectedElement];
            for (DWORD i = 0; i < element->eventCount && verb == 0; ++i)
                if (element->events[i].event == static_cast<DWORD>(event)) verb = element->events[i].verb;
            if (verb == 0) return;
        }
    }
    if (!m_formItem) return;
    // The dialog makes way for the terminal during the edit, and the two are swapped back once
    // EditEventVerb returns.
    ShowWindow(SW_HIDE);
    tool_host().ShowTerminal();
    EditEventVerb(vocab, verb, m_formItem);
    tool_host().HideTerminal();
    ShowWindow(SW_SHOW);
    SetModified(false);
}
