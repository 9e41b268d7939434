// Pictures and list views of a running form on the headless desktop.
//
// BM_PictureWindowScrollStep/<side>: one line step down a picture window of 400 x 300 client pixels that
// shows a 24-bit picture of side x (side * 3 / 4) pixels at its natural size, repainted at once (the scroll
// request, its end and the paint). The 400-pixel row is the anchor: a picture no larger than the window.
//
// BM_ListViewFillPage/<rows>: one page of 100 records appended (the fill-more verb) to a list view that
// already holds `rows` rows, from a user file of 100,000 records. The 0 row is the anchor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/memory.h"
#include "core/config/runtime_config.h"
#include "core/files/file_layer.h"
#include "core/records/vdf_description.h"
#include "core/records/vdf_engine.h"
#include "core/util/convert.h"
#include "core/vocab/vocab_item.h"
#include "forms/elements/form_verb_rows.h"
#include "forms/pictures/bitmap_wnd.h"
#include "forms/runtime/form_dialog.h"
#include "forms/runtime/form_run_state.h"
#include "platform/base/byte_order.h"
#include "platform/controls/controls.h"
#include "platform/controls/list_view.h"
#include "platform/display/display.h"
#include "platform/resources/dialog_template.h"
#include "platform/startup/platform_services.h"
#include "runtime/builtins/form_verbs.h"
#include "runtime/host/interp_services.h"
#include "runtime/interp/verb_interpreter.h"
#include "runtime/services/runtime_services.h"
#include "tests/forms/pictures/picture_fixtures.h"
#include "tests/support/keyed_user_file.h"

namespace {

std::string scratch_folder() {
    const std::string dir = std::filesystem::temp_directory_path() / "ostrel-picture-bench";
    std::filesystem::create_directories(dir);
    return dir;
}

// A 24-bit BMP file of width x height whose pixels change along both sides.
void write_gradient_bmp(const std::string& path, int width, int height) {
    const std::string bytes = gradient_bmp(width, height);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void BM_PictureWindowScrollStep(benchmark::State& state) {
    const int width = int(state.range(0)), height = width * 3 / 4;
    const std::string file = scratch_folder() + "/scroll.bmp";
    write_gradient_bmp(file, width, height);
    install_platform_services();
    display_open(DisplayKind::Headless, 1024, 768);
    {
        PictureWindow picture(400, 300, 1, file);
        CBitmapWnd& window = picture.window;
        for (auto _ : state) {
            // Down to the bottom, then from the top again.
            const int at = GetScrollPos(window.m_hWnd, SB_VERT);
            int low = 0, high = 0;
            GetScrollRange(window.m_hWnd, SB_VERT, &low, &high);
            SendMessage(window.m_hWnd, WM_VSCROLL, at >= high ? SB_TOP : SB_LINEDOWN, 0);
            SendMessage(window.m_hWnd, WM_VSCROLL, SB_ENDSCROLL, 0);
            UpdateWindow(window.m_hWnd);
        }
    }
    display_close();
    std::filesystem::remove(file);
}

// The vocab of the fill benchmark: the one user file item.
class OneItemVocab : public VocabContext {
public:
    explicit OneItemVocab(std::vector<BYTE> record) : record_(std::move(record)) {}
    bool ReadItemRecord(DWORD, std::vector<BYTE>* record) override {
        *record = record_;
        return true;
    }
    bool RewriteItemRecord(DWORD, const BYTE*, size_t) override { return false; }
    bool SearchItem(const OemText& name, DWORD* key, DWORD* kindWord) override {
        if (name.Bytes() != "PEOPLE") return false;
        *key = 0x400;
        *kindWord = read_le32(record_.data());
        return true;
    }

private:
    std::vector<BYTE> record_;
};

constexpr int kRecords = 100000;
constexpr DWORD kFields = 3;

// PEOPLE.VDF with the records, made once for every run of the benchmark.
void make_people(const std::string& dir) {
    if (std::filesystem::exists(dir + "/PEOPLE.VDF")) return;
    create_keyed_record_file(dir + "/", "PEOPLE");
    insert_keyed_records("PEOPLE", kFields, kRecords, [](int i, std::vector<ValueCell*>& f) {
        char code[16];
        std::snprintf(code, sizeof code, "P%06d", i);
        value_set_text(f[0], std::string(code));
        value_set_text(f[1], "name " + std::to_string(i));
        value_set_text(f[2], "town " + std::to_string(i % 97));
    });
}

// A running form of one list view of three columns, made modeless on the headless desktop.
std::vector<BYTE> list_view_template() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    t.cx = 300;
    t.cy = 200;
    t.point_size = 8;
    t.face = ansi_to_template_text("MS Sans Serif");
    DialogItemTemplate view = dialog_item_template(DLG_ATOM_STATIC, 4096, "", 5, 5, 290, 190, LVS_REPORT);
    view.window_class = TemplateName::of_text(u"SysListView32");
    t.items.push_back(view);
    std::vector<BYTE> bytes;
    dialog_template_write(t, &bytes);
    return bytes;
}

void BM_ListViewFillPage(benchmark::State& state) {
    const std::string dir = scratch_folder();
    RuntimeConfiguration saved = g_runtime_config;
    g_runtime_config.internal_file_path = dir + "/";
    g_runtime_config.internal_file_manager = FILE_MANAGER_VDF;
    g_runtime_config.record_size = 8192;
    g_runtime_config.record_buffer = static_cast<BYTE*>(mem_alloc(8192));
    make_people(dir);
    install_platform_services();
    display_open(DisplayKind::Headless, 1024, 768);
    OneItemVocab vocab(keyed_user_file_item("PEOPLE", kFields));
    interpreter_state().runContext = &vocab;
    runtime_services().formVerbs = &form_element_verbs();
    {
        CFormDialog dialog;
        const std::vector<BYTE> tmpl = list_view_template();
        dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(tmpl.data()), nullptr);
        form_run_state().currentForm = &dialog;
        HWND view = ::GetDlgItem(dialog.GetSafeHwnd(), 4096);
        for (int c = 0; c < 3; ++c) {
            std::string title = "Col " + std::to_string(c + 1);
            LVCOLUMN column{};
            column.mask = LVCF_WIDTH | LVCF_TEXT;
            column.cx = 80;
            column.pszText = title.data();
            ::SendMessage(view, LVM_INSERTCOLUMN, WPARAM(c), reinterpret_cast<LPARAM>(&column));
        }
        ElementRecord element{0, 23, 0, 0, nullptr, nullptr, nullptr};
        ValueCell* cells[6];
        for (ValueCell*& c : cells)
            c = value_new();
        value_set_text(cells[0], std::string("PEOPLE"));
        value_set_int(cells[1], 0);
        value_set_int(cells[2], 0);
        value_set_text(cells[3], std::string(""));
        value_set_text(cells[4], std::string(""));
        void* fill[] = {&element, cells[0], cells[1], cells[2], cells[3], cells[4]};
        void* more[] = {&element, cells[5]};
        BuiltinVerbTable[350].handler->call(fill);
        while (int(::SendMessage(view, LVM_GETITEMCOUNT, 0, 0)) < state.range(0) + 100)
            BuiltinVerbTable[351].handler->call(more);
        for (auto _ : state)
            BuiltinVerbTable[351].handler->call(more);
        state.counters["rows"] = double(::SendMessage(view, LVM_GETITEMCOUNT, 0, 0));
        for (ValueCell* c : cells)
            value_delete(c);
        dialog.DestroyWindow();
        form_run_state().currentForm = nullptr;
    }
    interpreter_state().runContext = nullptr;
    display_close();
    mem_free(g_runtime_config.record_buffer);
    g_runtime_config = saved;
}

} // namespace

BENCHMARK(BM_PictureWindowScrollStep)->Arg(400)->Arg(4000)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListViewFillPage)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(99000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
