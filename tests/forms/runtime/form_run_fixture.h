// Running real forms in tests: the interpreter runs a verb whose form statement opens the form's dialog on
// a headless desktop; steps scripted beforehand click and type while the dialog's modal loop waits. The
// host's pump delivers messages to the running form, as the application's pump does while a verb runs.
#pragma once

#include <functional>

#include "forms/elements/form_verb_rows.h"
#include "forms/runtime/form_dialog.h"
#include "forms/runtime/form_run_state.h"
#include "forms/runtime/form_values.h"
#include "tests/forms/runtime/form_fixture.h"
#include "tests/runtime/interp/interp_fixture.h"
#include "tests/support/dialog_harness.h"

// The form dialog that runs now, or nullptr.
inline HWND running_form() {
    CFormDialog* dialog = form_run_state().currentForm;
    return dialog ? dialog->GetSafeHwnd() : nullptr;
}
inline HWND form_control(DWORD element) {
    return GetDlgItem(running_form(), int(element + 4096));
}
// A pixel of a window's client area as it shows now.
inline COLORREF window_pixel(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

class PumpingHost : public TestHost {
public:
    void PumpAppMessages() override {
        ++pumps;
        MSG m;
        for (int guard = 0; guard < 10000 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++guard) {
            HWND form = running_form();
            if (form && IsDialogMessage(form, &m)) continue;
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
};

// What the stand-in built-in of the tests' event verbs does while the verb runs (queue input, ask for a
// break), before the host pumps.
inline std::function<void()>& while_verb_runs() {
    static std::function<void()> action;
    return action;
}
inline int pump_while_running() {
    if (while_verb_runs()) {
        auto action = std::move(while_verb_runs());
        while_verb_runs() = nullptr;
        action();
    }
    interpreter_host().PumpAppMessages();
    return 0;
}

class FormRunTest : public InterpTest {
protected:
    // The stand-in takes the row of the frame-count built-in.
    ScopedBuiltinHandler pump_{ROW_DEPTH, builtin_handler<&pump_while_running>};

    void SetUp() override {
        InterpTest::SetUp();
        services_.FormDialogs(&dialog_form_runner())
            .InterpreterHost(&pumping)
            .FormVerbs(&form_element_verbs());
    }
    void TearDown() override {
        while_verb_runs() = nullptr;
        InterpTest::TearDown();
    }

    // A verb that notes a text.
    DWORD Noting(const char* text) {
        VerbAssembler v("V");
        note(v, text);
        return vocab.Add(v.Record());
    }
    // Runs a verb that runs the form and then notes "after"; its run result.
    int RunFormVerb(FormItem& form) {
        DWORD kf = vocab.Add(form.Record());
        VerbAssembler a("A");
        a.Statement(KindForm, kf);
        note(a, "after");
        return RunVerb(vocab.Add(a.Record()));
    }

    DialogDesktop desk;
    PumpingHost pumping;
};
