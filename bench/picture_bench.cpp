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
#include "runtime/builtins/form_verbs.h"
#include "runtime/interp/interp_services.h"
#include "runtime/interp/runtime_services.h"
#include "runtime/interp/verb_interpreter.h"

namespace {

std::string scratch_folder() {
    const std::string dir = std::filesystem::temp_directory_path() / "ostrel-picture-bench";
    std::filesystem::create_directories(dir);
    return dir;
}

// A 24-bit BMP file of width x height whose pixels change along both sides.
void write_gradient_bmp(const std::string& path, int width, int height) {
    const int stride = (width * 3 + 3) & ~3;
    std::vector<BYTE> bytes(54 + size_t(stride) * size_t(height), 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    write_le32(bytes.data() + 2, DWORD(bytes.size()));
    write_le32(bytes.data() + 10, 54);
    write_le32(bytes.data() + 14, 40);
    write_le32(bytes.data() + 18, DWORD(width));
    write_le32(bytes.data() + 22, DWORD(height));
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = bytes.data() + 54 + size_t(y) * size_t(stride) + size_t(x) * 3;
            p[0] = BYTE(x + y);
            p[1] = BYTE(y);
            p[2] = BYTE(x);
        }
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void BM_PictureWindowScrollStep(benchmark::State& state) {
    const int width = int(state.range(0)), height = width * 3 / 4;
    const std::string file = scratch_folder() + "/scroll.bmp";
    write_gradient_bmp(file, width, height);
    display_open(DisplayKind::Headless, 1024, 768);
    HWND parent = CreateWindowEx(0, AfxRegisterWndClass(0), "Pictures", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                 nullptr, nullptr, nullptr, nullptr);
    {
        CBitmapWnd window;
        window.m_scroll = 1;
        const DWORD style = 0x50B00000;
        RECT r{0, 0, 400, 300};
        AdjustWindowRectEx(&r, style, FALSE, 0);
        r.right += GetSystemMetrics(SM_CXVSCROLL);
        r.bottom += GetSystemMetrics(SM_CYHSCROLL);
        OffsetRect(&r, -r.left, -r.top);
        window.Create(AfxRegisterWndClass(0), "", style, r, CWnd::FromHandle(parent), 4100);
        window.SetFileName(file);
        UpdateWindow(window.m_hWnd);
        for (auto _ : state) {
            // Down to the bottom, then from the top again.
            const int at = GetScrollPos(window.m_hWnd, SB_VERT);
            int low = 0, high = 0;
            GetScrollRange(window.m_hWnd, SB_VERT, &low, &high);
            SendMessage(window.m_hWnd, WM_VSCROLL, at >= high ? SB_TOP : SB_LINEDOWN, 0);
            SendMessage(window.m_hWnd, WM_VSCROLL, SB_ENDSCROLL, 0);
            UpdateWindow(window.m_hWnd);
        }
        window.DestroyWindow();
    }
    DestroyWindow(parent);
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

std::vector<BYTE> people_item() {
    VocabItem* item = NewVocabItem(ITEM_USER_FILE);
    item_set_name(item->name, "PEOPLE", 6);
    std::memcpy(item->file.shortName, "PEOPLE", 6);
    item->file.handle.fieldCount = kFields;
    mem_free(item->file.operands);
    item->file.operands = static_cast<VerbInstruction*>(mem_alloc(sizeof(VerbInstruction) * (kFields + 2)));
    for (DWORD i = 0; i <= kFields; ++i)
        item->file.operands[i] = {KindNoun, 0};
    item->file.operandCount = kFields + 1;
    DWORD length = 0;
    BYTE* packed = PackVocabItem(item, &length); // frees the item
    std::vector<BYTE> record(packed, packed + length);
    mem_free(packed);
    return record;
}

// PEOPLE.VDF with the records, made once for every run of the benchmark.
void make_people(const std::string& dir) {
    const std::string path = dir + "/PEOPLE.VDF";
    if (std::filesystem::exists(path)) return;
    const std::string des = dir + "/people.des";
    FILE* f = std::fopen(des.c_str(), "wb");
    std::fputs("page=4096\nkey=1\nposition=0\nlength=20\nsegment=n\n", f);
    std::fclose(f);
    std::vector<BYTE> description(8192, 0);
    vdf_read_description(des.c_str(), description.data(), 8192);
    CVdfEngine().Create(path.c_str(), description.data(), 0);
    FileHandle h{};
    value_init(&h.keyCell);
    value_init(&h.fileNameCell);
    value_init(&h.itemNameCell);
    value_set_text(&h.fileNameCell, std::string("PEOPLE"));
    ValueCell* keyNumber = value_new();
    value_set_int(keyNumber, 0);
    ValueCell* fields[kFields + 1] = {value_new(), value_new(), value_new(), nullptr};
    h.keyNumberCell = keyNumber;
    h.fieldCount = kFields;
    h.fieldCells = fields;
    for (int i = 0; i < kRecords; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "P%06d", i);
        value_set_text(fields[0], std::string(code));
        value_set_text(fields[1], "name " + std::to_string(i));
        value_set_text(fields[2], "town " + std::to_string(i % 97));
        file_operation(&h, fields[0], FileRequest{VDF_OP_INSERT, FILE_SWITCH_KEY | FILE_SWITCH_RECORD, 3, 0});
    }
    file_operation(&h, nullptr, FileRequest{VDF_OP_CLOSE, 0, 0, 0});
    for (ValueCell* c : fields)
        if (c) value_delete(c);
    value_delete(keyNumber);
    value_free_buffer(&h.keyCell);
    value_free_buffer(&h.fileNameCell);
    value_free_buffer(&h.itemNameCell);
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
    display_open(DisplayKind::Headless, 1024, 768);
    OneItemVocab vocab(people_item());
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
