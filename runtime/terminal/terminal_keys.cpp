#include "runtime/terminal/terminal_keys.h"

#include "core/base/message_box.h"
#include "core/values/standard_cells.h"
#include "core/values/value_cell.h"
#include "runtime/terminal/terminal_host.h"
#include "runtime/terminal/terminal_process_state.h"

namespace {

int answer_enter() {
    return KEY_ENTER;
}

int answer_none() {
    return -1;
}

const TerminalKeySource kDefaultSource{&answer_enter, &answer_none};

// The source in place, or the default one.
const TerminalKeySource* key_source() {
    const TerminalKeySource* source = terminal_process_state().keySource;
    return source ? source : &kDefaultSource;
}

// The key code into the result cell and its byte count into `length_cell`.
int give_key(ValueCell* result, int code) {
    value_set_key_code(result, code);
    value_set_int(length_cell, static_cast<LONG>(result->length));
    return 0;
}

} // namespace

void TerminalSetKeySource(const TerminalKeySource* source) {
    terminal_process_state().keySource = source;
}

// A run's first wait or poll may come before the terminal window is there: the host makes it, and the
// window puts its own source in place, so no key is answered that nobody pressed.
int TerminalWaitKey() {
    if (!terminal_process_state().keySource) terminal_host().ShowTerminal();
    const TerminalKeySource* source = key_source();
    const int code = source->wait ? source->wait() : KEY_ENTER;
    terminal_process_state().keysEnded = code < 0;
    return code;
}

bool TerminalKeysEnded() {
    return terminal_process_state().keysEnded;
}

int TerminalPollKey() {
    if (!terminal_process_state().keySource) terminal_host().ShowTerminal();
    const TerminalKeySource* source = key_source();
    return source->poll ? source->poll() : -1;
}

void value_set_key_code(ValueCell* cell, int code) {
    char bytes[4];
    DWORD length = 0;
    if (code != -1) {
        auto rest = static_cast<DWORD>(code);
        do {
            bytes[length++] = static_cast<char>(rest & 0xFF);
            rest >>= 8;
        } while (rest != 0 && length < sizeof bytes);
    }
    value_set_text(cell, bytes, length);
}

void terminal_put_key_code(ValueCell* cell, int code) {
    value_set_key_code(cell, code);
}

int terminal_get_key() {
    return TerminalWaitKey();
}

void terminal_error_beep(int forced) {
    message_box_service().Beep(forced, BEEP_SOUND_ERROR);
}

int terminal_read_key(ValueCell* result) {
    return give_key(result, TerminalPollKey());
}

int verb_terminal_wait_key(ValueCell* result) {
    return give_key(result, TerminalWaitKey());
}
