/*
 * Runs forms built in memory against scripted mouse and keyboard input and checks which event
 * verbs run and in what order. The tests that run a form bind event numbers to verbs that note a
 * word in the shared trace, and queue their steps on desk before RunFormVerb, which returns after
 * the form has ended. The word "after" closes the trace when the verb that ran the form goes on.
 * One test calls a dialog's handlers directly, with no form.
 */
#include <gtest/gtest.h>

#include "core/config/runtime_config.h"
#include "platform/controls/tab_control.h"
#include "tests/forms/runtime/form_run_fixture.h"
#include "tests/support/scoped_settings.h"

namespace {

constexpr DWORD EVENT_CHECKED = 7, EVENT_UNCHECKED = 8, EVENT_BUTTON = 10, EVENT_FOCUS_LOST = 11,
                EVENT_TAB = 18;

// The key is queued rather than handled here, so a step that calls this still runs to its end
// before the form closes.
void close_form() {
    DialogDesktop::queue_key(VK_ESCAPE);
}

} // namespace

// B has no verb bound; its click is there to take the focus from A.
TEST_F(FormRunTest, AButtonClickRunsOnlyItsClickVerbAndLeavingItRunsTheFocusVerb) {
    FormItem f;
    f.Set(2, 200).Set(3, 100);
    DWORD a = f.Add(ELEMENT_PUSHBUTTON, 5, 5, 40, 14);
    DWORD b = f.Add(ELEMENT_PUSHBUTTON, 60, 5, 40, 14);
    // The focus verb is bound first although it runs last: the order of the bindings must not
    // decide the order of the verbs.
    f.Bind(a, EVENT_FOCUS_LOST, Noting("A lost focus")).Bind(a, EVENT_BUTTON, Noting("A clicked"));
    desk.script([&] { DialogDesktop::queue_click(form_control(a)); });
    desk.script([&] { DialogDesktop::queue_click(form_control(b)); });
    desk.script(close_form);
    EXPECT_EQ(RunFormVerb(f), RUN_DONE);
    EXPECT_EQ(trace(), (std::vector<std::string>{"A clicked", "A lost focus", "after"}));
    // A step left over would mean that the form ended before all the input was given.
    EXPECT_FALSE(desk.steps_left());
}

TEST_F(FormRunTest, ACheckBoxRaisesCheckedThenUnchecked) {
    FormItem f;
    f.Set(2, 200).Set(3, 100);
    DWORD c = f.Add(ELEMENT_CHECK_BOX, 5, 5, 60, 12);
    f.Bind(c, EVENT_UNCHECKED, Noting("unchecked")).Bind(c, EVENT_CHECKED, Noting("checked"));
    desk.script([&] { DialogDesktop::queue_click(form_control(c)); });
    // The click is the same as the one before; the state the box is in by now makes it event 8
    // instead of 7.
    desk.script([&] { DialogDesktop::queue_click(form_control(c)); });
    desk.script(close_form);
    RunFormVerb(f);
    EXPECT_EQ(trace(), (std::vector<std::string>{"checked", "unchecked", "after"}));
}

// While A's verb pumps messages, B is clicked and C checked: both wait and run in that order after A's verb,
// unless A's verb ends the form, which then runs nothing more.
TEST_F(FormRunTest, EventsArrivingWhileAVerbRunsWaitAndTheFirstEndCodeIsKept) {
    struct Case {
        const char* name;
        std::function<void(VerbAssembler&)> ending; // how A's verb ends
        std::function<void()> whileRunning;         // besides the clicks
        bool closes;                                // A's verb closes the form
        int result;                                 // of the verb that ran the form
        std::vector<std::string> trace;
        size_t stops;
    };
    const Case cases[] = {
        {"returns",
         [](VerbAssembler&) {},
         nullptr,
         false,
         RUN_DONE,
         {"A", "B clicked", "C checked", "terminated", "after"},
         0},
        {"closes the form",
         [](VerbAssembler& v) { v.Statement(KindCloseForm, 280); },
         nullptr,
         true,
         RUN_DONE,
         {"A", "terminated", "after"},
         0},
        {"ends the run",
         [](VerbAssembler& v) { v.Statement(KindEndRun, 115); },
         nullptr,
         true,
         RUN_ENDED,
         {"A"},
         0},
        // Ctrl+Break twice: the Debug dialog in the event verb, and once more for the form's result, which
        // stops the verb that ran the form instead of letting it go on.
        {"is interrupted",
         [](VerbAssembler& v) { note(v, "not reached"); },
         [] { InterruptCounter = 2; },
         true,
         RUN_INTERRUPTED,
         {"A", "terminated"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trace and the list of stops belong to the fixture and would otherwise carry over
        // from the previous case.
        trace().clear();
        pumping.stops.clear();
        FormItem f;
        f.Set(2, 200).Set(3, 100);
        DWORD a = f.Add(ELEMENT_PUSHBUTTON, 5, 5, 40, 14);
        DWORD b = f.Add(ELEMENT_PUSHBUTTON, 60, 5, 40, 14);
        DWORD check = f.Add(ELEMENT_CHECK_BOX, 5, 30, 60, 12);
        VerbAssembler va("A");
        // The note comes before the ending, so "A" is traced in all four cases, whatever the
        // ending does.
        note(va, "A").Builtin(STD_DEPTH);
        c.ending(va);
        f.Bind(a, EVENT_BUTTON, vocab.Add(va.Record()));
        f.Bind(b, EVENT_BUTTON, Noting("B clicked"));
        f.Bind(check, EVENT_CHECKED, Noting("C checked"));
        // This verb belongs to the form, not to an element. It runs when the form is closed or
        // interrupted, but not when the run is ended: that case expects "A" alone.
        f.form()->terminationEvent.verb = Noting("terminated");
        while_verb_runs() = [&] {
            DialogDesktop::queue_click(form_control(b));
            DialogDesktop::queue_click(form_control(check));
            if (c.whileRunning) c.whileRunning();
        };
        desk.script([&] { DialogDesktop::queue_click(form_control(a)); });
        // When A's verb closes the form no Escape is needed, and the unused step would fail the
        // steps_left check below.
        if (!c.closes) desk.script(close_form);
        EXPECT_EQ(RunFormVerb(f), c.result);
        EXPECT_EQ(trace(), c.trace);
        EXPECT_EQ(pumping.stops.size(), c.stops);
        // However the verb ended, the form and the interpreter's frames must be gone before the
        // next case starts.
        EXPECT_EQ(running_form(), nullptr);
        EXPECT_TRUE(interpreter_state().frames.empty());
        EXPECT_FALSE(desk.steps_left());
    }
}

// The first click moves from tab 0 to tab 1, the second hits tab 1 again. Both give one "tab", so
// the event follows the click and not the change of tab.
TEST_F(FormRunTest, ATabClickRaisesItsEventOnce) {
    FormItem f;
    f.Set(2, 200).Set(3, 100);
    DWORD t = f.Add(ELEMENT_TAB_CONTROL, 5, 5, 150, 60);
    f.Bind(t, EVENT_TAB, Noting("tab"));
    POINT second{};
    desk.script([&] {
        HWND tab = form_control(t);
        for (const char* title : {"One", "Two"}) {
            TCITEM item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>(title);
            // Both inserts pass index 5, which is past the tabs there are, so each title goes to
            // the end: "Two" gets index 1, whose rectangle is asked for below.
            SendMessage(tab, TCM_INSERTITEM, 5, reinterpret_cast<LPARAM>(&item));
        }
        RECT r{};
        SendMessage(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
        second = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        DialogDesktop::queue_click(tab, second.x, second.y); // changes the tab
    });
    desk.script([&] { DialogDesktop::queue_click(form_control(t), second.x, second.y); }); // the same tab
    desk.script(close_form);
    RunFormVerb(f);
    EXPECT_EQ(trace(), (std::vector<std::string>{"tab", "tab", "after"}));
}

// One button and 256 text fields make 257 elements. The button is element 0, so it is the size of
// the form, not the button's own number, that silences its event.
TEST_F(FormRunTest, AFormOfMoreThan256ElementsRaisesNoCommandEvents) {
    FormItem f;
    f.Set(2, 200).Set(3, 100);
    DWORD button = f.Add(ELEMENT_PUSHBUTTON, 5, 5, 40, 14);
    f.Bind(button, EVENT_BUTTON, Noting("clicked"));
    for (int i = 0; i < 256; ++i)
        f.Add(ELEMENT_TEXT_FIELD, 0, 0, 1, 1, false);
    desk.script([&] { DialogDesktop::queue_click(form_control(button)); });
    desk.script(close_form);
    RunFormVerb(f);
    EXPECT_EQ(trace(), (std::vector<std::string>{"after"}));
}

TEST_F(FormRunTest, TheHandlersOfADialogWithoutAFormPassMessagesOn) {
    CFormDialog dialog;
    // A plain CDialog supplies the expected results, so the test needs no fixed return values.
    CDialog plain;
    EXPECT_EQ(dialog.Form(), nullptr);
    EXPECT_EQ(dialog.OnCommand(MAKEWPARAM(4096, BN_CLICKED), 0),
              plain.OnCommand(MAKEWPARAM(4096, BN_CLICKED), 0));
    NMHDR header{nullptr, 4096, UINT(NM_CLICK)};
    LRESULT result = 0;
    EXPECT_EQ(dialog.OnNotify(4096, reinterpret_cast<LPARAM>(&header), &result),
              plain.OnNotify(4096, reinterpret_cast<LPARAM>(&header), &result));
    dialog.RunScriptElement(0, SCRIPT_AT_START);
    EXPECT_EQ(dialog.m_endCode, 0);
}

// Typing 12a.345 into a field with mask 10.2 keeps 12.34 (the letter and the third decimal are refused);
// leaving the field shows the number right-aligned in ten characters.
TEST_F(FormRunTest, AMaskedFieldIsFilteredWhileTypingAndFormattedWhenLeft) {
    ScopedSettings settings;
    g_runtime_config.decimal_char = '.';
    g_app_settings.usNumberFormat = 1;
    FormItem f;
    f.Set(2, 200).Set(3, 100);
    DWORD field = f.Add(ELEMENT_EDIT_FIELD, 5, 5, 80, 12);
    f.Prop(field, 34, 5).Text(field, 36, "10.2").Prop(field, 6, 1);
    f.Bind(field, EVENT_FOCUS_LOST, Noting("left"));
    DWORD other = f.Add(ELEMENT_PUSHBUTTON, 5, 30, 50, 14);
    f.Prop(other, 6, 2);
    std::string typed, shown;
    auto text = [&] {
        char buf[64] = {};
        GetWindowText(form_control(field), buf, sizeof buf);
        return std::string(buf);
    };
    desk.script([&] { DialogDesktop::queue_text("12a.345"); });
    // Queued text reaches the field after its step has returned, so it is read in the next step,
    // before Tab leaves the field.
    desk.script([&] {
        typed = text();
        DialogDesktop::queue_key(VK_TAB);
    });
    desk.script([&] {
        shown = text();
        close_form();
    });
    RunFormVerb(f);
    EXPECT_EQ(typed, "12.34");
    // "12.34" has five characters, so five spaces bring it to ten.
    EXPECT_EQ(shown, "     12.34");
    EXPECT_EQ(trace(), (std::vector<std::string>{"left", "after"}));
}
