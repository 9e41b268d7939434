// The two rows of each element kind against each other: a running form raises for an element's control
// exactly the events the form editor offers to bind for its kind, whatever notification the control sends
// and whatever state a button is in. The menu item's choice (17) and the script's run (19) are raised by the
// menu bar and by the form's scripts, not by a control.
#include <gtest/gtest.h>

#include <set>

#include "forms/runtime/element_behaviour.h"
#include "tests/forms/runtime/form_run_fixture.h"

namespace {

// Every notification code a control can send with WM_COMMAND, and a wide band of WM_NOTIFY codes around 0
// (the common controls' codes are small negative numbers).
constexpr int kNotifyBand = 2000;

std::set<DWORD> events_raised(CFormDialog& dialog, const ElementRecord& e, HWND control) {
    const ElementBehaviour& behaviour = element_behaviour(e.kind);
    std::set<DWORD> raised;
    const auto note = [&](int event) {
        if (event != NO_ELEMENT_EVENT) raised.insert(DWORD(event));
    };
    const bool button = e.kind == ELEMENT_RADIO_BUTTON || e.kind == ELEMENT_CHECK_BOX;
    for (WPARAM check : {BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE}) {
        if (button) ::SendMessage(control, BM_SETCHECK, check, 0);
        if (behaviour.commandEvent)
            for (int code = 0; code <= 0xFFFF; ++code)
                note(behaviour.commandEvent(dialog, e, WORD(code), control));
        if (!button) break;
    }
    if (behaviour.notifyEvent)
        for (int code = -kNotifyBand; code <= kNotifyBand; ++code)
            note(behaviour.notifyEvent(dialog, e, UINT(code)));
    return raised;
}

TEST_F(FormRunTest, EveryKindsControlRaisesTheEventsTheFormEditorOffersForIt) {
    FormItem f;
    f.Set(2, 300).Set(3, 200);
    for (DWORD kind = 0; kind < ELEMENT_KIND_COUNT; ++kind) {
        // The picture is a hidden painted one: it has no control, and nothing of it is read.
        const bool picture = kind == ELEMENT_PICTURE;
        const DWORD n = f.Add(kind, 5 + 12 * (kind % 12), 5 + 40 * (kind / 12), 10, 10, !picture);
        if (picture) f.Prop(n, PROPERTY_STYLE, 1);
    }
    int checked = 0;
    desk.script([&] {
        CFormDialog* dialog = form_run_state().currentForm;
        ASSERT_NE(dialog, nullptr);
        for (DWORD i = 0; i < dialog->Form()->elementCount; ++i) {
            const ElementRecord& e = dialog->Form()->elements[i];
            SCOPED_TRACE(e.kind);
            std::set<DWORD> offered;
            for (DWORD event : element_kind_info(e.kind)->events)
                if (event != ELEMENT_EVENT_MENU_CHOSEN && event != ELEMENT_EVENT_SCRIPT)
                    offered.insert(event);
            EXPECT_EQ(events_raised(*dialog, e, form_control(i)), offered);
            ++checked;
        }
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    RunFormVerb(f);
    EXPECT_EQ(checked, int(ELEMENT_KIND_COUNT));
    EXPECT_FALSE(desk.steps_left());
}

} // namespace
