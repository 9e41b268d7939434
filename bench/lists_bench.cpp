// The list dialogs, headless, made from the program's templates: List References of a 100,000-record file
// up to the list limit of 50,000 (its warning answered at once), List Standards in each language (English
// where the language has no word of its own), and List Elements of a form of 1,000 elements in one order
// and then another.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_headless_desk.h"
#include "bench/bench_large_form.h"
#include "bench/helpers/syscall_count.h"
#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/standards/standard_lookup.h"
#include "core/vocab/vocab.h"
#include "platform/controls/controls.h"
#include "platform/dialog/message_box.h"
#include "platform/display/display.h"
#include "runtime/services/runtime_services.h"
#include "tests/support/keyed_user_file.h"
#include "tools/host/tool_host.h"
#include "tools/host/tool_services.h"
#include "tools/lists/list_elements_dlg.h"
#include "tools/lists/list_references_dlg.h"
#include "tools/lists/list_standards_dlg.h"

namespace {

constexpr int kRecords = 100000;
constexpr DWORD kElements = 1000;
// Both the inserted records and the user file item take this count, so the item describes the
// records as they are stored. Field 0 holds the key and field 1 a fixed text.
constexpr DWORD kFields = 2;

// The form name must stay the one given to insert_large_form, or List Elements would ask for a
// form that was not made.
class BenchHost : public ToolHost {
public:
    std::string SettingsPath() const override { return settingsPath; }
    std::string CurrentForm() const override { return "LARGE"; }
    std::string settingsPath;
};

class BenchLists {
public:
    BenchLists() {
        host_.settingsPath = desk_.Folder() + "/ostrel.des";
        tool_services().toolHost = &host_;
        insert_large_form(vocab_handle(), "LARGE", kElements);
        MakeRecordFile();
    }
    // The tool services hold a plain pointer to host_, so it is cleared before that member goes.
    ~BenchLists() {
        files_.reset();
        tool_services().toolHost = nullptr;
    }
    // Sends what a control sends its parent: the id in the low word, the notification code in the
    // high word, the control's window as LPARAM. SendMessage returns only after the dialog has
    // handled it, so a timed call covers the whole work.
    static void Command(CWnd& dialog, int id, UINT code = BN_CLICKED) {
        SendMessage(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(id, code),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog.m_hWnd, id)));
    }

private:
    // KEYS.VDF of kRecords records keyed K000000, K000001, ..., and its user file item.
    void MakeRecordFile() {
        files_ = std::make_unique<ScopedInternalRecordFiles>(desk_.Folder() + "/");
        create_keyed_record_file(desk_.Folder() + "/", "KEYS");
        insert_keyed_records("KEYS", kFields, kRecords, [](int i, std::vector<ValueCell*>& f) {
            char key[16];
            // Zero padding makes text order equal number order: 42 becomes K000042. The largest,
            // K099999, takes eight bytes with its terminator.
            std::snprintf(key, sizeof key, "K%06d", i);
            value_set_text(f[0], std::string(key));
            value_set_text(f[1], std::string("record"));
        });
        const std::vector<BYTE> item = keyed_user_file_item("KEYS", kFields);
        InsertItemRecord(vocab_handle(), item.data(), DWORD(item.size()));
    }

    // Declared first, so the desk exists before the other members and is destroyed after them.
    BenchHeadlessDesk desk_{"lists-bench"};
    BenchHost host_;
    std::unique_ptr<ScopedInternalRecordFiles> files_;
};

// Built at the first call and shared by the benchmarks; each calls it before its loop, which keeps
// the filling out of the measured time.
BenchLists& Bench() {
    static BenchLists bench;
    return bench;
}

void BM_ListReferencesToTheLimit(benchmark::State& state) {
    Bench();
    CListReferencesDlg dialog;
    dialog.Create(IDD_LIST_REFERENCES);
    SetDlgItemText(dialog.m_hWnd, IDC_REFERENCES_FILE, "KEYS");
    // Setting the text moves no focus, so the notification of leaving the combo box is sent by
    // hand before OK.
    BenchLists::Command(dialog, IDC_REFERENCES_FILE, CBN_KILLFOCUS);
    SyscallTally tally;
    for (auto _ : state) {
        tally.Start();
        BenchLists::Command(dialog, IDOK);
        tally.Stop();
    }
    state.counters["references"] = static_cast<double>(dialog.m_grid.Grid()->GetNumberRows());
    // The total over all iterations: 50,000 rows and 3 iterations give 150,000 references.
    tally.Report(state, "reference",
                 double(dialog.m_grid.Grid()->GetNumberRows()) * double(state.iterations()));
    dialog.DestroyWindow();
}
BENCHMARK(BM_ListReferencesToTheLimit)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListStandards(benchmark::State& state) {
    Bench();
    g_app_settings.language = int(state.range(0));
    CListStandardsDlg dialog;
    dialog.Create(IDD_LIST_STANDARDS);
    for (auto _ : state)
        BenchLists::Command(dialog, IDOK);
    state.counters["words"] = static_cast<double>(dialog.m_count);
    dialog.DestroyWindow();
    // The language is global to the process, so it goes back to 0 for the benchmarks that follow.
    g_app_settings.language = 0;
}
BENCHMARK(BM_ListStandards)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

void BM_ListElementsOfALargeForm(benchmark::State& state) {
    Bench();
    CListElementsDlg dialog;
    dialog.Create(IDD_LIST_ELEMENTS);
    bool alphabetical = false;
    for (auto _ : state) {
        // The first pass asks for creation order, the second for alphabetical, and so on, so no
        // pass repeats the order before it and the reported time averages both.
        BenchLists::Command(dialog, alphabetical ? IDC_ELEMENTS_ALPHABETICAL : IDC_ELEMENTS_CREATION);
        alphabetical = !alphabetical;
    }
    state.counters["elements"] = static_cast<double>(dialog.m_elementCount);
    dialog.DestroyWindow();
}
BENCHMARK(BM_ListElementsOfALargeForm)->Unit(benchmark::kMillisecond);

} // namespace
