// CEventsPage: tab 2 of the Properties sheet (page 292): the events the target (an element, or the form) can
// raise, each with the size of the event verb bound to it ("N" when none is). "Edit event", Return or a
// double click opens the chosen event's verb in the text-mode item editor, making and binding it first when
// there is none (the form item is then stored). The counts are taken when the page opens.
#pragma once

#include "tools/graphed/properties_page.h"

constexpr UINT IDD_EVENTS_PAGE = 292;
constexpr int IDC_EVENTS_LIST = 734;
constexpr int IDC_EVENTS_HELP = 392;
// The list's one tab stop, in dialog units.
constexpr int EVENTS_TAB_STOP = 120;
constexpr const char* EVENTS_HELP_TITLE = "Events Help";
constexpr const char* EVENTS_HELP_TEXT =
    "N = Event verb does not yet exist\r\n"
    "0 = Event verb exists, no lines in it\r\n"
    "X = Number of lines in the event verb\r\n"
    "\r\n\n"
    "After editing an event verb the line count does not get updated.\r\n";

class CEventsPage : public CPropertiesPage {
public:
    explicit CEventsPage(PropertiesTarget& target);

protected:
    void ReadProperties() override;
    // The events page changes no property: bindings are stored with the form item when they are made.
    void WriteProperties() override {}

    void OnEditEvent();
    void OnHelp();
    DECLARE_MESSAGE_MAP()
};

// The windows hidden while the item editor runs from a page: the graphical editor (when the target is one),
// the sheet and the page.
void EditVerbFromPage(CPropertiesPage& page, PropertiesTarget& target, DWORD verb);
