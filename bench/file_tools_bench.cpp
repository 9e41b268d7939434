// The record-file tools of the development menu on the headless desktop:
// - BM_FileToText: File to Text of a user file of 100,000 records (a text key of 8 characters and two texts,
//   about 100 bytes a record) through the dialog's Convert, the text file written and renamed over the
//   target. Initialize (the file opened, its records counted) is outside the timing.
// - BM_ReadThroughTheFileLayer: the anchor, measured in the same run: the same records read in key order
//   through the file layer as Convert reads them (get first, then one forward step after another, the fields
//   taken apart into their cells), without the text. The conversion should stay under 2 s and within 3 times
//   the reading.
// - BM_ShowIndexUnit: the unit viewer showing an index unit of a file of unit size 512, whose index pages are
//   four units (2,048 bytes) long: the unit read, its 128 rows of hex and character cells laid out and the
//   dialog painted. It should stay under 50 ms.
// OSTREL_BENCH_RECORDS sets the record count of the user file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_program_files.h"
#include "bench/bench_typed_records.h"
#include "core/base/memory.h"
#include "core/config/runtime_config.h"
#include "core/files/file_layer.h"
#include "core/records/vdf_engine.h"
#include "core/records/vdf_handle.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/vocab.h"
#include "files/definitions/record_file_creation.h"
#include "files/totext/file_to_text_dlg.h"
#include "files/viewer/vdf_unit_view.h"
#include "files/viewer/vdf_viewer_dlg.h"
#include "platform/base/codepage.h"
#include "platform/controls/controls.h"
#include "platform/dialog/message_box.h"
#include "platform/display/display.h"
#include "platform/startup/platform_services.h"
#include "platform/window/window.h"
#include "tools/vocabtext/vocab_text.h"

namespace {

constexpr const char* kItem = "CUSTOMERFILE";
constexpr const char* kShortName = "CUST";
constexpr DWORD kFields = 3;

// A record of the user file: its key, a name and a city, each a text field.
std::vector<BYTE> customer_record(int i) {
    char key[16];
    std::snprintf(key, sizeof key, "K%07d", i);
    const std::string texts[kFields] = {key, std::string(40, char('a' + i % 26)),
                                        std::string(40, char('A' + i % 26))};
    std::vector<BYTE> r;
    for (const std::string& text : texts) {
        r.push_back(0);
        r.push_back(BYTE(text.size() >> 8));
        r.push_back(BYTE(text.size()));
        r.insert(r.end(), text.begin(), text.end());
    }
    return r;
}

// The working folder with the program's vocab holding the file item, its record file filled through the
// engine, the file path and record buffer of the runtime, and the headless desktop. Made once for all runs.
class FileToolsBench {
public:
    FileToolsBench() {
        if (!files_.Ready()) return;
        dir_ = std::filesystem::path(files_.Path("x")).parent_path().string();
        std::filesystem::current_path(dir_);
        setenv("OSTREL_REGISTRY_DIR", dir_.c_str(), 1);
        install_platform_services();
        display_open(DisplayKind::Headless, 1024, 768);
        set_message_box_responder([](const MessageBoxInfo&) { return IDOK; });
        g_runtime_config.internal_file_path = dir_ + "/";
        g_runtime_config.record_size = 8192;
        g_runtime_config.record_buffer = static_cast<BYTE*>(mem_alloc(8192));
        ready_ = MakeVocab() && MakeUserFile() && MakeIndexFile();
    }
    ~FileToolsBench() {
        close_vocab();
        display_close();
        mem_free(g_runtime_config.record_buffer);
        g_runtime_config.record_buffer = nullptr;
    }
    bool Ready() const { return ready_; }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    // An index unit of the file of big index pages: the root of its index.
    DWORD IndexUnit() const { return indexRoot_; }

private:
    bool MakeVocab() {
        if (!open_fresh_vocab(files_, "olvocab.vdf")) return false;
        const std::string text =
            "file=" + std::string(kItem) + "\r\nshortname=" + kShortName +
            "\r\nmock flag=16\r\npagesize=1024\r\nnumber of indexes=1\r\n"
            "significant length of index 1=20\r\nCUS CODE\r\nCUS NAME\r\nCUS CITY\r\n\r\n";
        return !CVocabText().Import(text) &&
               CreateRecordFileForItem(vocab_handle(), dir_ + "/", OemText(kItem));
    }
    // The records go in through the engine, their keys in a scattered order.
    bool MakeUserFile() {
        const std::string path = Path(std::string(kShortName) + ".VDF");
        CVdfEngine engine;
        VdfHandle handle{};
        ScopedCell name;
        value_set_text(name.get(), path);
        if (engine.Execute(&handle, name.get(), VDF_OP_OPEN, 0, nullptr, nullptr, 0) != VDF_OK) return false;
        const int n = bench_record_count();
        bool inserted = true;
        for (int i = 0; i < n && inserted; ++i) {
            std::vector<BYTE> record = customer_record(int((uint64_t(i) * 7919) % uint64_t(n)));
            DWORD length = DWORD(record.size());
            inserted =
                engine.Execute(&handle, nullptr, VDF_OP_INSERT, 0, record.data(), &length, 0) == VDF_OK;
        }
        engine.Execute(&handle, name.get(), VDF_OP_CLOSE, 0, nullptr, nullptr, 0);
        return inserted;
    }
    // A typed file of unit size 512 (its index pages 2,048 bytes) with records enough for an index of two
    // levels; the root page's number.
    bool MakeIndexFile() {
        const std::string description = Path("big.des");
        FILE* out = std::fopen(description.c_str(), "wb");
        if (!out) return false;
        std::fputs("page=512\nkey=1\nposition=0\nlength=8\nsegment=n\n", out);
        std::fclose(out);
        std::vector<BYTE> header(8192, 0);
        if (vdf_read_description(description.c_str(), header.data(), DWORD(header.size())) != VDF_OK)
            return false;
        const std::string path = Path("big.vdf");
        CVdfEngine engine;
        if (engine.Create(path.c_str(), header.data(), 0) != VDF_OK) return false;
        VdfHandle handle{};
        ScopedCell name;
        value_set_text(name.get(), path);
        if (engine.Execute(&handle, name.get(), VDF_OP_OPEN, 0, nullptr, nullptr, 0) != VDF_OK) return false;
        for (int i = 0; i < 2000; ++i) {
            std::vector<BYTE> record = bench_typed_record(i);
            DWORD length = DWORD(record.size());
            engine.Execute(&handle, nullptr, VDF_OP_INSERT, 0, record.data(), &length, 0);
        }
        indexRoot_ =
            vdf_block_header(static_cast<VdfFileBlock*>(handle.engineBlock)).desc(0, VDF_D_ROOT_PAGE);
        engine.Execute(&handle, name.get(), VDF_OP_CLOSE, 0, nullptr, nullptr, 0);
        return indexRoot_ != 0;
    }

    BenchProgramFiles files_;
    std::string dir_;
    DWORD indexRoot_ = 0;
    bool ready_ = false;
};

FileToolsBench& Bench() {
    static FileToolsBench bench;
    return bench;
}

std::string control_text(HWND dialog, int id) {
    char text[512] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

void click(CDialog& dialog, int id) {
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog.m_hWnd, id)));
}

// Makes the tool's dialog over the benchmark's files; false (the run skipped) when they cannot be had.
bool open_dialog(benchmark::State& state, CDialog& dialog, UINT templateId) {
    if (!Bench().Ready()) {
        state.SkipWithError("the files cannot be made");
        return false;
    }
    if (!dialog.Create(templateId)) {
        state.SkipWithError("the dialog cannot be made");
        return false;
    }
    return true;
}

void BM_FileToText(benchmark::State& state) {
    FileToolsBench& bench = Bench();
    CFileToTextDlg dialog;
    if (!open_dialog(state, dialog, IDD_FILE_TO_TEXT)) return;
    SetDlgItemText(dialog.m_hWnd, IDC_TO_TEXT_NAME, kItem);
    const std::string written = "Number of records written: " + std::to_string(bench_record_count());
    for (auto _ : state) {
        state.PauseTiming();
        click(dialog, IDC_TO_TEXT_INITIALIZE);
        state.ResumeTiming();
        click(dialog, IDOK);
        if (control_text(dialog.m_hWnd, IDC_TO_TEXT_WRITTEN) != written) {
            state.SkipWithError(control_text(dialog.m_hWnd, IDC_TO_TEXT_WRITTEN).c_str());
            break;
        }
    }
    const auto bytes = std::filesystem::file_size(bench.Path("customer.txt"));
    dialog.DestroyWindow();
    state.counters["records/s"] =
        benchmark::Counter(double(bench_record_count()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_FileToText)->Unit(benchmark::kMillisecond);

void BM_ReadThroughTheFileLayer(benchmark::State& state) {
    FileToolsBench& bench = Bench();
    if (!bench.Ready()) {
        state.SkipWithError("the files cannot be made");
        return;
    }
    FileHandle h{};
    for (ValueCell* cell : {&h.keyCell, &h.fileNameCell, &h.itemNameCell})
        value_init(cell);
    value_set_text(&h.fileNameCell, std::string(kShortName));
    value_set_text(&h.itemNameCell, std::string(kItem));
    ScopedCell keyNumber, fields[kFields];
    value_set_int(keyNumber.get(), 0);
    h.keyNumberCell = keyNumber.get();
    ValueCell* cells[kFields] = {fields[0].get(), fields[1].get(), fields[2].get()};
    h.fieldCount = kFields;
    h.fieldCells = cells;
    const BYTE variant = FILE_VARIANT_STATUS_ONLY;
    const FileRequest next{VDF_OP_GET_EQUAL, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK,
                           FILE_POSITION_ON_KEY, variant};
    for (auto _ : state) {
        int read = 0;
        int status = file_operation_from_first(
            &h, &h.keyCell, FileRequest{VDF_OP_OPEN, 0, FILE_POSITION_BEFORE_FIRST, variant});
        while (status == FILE_STATUS_OK) {
            status = file_operation_forward(&h, &h.keyCell, next);
            if (status == FILE_STATUS_OK) ++read;
        }
        file_operation(&h, &h.keyCell, FileRequest{VDF_OP_CLOSE, 0, 0, variant});
        if (read != bench_record_count()) {
            state.SkipWithError(("read " + std::to_string(read) + " records").c_str());
            break;
        }
    }
    for (ValueCell* cell : {&h.keyCell, &h.fileNameCell, &h.itemNameCell})
        value_free_buffer(cell);
    state.counters["records/s"] =
        benchmark::Counter(double(bench_record_count()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadThroughTheFileLayer)->Unit(benchmark::kMillisecond);

void BM_ShowIndexUnit(benchmark::State& state) {
    FileToolsBench& bench = Bench();
    CVdfViewerDlg dialog;
    if (!open_dialog(state, dialog, IDD_VDF_VIEWER)) return;
    dialog.ShowWindow(SW_SHOW);
    SetDlgItemText(dialog.m_hWnd, IDC_VIEWER_FILE, bench.Path("big.vdf").c_str());
    SendDlgItemMessage(dialog.m_hWnd, IDC_VIEWER_KIND, CB_SETCURSEL, WPARAM(VIEW_KIND_INDEX), 0);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_VIEWER_KIND, CBN_SELCHANGE),
                       LPARAM(GetDlgItem(dialog.m_hWnd, IDC_VIEWER_KIND)));
    const std::string unit = std::to_string(bench.IndexUnit());
    for (auto _ : state) {
        SetDlgItemText(dialog.m_hWnd, IDC_VIEWER_UNIT, unit.c_str());
        click(dialog, IDOK);
        RedrawWindow(dialog.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        if (dialog.m_nBytesShown != 2048) {
            state.SkipWithError(("shown " + std::to_string(dialog.m_nBytesShown) + " bytes").c_str());
            break;
        }
    }
    click(dialog, IDCANCEL);
    if (dialog.m_hWnd) dialog.DestroyWindow();
}
BENCHMARK(BM_ShowIndexUnit)->Unit(benchmark::kMillisecond);

} // namespace
