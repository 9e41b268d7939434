/*
 * Detects a change of the watched noun by comparing its cell with the copy kept in
 * debugger_state(), then reports it in a modal dialog or in a modeless window owned by that same
 * state. The window is made on the first report that needs it and reused until
 * debugger_close_watch_window destroys it.
 */
#include "runtime/debugger/noun_watch_dialog.h"

#include "core/values/pointer_set.h"
#include "platform/framework/winapp.h"
#include "platform/window/styles.h"
#include "runtime/debugger/debugger_items.h"
#include "runtime/debugger/debugger_state.h"
#include "runtime/debugger/edit_noun_dialog.h"
#include "runtime/interp/verb_interpreter.h"

CNounWatchDlg::CNounWatchDlg() = default;

void CNounWatchDlg::ShowValue(const std::string& value, const std::string& type) {
    SetDlgItemText(IDC_NOUN_WATCH_VALUE, value.c_str());
    SetDlgItemText(IDC_NOUN_WATCH_TYPE, ("(" + type + ")").c_str());
}

void NounWatchWindowDelete::operator()(CNounWatchDlg* window) const {
    delete window;
}

void debugger_show_watch_window(const std::string& name, const std::string& value, const std::string& type) {
    DebuggerState& state = debugger_state();
    if (!state.watchWindow) {
        auto window = std::make_unique<CNounWatchDlg>();
        // When Create fails, the local pointer deletes the object and the state stays empty, so
        // the next report tries again.
        if (!window->Create(IDD_NOUN_WATCH, AfxGetMainWnd())) return;
        state.watchWindow.reset(window.release());
    }
    CNounWatchDlg* window = state.watchWindow.get();
    ::SetWindowPos(window->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    window->SetWindowText(("Noun: " + name).c_str());
    window->ShowValue(value, type);
}

void debugger_close_watch_window() {
    DebuggerState& state = debugger_state();
    if (!state.watchWindow) return;
    if (state.watchWindow->m_hWnd) state.watchWindow->DestroyWindow();
    state.watchWindow.reset();
}

void ShowWatchedNoun() {
    DebuggerState& state = debugger_state();
    SortedPointerSet* cache = &interpreter_state().nounCache;
    // A noun this run has not loaded yet is not watched.
    if (pointer_set_find(cache, state.watchedKey) != 1) return;
    // The successful find above makes pointerSetIndex valid for this cache; no other lookup may
    // come between them.
    ValueCell* cell = reinterpret_cast<ValueCell*>(cache->values[values_state().pointerSetIndex]);
    // The not-equal comparison of the verbs.
    if (value_compare(cell, state.savedCopy.get()) == 0) return;
    // Updating the copy before anything is shown makes each change count once, and a change made
    // to the cell while the dialog is open still differs at the next call.
    value_copy(cell, state.savedCopy.get());

    const std::string name = debugger_item_name(state.watchedKey);
    // With any other style the copy is updated but nothing appears.
    if (run_requests().nounWatchStyle == NOUN_WATCH_STOP) {
        CEditNounDlg dialog(EDIT_NOUN_WATCH_CHANGED, name, cell, AfxGetMainWnd());
        dialog.DoModal();
    } else if (run_requests().nounWatchStyle == NOUN_WATCH_DISPLAY) {
        debugger_show_watch_window(name, debugger_value_text(cell), debugger_type_name(cell));
    }
}
