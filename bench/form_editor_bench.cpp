// The form editor over a vocab of 50,000 forms: the forms combo filled as it drops down, up to the list
// maximum of 50,000 (whose warning is answered at once), and on a form of 1,000 elements a change of the
// selected element, which fills the kind, property and event lists.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "bench/bench_headless_desk.h"
#include "bench/bench_large_form.h"
#include "bench/helpers/syscall_count.h"
#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/vocab/vocab.h"
#include "forms/creator/item_creator.h"
#include "platform/controls/controls.h"
#include "platform/dialog/message_box.h"
#include "platform/display/display.h"
#include "tools/formedit/form_editor_dlg.h"

namespace {

// LARGE is one of these, so the constructor makes kForms - 1 small forms, FORM100000 to
// FORM149998, and the vocab ends up with 50,000 in all.
constexpr int kForms = 50000;
constexpr DWORD kElements = 1000;

// Keeps one editor open with LARGE as its form, for both benchmarks. desk_ is a member, so the
// desk is up before the constructor body uses the vocab and goes only after the destructor body
// has cancelled the editor.
class BenchFormEditor {
public:
    BenchFormEditor() {
        CItemCreator creator;
        for (int i = 0; i < kForms - 1; ++i)
            creator.CreateUserForm(vocab_handle(), "FORM" + std::to_string(100000 + i));
        insert_large_form(vocab_handle(), "LARGE", kElements);
        editor_ = new CFormEditorDlg();
        // The list is filled by this notification, so it has to come before the search for LARGE
        // in it.
        Notify(IDC_FORMED_FORMS, CBN_DROPDOWN);
        SendDlgItemMessage(editor_->m_hWnd, IDC_FORMED_FORMS, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>("LARGE"));
        // In Win32 a selection made by message raises no CBN_SELCHANGE, so it is sent by hand;
        // PickElement does the same for the list box.
        Notify(IDC_FORMED_FORMS, CBN_SELCHANGE);
    }
    ~BenchFormEditor() { editor_->OnCancel(); }
    void Notify(int id, UINT code) {
        SendMessage(editor_->m_hWnd, WM_COMMAND, MAKEWPARAM(id, code),
                    reinterpret_cast<LPARAM>(GetDlgItem(editor_->m_hWnd, id)));
    }
    void PickElement(LRESULT row) {
        SendDlgItemMessage(editor_->m_hWnd, IDC_FORMED_ELEMENTS, LB_SETCURSEL, row, 0);
        Notify(IDC_FORMED_ELEMENTS, LBN_SELCHANGE);
    }
    LRESULT ComboCount() { return SendDlgItemMessage(editor_->m_hWnd, IDC_FORMED_FORMS, CB_GETCOUNT, 0, 0); }

private:
    BenchHeadlessDesk desk_{"form-editor-bench"};
    CFormEditorDlg* editor_ = nullptr;
};

// Built on the first call, which both benchmarks make ahead of their timing loops, so the making
// of the forms is in no figure.
BenchFormEditor& Bench() {
    static BenchFormEditor bench;
    return bench;
}

void BM_FormsComboDropDown(benchmark::State& state) {
    BenchFormEditor& bench = Bench();
    SyscallTally tally;
    for (auto _ : state) {
        tally.Start();
        bench.Notify(IDC_FORMED_FORMS, CBN_DROPDOWN);
        tally.Stop();
    }
    state.counters["names"] = static_cast<double>(bench.ComboCount());
    // Calls per name listed: 50,000 names over 3 rounds divide the tally by 150,000.
    tally.Report(state, "form", double(bench.ComboCount()) * double(state.iterations()));
}
BENCHMARK(BM_FormsComboDropDown)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ElementSelectionChange(benchmark::State& state) {
    BenchFormEditor& bench = Bench();
    LRESULT row = 1;
    for (auto _ : state) {
        bench.PickElement(row);
        // Runs through rows 1 to 900 and starts over (900 % 900 + 1 = 1), inside the 1,000
        // elements; two rounds in a row pick different rows, so the selection really changes.
        row = row % 900 + 1;
    }
}
BENCHMARK(BM_ElementSelectionChange)->Unit(benchmark::kMillisecond);

} // namespace
