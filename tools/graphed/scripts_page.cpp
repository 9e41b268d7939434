/*
 * Lists the form's script elements and edits the tag and run mode of the one selected. m_script
 * holds that script's element number, and both edited values belong to it. Choosing another script
 * runs ShowScript, which writes the old script's changes before it loads the new one; closing the
 * page writes the last one through the same WriteProperties. Editing a script opens its verb, and
 * first creates and stores one if the script has none.
 */
#include "tools/graphed/scripts_page.h"

#include "core/base/memory.h"
#include "core/messages/message_file.h"
#include "core/vocab/element_kinds.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "forms/creator/item_creator.h"
#include "platform/base/codepage.h"
#include "platform/controls/controls.h"
#include "platform/framework/message_map.h"
#include "tools/graphed/event_verbs.h"
#include "tools/graphed/events_page.h"
#include "tools/host/tool_host.h"

namespace {

// The index is the run mode stored in the script's PROPERTY_STYLE, so the order must not change: 2
// is the script run at the start of the form. "Not used" keeps the later modes at their numbers.
const char* const kRunModes[SCRIPT_RUN_MODE_COUNT] = {
    "Normal script used in event verbs",
    "Not used",
    "Script run at start of form",
    "Script run when left mouse button clicked",
    "Script run when right mouse button clicked",
};

} // namespace

BEGIN_MESSAGE_MAP(CScriptsPage, CPropertiesPage)
ON_LBN_SELCHANGE(IDC_SCRIPTS_LIST, OnScriptChosen)
ON_CBN_SELCHANGE(IDC_SCRIPTS_RUN_MODE, OnRunModeChosen)
ON_LBN_DBLCLK(IDC_SCRIPTS_LIST, OnEditScript)
ON_BN_CLICKED(IDOK, OnEditScript)
END_MESSAGE_MAP()

CScriptsPage::CScriptsPage(PropertiesTarget& target) : CPropertiesPage(IDD_SCRIPTS_PAGE, target) {}

// Looked up on each use, since storing the form replaces the element array; the number stays
// usable where a pointer would not.
ElementRecord* CScriptsPage::ScriptElement() const {
    FormDefinition* form = Target().Form();
    if (!form || m_script < 0 || static_cast<DWORD>(m_script) >= form->elementCount) return nullptr;
    return &form->elements[m_script];
}

void CScriptsPage::ReadProperties() {
    SetItemText(416, "Style");
    for (int mode = 0; mode < SCRIPT_RUN_MODE_COUNT; ++mode)
        AddChoice(IDC_SCRIPTS_RUN_MODE, mode, kRunModes[mode]);
    const FormDefinition* form = Target().Form();
    int count = 0;
    for (DWORD e = 0; form && e < form->elementCount; ++e) {
        const ElementRecord& element = form->elements[e];
        if (element.kind != ELEMENT_SCRIPT) continue;
        const std::string name = CVocab::GetElementAnsiProperty(&element, PROPERTY_NAME).Bytes();
        const LRESULT row =
            SendDlgItemMessage(IDC_SCRIPTS_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        // A negative row means the list could not take the item; loading stops and the count
        // covers only the scripts listed.
        if (row < 0) break;
        // Rows and element numbers differ, as other elements are skipped: with scripts at elements
        // 1 and 4, the rows carry 1 and 4. ShowScript reads the number back from here.
        SendDlgItemMessage(IDC_SCRIPTS_LIST, LB_SETITEMDATA, static_cast<WPARAM>(row),
                           static_cast<LPARAM>(e));
        ++count;
    }
    if (count > 0) {
        SetItemText(IDC_SCRIPTS_COUNT, "Number of scripts = " + std::to_string(count));
        SendDlgItemMessage(IDC_SCRIPTS_LIST, LB_SETCURSEL, 0, 0);
        // Called directly because LB_SETCURSEL sends no selection notification.
        ShowScript();
    } else {
        SendDlgItemMessage(IDC_SCRIPTS_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(NO_SCRIPTS_TEXT));
        SetItemText(IDC_SCRIPTS_COUNT, "");
        for (int id : {IDC_SCRIPTS_RUN_MODE, IDC_SCRIPTS_TAG, IDOK})
            if (CWnd* item = GetDlgItem(id)) item->EnableWindow(FALSE);
    }
    SetItemText(IDOK, "Edit event");
    // The base class hid this button before calling ReadProperties; here it returns as the edit
    // button.
    ShowItem(IDOK, true);
    SetItemText(430, "Tag");
}

void CScriptsPage::ShowScript() {
    // What was changed for the script shown so far is written before another takes its place.
    WriteProperties();
    const LRESULT row = SendDlgItemMessage(IDC_SCRIPTS_LIST, LB_GETCURSEL, 0, 0);
    if (row < 0) {
        CMessageFile().ShowWarning(0, NO_SCRIPT_SELECTED_TEXT);
        return;
    }
    // Changed only after WriteProperties, which needs the old number to store the old script's
    // values.
    m_script =
        static_cast<LONG>(SendDlgItemMessage(IDC_SCRIPTS_LIST, LB_GETITEMDATA, static_cast<WPARAM>(row), 0));
    const ElementRecord* element = ScriptElement();
    if (!element) return;
    m_tag.Read(CVocab::GetElementAnsiProperty(element, PROPERTY_TAG).Bytes());
    SetItemText(IDC_SCRIPTS_TAG, m_tag.current);
    m_runMode.Read(static_cast<LONG>(GetElementIntProperty(element, PROPERTY_STYLE)));
    // Selects by position, which equals the mode only because ReadProperties adds the modes in
    // order from 0. A stored mode outside the list leaves nothing selected, and ChosenValue then
    // falls back to the stored one, so it is not overwritten.
    SelectChoice(IDC_SCRIPTS_RUN_MODE, m_runMode.current);
}

void CScriptsPage::OnScriptChosen() {
    ShowScript();
}

void CScriptsPage::OnRunModeChosen() {
    m_runMode.current = ChosenValue(IDC_SCRIPTS_RUN_MODE, m_runMode.current);
}

void CScriptsPage::OnEditScript() {
    ElementRecord* element = ScriptElement();
    FileHandle* vocab = vocab_handle();
    if (!element || !vocab) return;
    // A script without an event gets a new verb bound as its only entry; otherwise the verb of its
    // first entry is opened.
    if (element->eventCount == 0) {
        const DWORD verb = CItemCreator().CreateEventVerb(
            vocab, {Target().FormPosition(), static_cast<DWORD>(m_script), SCRIPT_EVENT});
        // The old array is released even though the count is 0, as the pointer is about to be
        // replaced.
        mem_free(element->events);
        element->events = static_cast<FormEventEntry*>(mem_alloc(sizeof(FormEventEntry)));
        element->events[0] =
            FormEventEntry{SCRIPT_EVENT, verb, 0, static_cast<VerbInstruction*>(mem_alloc(1))};
        element->eventCount = 1;
        // Every pointer into the form is stale after this, so the element is fetched again below.
        // Tag and mode edits not yet written stay in the page and go to the fresh item with the
        // next WriteProperties.
        Target().StoreFormItem();
        // A store that failed reloads the form as it was, without the binding.
        element = ScriptElement();
        if (!element || element->eventCount == 0) return;
    }
    EditVerbFromPage(*this, Target(), element->events[0].verb);
}

// Writes to the selected script's element itself, because WriteInt and WriteText would write to
// the sheet's target, which is the form on this tab.
void CScriptsPage::WriteProperties() {
    ElementRecord* element = ScriptElement();
    if (!element) return;
    m_runMode.current = ChosenValue(IDC_SCRIPTS_RUN_MODE, m_runMode.current);
    // The message map has no handler for tag edits, so the text is fetched here. If the mode was
    // read as 0 and is now 2 while the tag is the same, only the mode is stored.
    m_tag.current = ItemText(IDC_SCRIPTS_TAG);
    if (m_runMode.Changed()) {
        CVocab::SetElementIntProperty(element, PROPERTY_STYLE, static_cast<DWORD>(m_runMode.current));
        tool_host().SetPropertiesChanged(true);
    }
    if (m_tag.Changed()) {
        CVocab::SetElementStringProperty(element, PROPERTY_TAG, m_tag.current);
        tool_host().SetPropertiesChanged(true);
    }
}
