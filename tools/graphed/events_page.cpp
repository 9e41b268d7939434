/*
 * Lists the events of the selected target and opens the verb of the chosen one. ReadProperties
 * puts one row per event into the list and keeps the event number as the row's item data;
 * OnEditEvent reads that number back, has BindEventVerb find or create the verb, and passes it to
 * EditVerbFromPage, which hides the windows while the editor runs.
 */
#include "tools/graphed/events_page.h"

#include "core/base/message_box.h"
#include "core/vocab/vocab.h"
#include "platform/controls/controls.h"
#include "platform/framework/message_map.h"
#include "tools/graphed/event_verbs.h"
#include "tools/graphed/page_choices.h"

BEGIN_MESSAGE_MAP(CEventsPage, CPropertiesPage)
ON_BN_CLICKED(IDOK, OnEditEvent)
ON_LBN_DBLCLK(IDC_EVENTS_LIST, OnEditEvent)
ON_BN_CLICKED(IDC_EVENTS_HELP, OnHelp)
END_MESSAGE_MAP()

CEventsPage::CEventsPage(PropertiesTarget& target) : CPropertiesPage(IDD_EVENTS_PAGE, target) {}

void CEventsPage::ReadProperties() {
    const int stops[] = {EVENTS_TAB_STOP};
    SendDlgItemMessage(IDC_EVENTS_LIST, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops));
    SetItemText(IDOK, "Edit event");
    SetItemText(IDC_EVENTS_HELP, "Help");
    const LONG kind = TargetKind();
    bool anyEvent = false;
    for (const EventLine& line : EventLinesOf(kind)) {
        std::string text = MessageText(line.message);
        // The placeholder row of a target without events shows its message alone, with no count,
        // and leaves the edit button hidden.
        if (line.event != NO_EVENT_LINE) {
            const FormEventEntry* binding = FindEventBinding(Target().Form(), ElementNumber(), line.event);
            // No binding is passed on as verb 0, which gives -1 and so "N" in the row.
            text = EventLineText(text, CountVerbStatements(vocab_handle(), binding ? binding->verb : 0));
            anyEvent = true;
        }
        const LRESULT row =
            SendDlgItemMessage(IDC_EVENTS_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // The event is tied to the row number the list returned; a negative result means the row
        // was not added.
        if (row >= 0)
            SendDlgItemMessage(IDC_EVENTS_LIST, LB_SETITEMDATA, static_cast<WPARAM>(row), line.event);
    }
    SendDlgItemMessage(IDC_EVENTS_LIST, LB_SETCURSEL, 0, 0);
    ShowItem(IDOK, anyEvent);
}

void CEventsPage::OnEditEvent() {
    const LRESULT row = SendDlgItemMessage(IDC_EVENTS_LIST, LB_GETCURSEL, 0, 0);
    if (row < 0) return;
    const LONG event =
        static_cast<LONG>(SendDlgItemMessage(IDC_EVENTS_LIST, LB_GETITEMDATA, static_cast<WPARAM>(row), 0));
    // A double click can reach the placeholder row even with the button hidden. LB_ERR is also -1,
    // so a failed read of the item data stops here too.
    if (event == NO_EVENT_LINE) return;
    // If no verb could be bound this is 0, and EditBoundVerb then does nothing.
    const DWORD verb = BindEventVerb(Target(), ElementNumber(), static_cast<DWORD>(event));
    EditVerbFromPage(*this, Target(), verb);
}

void CEventsPage::OnHelp() {
    message_box_service().Show(EVENTS_HELP_TITLE, EVENTS_HELP_TEXT, BOX_OK | BOX_ICON_INFORMATION);
}

void EditVerbFromPage(CPropertiesPage& page, PropertiesTarget& target, DWORD verb) {
    // The page belongs to the sheet's tab control: the sheet is the top-level window above it.
    HWND owner = ::GetParent(page.m_hWnd);
    // The cast below gives null when the target is not a window; EditBoundVerb skips null entries.
    CWnd* sheet = owner ? CWnd::FromHandle(::GetAncestor(owner, GA_ROOT)) : nullptr;
    EditBoundVerb(target, verb, {dynamic_cast<CWnd*>(&target), sheet, &page});
}
