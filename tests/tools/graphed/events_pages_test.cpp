// The events and scripts pages: the events each target offers with the size of its verb, the verbs made,
// bound and stored when the developer asks for one, the item editor opened on the right verb, and the
// scripts' run mode and tag.
#include "tests/tools/graphed/event_pages_fixture.h"
#include "tools/graphed/event_verbs.h"
#include "tools/graphed/events_page.h"
#include "tools/graphed/scripts_page.h"

namespace {

using EventsPageTest = EventPagesTest;
using PropertyList = ElementPagesTest::PropertyList;

constexpr int kEventsTab = 2;
constexpr int kScriptsTab = 4;
constexpr LONG kForm = -1;

// Returns the rows in displayed order, tabs included, so that expected texts can be compared
// whole; a count of zero or less gives an empty vector.
std::vector<std::string> lines(HWND list) {
    std::vector<std::string> rows;
    const LRESULT count = ::SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT r = 0; r < count; ++r) {
        char text[256] = {};
        ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(text));
        rows.push_back(text);
    }
    return rows;
}

// Whether a status text holds `part` (the item editor names the verb it edits by its record position).
bool Mentions(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& text : texts)
        if (text.find(part) != std::string::npos) return true;
    return false;
}

// Selects the line whose item data is `event` and double-clicks it.
void edit_event(EventPagesTest& t, HWND list, LONG event) {
    // The line is sought by its item data because its row depends on the sorted texts. If no line
    // carries the event, the selection stays as it was and the double click goes to that line.
    const LRESULT count = ::SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT r = 0; r < count; ++r)
        if (static_cast<LONG>(::SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(r), 0)) == event)
            ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(r), 0);
    // LB_SETCURSEL sends no notification, so the double click is reported to the page by hand. The
    // call returns only after the page has handled it, so keys for the editor must be queued
    // beforehand.
    t.Notify(IDC_EVENTS_LIST, LBN_DBLCLK);
}

TEST_F(EventsPageTest, EveryTargetShowsItsEventsWithTheSizeOfTheirVerbs) {
    const LONG text = AddElement(3, {{7, 0, "CAPTION"}});
    const LONG button = AddElement(0, {{7, 0, "OK"}});
    const LONG combo = AddElement(7, {{7, 0, "CHOICE"}});
    Bind(button, 10, MakeEventVerb(button, 10, {}));
    // The size after the tab counts statements, not instructions: these three instructions hold
    // two statements and an operand, so the line shows 2. A verb without code shows 0, and an
    // event without a verb shows N.
    Bind(button, 12,
         MakeEventVerb(button, 12,
                       {{INSTRUCTION_STATEMENT | KindBuiltin, 1},
                        {KindArgument, 0},
                        {INSTRUCTION_STATEMENT | KindReturn, 0}}));
    // The form is -1 to Bind but EVENT_OF_FORM in the verb's key. Event 1 lands in the termination
    // entry, and the one statement of UsingObject gives the size 1.
    Bind(kForm, 1, MakeEventVerb(EVENT_OF_FORM, 1, UsingObject(0)));
    struct Case {
        LONG target;
        std::vector<std::string> lines;
        bool editButton;
    };
    const Case cases[] = {
        {text, {Message(597)}, false},
        {button, {Message(420) + "\t0", Message(432) + "\t2", Message(431) + "\tN"}, true},
        {combo,
         {Message(463) + "\tN", Message(416) + "\tN", Message(464) + "\tN", Message(432) + "\tN",
          Message(431) + "\tN"},
         true},
        {kForm, {Message(410) + "\tN", Message(411) + "\t1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Open(kEventsTab, c.target);
        // The list shows its lines sorted by text, whereas the table gives them in an order of its
        // own, so the expected rows are sorted before the comparison.
        std::vector<std::string> sorted = c.lines;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(lines(Item(IDC_EVENTS_LIST)), sorted);
        EXPECT_EQ(::SendMessage(Item(IDC_EVENTS_LIST), LB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(Shown(IDOK), c.editButton);
        EXPECT_EQ(Text(IDOK), "Edit event");
        EXPECT_EQ(Close(), PropertyList{});
    }
    Open(kEventsTab, button);
    Photograph("events_page");
}

TEST_F(EventsPageTest, TheTerminationVerbIsMadeBoundStoredAndEdited) {
    Open(kEventsTab, kForm);
    // The editor runs inside the double-click notification and reads this F3 to end, so the key
    // has to be waiting before the call.
    ScriptedKeys::keys().assign({EDITOR_KEY_F3});
    edit_event(*this, Item(IDC_EVENTS_LIST), 1);
    EXPECT_TRUE(ScriptedKeys::keys().empty());
    const DWORD verb = form.item->form.terminationEvent.verb;
    ASSERT_NE(verb, 0u);
    EXPECT_EQ(form.stores, 1);
    // The stored form holds the binding, and the verb is keyed by the form, the form marker and event 1.
    ScopedVocabItem stored(Read(form.position));
    EXPECT_EQ(stored->form.terminationEvent.verb, verb);
    ScopedVocabItem made(Read(verb));
    ASSERT_TRUE(made);
    EXPECT_TRUE(item_is_event_verb(made->kind));
    // The verb's name is a binary key, not text: three little-endian 32-bit numbers at offsets 0,
    // 4 and 8, in the order form, element and event.
    EXPECT_EQ(read_le32(made->name), form.position);
    EXPECT_EQ(read_le32(made->name + 4), EVENT_OF_FORM);
    EXPECT_EQ(read_le32(made->name + 8), 1u);
    EXPECT_EQ(editing.terminalShown, 1);
    EXPECT_EQ(editing.terminalHidden, 1);
    ASSERT_FALSE(editing.statusTexts.empty());
    EXPECT_TRUE(Mentions(editing.statusTexts, "(" + std::to_string(verb) + ")"));
    // The page is shown again, and its line still shows "N".
    EXPECT_TRUE(::IsWindowVisible(page->m_hWnd));
    EXPECT_EQ(lines(Item(IDC_EVENTS_LIST)),
              (std::vector<std::string>{Message(410) + "\tN", Message(411) + "\tN"}));
}

TEST_F(EventsPageTest, WhatIsStoredWhenAVerbIsOpened) {
    const LONG button = AddElement(0, {{7, 0, "OK"}});
    const DWORD init = MakeEventVerb(EVENT_OF_FORM, 0, {});
    // Bind changes the form in memory only; the vocab's copy gets the binding when a later store
    // writes the form.
    Bind(kForm, 0, init);
    const DWORD click = MakeEventVerb(button, 10, {});
    Bind(button, 10, click);
    struct Case {
        const char* name;
        LONG target;
        LONG event;
        int stores;   // stores of the form item
        bool newVerb; // a verb was made
    };
    const Case cases[] = {
        {"the form's existing initialisation verb", kForm, 0, 1, false},
        {"an element's existing verb", button, 10, 0, false},
        {"an element's new verb", button, 12, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DWORD records = GetVocabRecordCount(vocab());
        // Both counters run on from row to row, so each row is judged by its difference: opening
        // an element's bound verb stores nothing, whereas a new verb adds one record and one
        // store.
        const int stores = form.stores;
        Open(kEventsTab, c.target);
        ScriptedKeys::keys().assign({EDITOR_KEY_F3});
        edit_event(*this, Item(IDC_EVENTS_LIST), c.event);
        EXPECT_TRUE(ScriptedKeys::keys().empty());
        EXPECT_EQ(form.stores - stores, c.stores);
        EXPECT_EQ(GetVocabRecordCount(vocab()) - records, c.newVerb ? 1u : 0u);
        // Looked up after the editing, since a store replaces the unpacked form and would leave an
        // earlier pointer dangling.
        const FormEventEntry* binding =
            FindEventBinding(&form.item->form, c.target, static_cast<DWORD>(c.event));
        ASSERT_NE(binding, nullptr);
        EXPECT_NE(binding->verb, 0u);
        // Status texts pile up over the loop, but each row's verb has its own record number, and
        // the brackets keep 12 from matching inside 112.
        EXPECT_TRUE(Mentions(editing.statusTexts, "(" + std::to_string(binding->verb) + ")"));
        Close();
    }
    // The new binding is in the stored form.
    ScopedVocabItem stored(Read(form.position));
    // Two entries: event 10, bound by the test, and event 12, made in the last row.
    EXPECT_EQ(stored->form.elements[button].eventCount, 2u);
}

TEST_F(EventsPageTest, TheHelpBoxExplainsTheCounts) {
    const LONG button = AddElement(0, {{7, 0, "OK"}});
    Open(kEventsTab, button);
    Click(IDC_EVENTS_HELP);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].title, EVENTS_HELP_TITLE);
    EXPECT_EQ(boxes_.boxes[0].text, EVENTS_HELP_TEXT);
    // The mask leaves just the icon bits to be compared, whatever buttons the style asks for.
    EXPECT_EQ(boxes_.boxes[0].style & BOX_ICON_MASK, BOX_ICON_INFORMATION);
}

using ScriptsPageTest = EventPagesTest;

TEST_F(ScriptsPageTest, AFormWithoutScriptsOffersNothingAndWritesNothing) {
    AddElement(0, {{7, 0, "OK"}});
    Open(kScriptsTab, kForm);
    EXPECT_EQ(lines(Item(IDC_SCRIPTS_LIST)), std::vector<std::string>{NO_SCRIPTS_TEXT});
    EXPECT_EQ(Text(IDC_SCRIPTS_COUNT), "");
    EXPECT_FALSE(Enabled(IDC_SCRIPTS_RUN_MODE));
    EXPECT_FALSE(Enabled(IDC_SCRIPTS_TAG));
    EXPECT_FALSE(Enabled(IDOK));
    // Sent straight to the page because a disabled button ignores clicks; the handler itself has
    // to do nothing when there is no script.
    Notify(IDOK, BN_CLICKED);
    EXPECT_EQ(Close(), PropertyList{});
    EXPECT_FALSE(editing.changed);
    EXPECT_EQ(form.stores, 0);
}

TEST_F(ScriptsPageTest, EveryShownScriptsChangedRunModeAndTagAreWritten) {
    const LONG first = AddElement(16, {{7, 0, "BETA"}, {28, 2}, {43, 0, "b"}});
    const LONG second = AddElement(16, {{7, 0, "ALPHA"}, {28, 0}, {43, 0, "a"}});
    Open(kScriptsTab, kForm);
    EXPECT_EQ(lines(Item(IDC_SCRIPTS_LIST)), (std::vector<std::string>{"ALPHA", "BETA"}));
    EXPECT_EQ(Text(IDC_SCRIPTS_COUNT), "Number of scripts = 2");
    // ShownScript gives the element number, not the row: ALPHA was added second but sorts first,
    // so opening selects it.
    EXPECT_EQ(static_cast<CScriptsPage*>(page.get())->ShownScript(), second);
    EXPECT_EQ(Text(IDC_SCRIPTS_TAG), "a");
    Photograph("scripts_page");
    // A change to the first script shown is written when another is chosen.
    Pick(IDC_SCRIPTS_RUN_MODE, 4);
    Type(IDC_SCRIPTS_TAG, "first");
    ::SendMessage(Item(IDC_SCRIPTS_LIST), LB_SETCURSEL, 1, 0);
    // This notification makes the page write 4 and "first" to ALPHA before it loads BETA; setting
    // the selection alone would not tell it.
    Notify(IDC_SCRIPTS_LIST, LBN_SELCHANGE);
    EXPECT_EQ(Text(IDC_SCRIPTS_TAG), "b");
    EXPECT_EQ(SelectedText(IDC_SCRIPTS_RUN_MODE), "Script run at start of form");
    Pick(IDC_SCRIPTS_RUN_MODE, 3);
    Type(IDC_SCRIPTS_TAG, "late");
    ClosePage();
    // Close would compare the form's own properties, as the page was opened on the form, so the
    // scripts' starting values are spelled out here.
    EXPECT_EQ(Written({{7, "BETA"}, {28, "2"}, {43, "b"}}, ElementProperties(first)),
              (PropertyList{{28, "3"}, {43, "late"}}));
    EXPECT_EQ(Written({{7, "ALPHA"}, {28, "0"}, {43, "a"}}, ElementProperties(second)),
              (PropertyList{{28, "4"}, {43, "first"}}));
    EXPECT_TRUE(editing.changed);
}

TEST_F(ScriptsPageTest, EditScriptBindsItsVerbStoresTheFormAndEditsIt) {
    const LONG script = AddElement(16, {{7, 0, "START"}});
    Open(kScriptsTab, kForm);
    ScriptedKeys::keys().assign({EDITOR_KEY_F3});
    Notify(IDOK, BN_CLICKED);
    EXPECT_TRUE(ScriptedKeys::keys().empty());
    EXPECT_EQ(form.stores, 1);
    // Taken after the store, which replaced the unpacked form; the later checks go through
    // form.item again instead of this reference.
    const ElementRecord& element = form.item->form.elements[script];
    ASSERT_EQ(element.eventCount, 1u);
    EXPECT_EQ(element.events[0].event, SCRIPT_EVENT);
    EXPECT_TRUE(Mentions(editing.statusTexts, "(" + std::to_string(element.events[0].verb) + ")"));
    // A second time the same verb is opened and nothing is stored.
    ScriptedKeys::keys().assign({EDITOR_KEY_F3});
    Notify(IDOK, BN_CLICKED);
    EXPECT_EQ(form.stores, 1);
    EXPECT_EQ(form.item->form.elements[script].eventCount, 1u);
    // The page writes into the item the store unpacked, not into the one it released.
    Type(IDC_SCRIPTS_TAG, "after");
    ClosePage();
    EXPECT_EQ(CVocab::GetElementStringProperty(&form.item->form.elements[script], 43), "after");
}

} // namespace
