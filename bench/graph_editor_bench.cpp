// The graphical form editor on a form of 500 elements: opening it (the form read and unpacked, its editor
// template built, the window and its 500 controls made and painted) and closing it unchanged; and one drag
// step on the selected element (press, one move, release: the tracker's feedback, the rectangle stored
// snapped to the grid, the element's window moved and the area painted again).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "bench/bench_headless_desk.h"
#include "core/base/memory.h"
#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/vocab/vocab.h"
#include "forms/creator/element_defaults.h"
#include "forms/creator/item_creator.h"
#include "platform/dialog/message_box.h"
#include "platform/display/display.h"
#include "platform/testing/driver.h"
#include "tools/graphed/graph_editor_dlg.h"

namespace {

constexpr DWORD kElements = 500;
// The kinds the form mixes: pushbutton, radio button, check box, text field, edit field, list box, combo
// box, frame box.
constexpr DWORD kKinds[] = {0, 1, 2, 3, 4, 6, 7, 8};

class BenchGraphEditor {
public:
    BenchGraphEditor() { position_ = MakeLargeForm(); }

    CGraphEditorDlg* Open() {
        DWORD length = 0;
        BYTE* record = ReadPackedItem(vocab_handle(), position_, &length);
        auto* editor = new CGraphEditorDlg();
        if (!editor->Open(UnpackVocabItem(record, length), position_)) {
            delete editor;
            return nullptr;
        }
        editor->UpdateWindow();
        return editor;
    }

private:
    // A form of kElements elements, 25 to a row.
    static DWORD MakeLargeForm() {
        const DWORD at = CItemCreator().CreateUserForm(vocab_handle(), "LARGE");
        DWORD length = 0;
        BYTE* stored = ReadPackedItem(vocab_handle(), at, &length);
        VocabItem* item = UnpackVocabItem(stored, length);
        FormDefinition& form = item->form;
        CVocab::SetFormIntProperty(&form, 2, 640);
        CVocab::SetFormIntProperty(&form, 3, 420);
        form.elements = static_cast<ElementRecord*>(mem_resize(
            form.elements, sizeof(ElementRecord) * kElements, sizeof(ElementRecord) * form.elementCount));
        for (DWORD i = 0; i < kElements; ++i) {
            ElementRecord& element = form.elements[i];
            element = ElementRecord{};
            const DWORD kind = kKinds[i % std::size(kKinds)];
            InitElementDefaults(&element, kind, "E" + std::to_string(i), 12 + (i % 25) * 24,
                                12 + (i / 25) * 20, 20, 12);
            element.number = i;
            element.kind = kind;
            element.events = static_cast<FormEventEntry*>(mem_alloc(1));
        }
        form.elementCount = kElements;
        BYTE* record = PackVocabItem(item, &length);
        UpdateItemRecord(vocab_handle(), at, record, length);
        mem_free(record);
        return at;
    }

    BenchHeadlessDesk desk_{"graph-editor-bench"};
    DWORD position_ = 0;
};

BenchGraphEditor& Bench() {
    static BenchGraphEditor bench;
    return bench;
}

void BM_OpenGraphEditor(benchmark::State& state) {
    BenchGraphEditor& bench = Bench();
    for (auto _ : state) {
        CGraphEditorDlg* editor = bench.Open();
        if (!editor) {
            state.SkipWithError("the editor did not open");
            return;
        }
        editor->OnCancel();
    }
    state.counters["elements"] = kElements;
}
BENCHMARK(BM_OpenGraphEditor)->Unit(benchmark::kMillisecond);

void BM_TrackerDragStep(benchmark::State& state) {
    BenchGraphEditor& bench = Bench();
    CGraphEditorDlg* editor = bench.Open();
    if (!editor) {
        state.SkipWithError("the editor did not open");
        return;
    }
    HWND element = ::GetDlgItem(editor->m_hWnd, ELEMENT_CONTROL_BASE);
    int step = 0;
    for (auto _ : state) {
        RECT r{};
        ::GetWindowRect(element, &r);
        ::MapWindowPoints(nullptr, editor->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        state.PauseTiming();
        // Selected first: after a completed drag nothing stays selected.
        ui_click(editor->m_hWnd, centre.x, centre.y);
        state.ResumeTiming();
        // One grid step right, then back on the next round.
        const int dx = (step++ % 2 == 0) ? 12 : -12;
        ui_drag(editor->m_hWnd, centre, {centre.x + dx, centre.y});
    }
    editor->OnCancel();
}
BENCHMARK(BM_TrackerDragStep)->Unit(benchmark::kMillisecond);

} // namespace
