// Typing into a multi-line edit control: one character at a time into the middle of a 30,000-character text
// (wrapped paragraphs), beside the same typing into a short text as the anchor. Each character is laid out
// and notified as a user's keystroke would be, and then painted or not.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/startup/platform_services.h"

namespace {

std::string sample_text(size_t size) {
    static const char* words[] = {"record ", "field ", "the ",  "number ",
                                  "of ",     "vocab ", "text ", "window "};
    std::string text;
    for (size_t i = 0; text.size() < size; ++i) {
        text += words[(i * 7 + i / 5) % 8];
        if (i % 40 == 39) text += "\r\n";
    }
    text.resize(size);
    return text;
}

void BM_TypeIntoEdit(benchmark::State& state) {
    install_platform_services();
    display_open(DisplayKind::Headless, 1024, 768);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "TypingHost";
    RegisterClass(&wc);
    HWND parent = CreateWindowEx(0, "TypingHost", "Typing", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                 nullptr, nullptr, nullptr);
    HWND edit = CreateWindowEx(WS_EX_CLIENTEDGE, WC_EDIT, "",
                               WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 10, 10,
                               400, 300, parent, nullptr, nullptr, nullptr);
    SendMessage(edit, EM_SETLIMITTEXT, 0, 0);
    std::string text = sample_text(static_cast<size_t>(state.range(0)));
    SetWindowText(edit, text.c_str());
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, text.size() / 2, text.size() / 2);
    UpdateWindow(edit);
    bool paint = state.range(1) != 0;
    int i = 0;
    for (auto _ : state) {
        SendMessage(edit, WM_CHAR, static_cast<WPARAM>(i % 5 == 4 ? ' ' : 'a' + i % 26), 0);
        if (paint) UpdateWindow(edit);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    display_close();
}

} // namespace

// Arguments: the text's length (100 is the anchor) and whether each character is also painted.
BENCHMARK(BM_TypeIntoEdit)
    ->Args({100, 0})
    ->Args({30000, 0})
    ->Args({100, 1})
    ->Args({30000, 1})
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);
