// The terminal's escape grammar: text with control bytes and escape sequences, written to a headless
// terminal in pieces (a sequence may be split between writes), then the screen read back as escape
// text and written again. The first two bytes choose the screen's size, the third the piece length.
#include <cstdint>
#include <string>

#include "runtime/terminal/headless_terminal_view.h"
#include "runtime/terminal/terminal.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void check_cursor() {
    int row = -1, column = -1, rows = 0, columns = 0;
    TerminalGetCursor(&row, &column);
    terminal_window_size(&rows, &columns);
    if (row < 0 || column < 0 || row >= rows || column >= columns) fuzz_fail("the cursor left its window");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int rows = 1 + data[0] % 40;
    const int columns = 1 + data[1] % 100;
    const size_t piece = 1 + data[2] % 64;
    data += 3;
    size -= 3;

    HeadlessTerminalView view(rows, columns);
    TerminalCreate(&view, rows, columns, 7, 0);
    TerminalSetHooks(TerminalHooks{[] {}, [](int, const BYTE*) {}});
    for (size_t at = 0; at < size; at += piece) {
        const size_t n = size - at < piece ? size - at : piece;
        TerminalWrite(int(n), data + at);
        check_cursor();
    }
    view.PumpMessages();

    // The current window as escape text, written back through the same window.
    std::string text;
    TerminalCaptureWindowText(&text);
    TerminalWrite(int(text.size()), reinterpret_cast<const BYTE*>(text.data()));
    check_cursor();

    TerminalSetHooks(TerminalHooks{});
    TerminalDestroy();
    return 0;
}
