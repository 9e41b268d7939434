/*
 * Turns verb operands into calls on a COutputDevice built for that one call; open handles and the
 * selector live in output_device_state() and so last from verb to verb. The send verbs leave the
 * selector on OUTPUT_COMM, which also routes later writes there until something changes it.
 */
#include "runtime/device/device_verbs.h"

#include <algorithm>

#include "core/base/message_box.h"
#include "core/config/serial_chars.h"
#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "runtime/device/output_device.h"

namespace {

// The longest wait for a byte that a counted receive can ask for: the two decimal digits.
constexpr LONG kLongestByteWaitSeconds = 99;

// Goes out through the selector, so callers must have set OUTPUT_COMM first.
void send_terminator() {
    if (send_term_char.on) COutputDevice().Write(1, &send_term_char.ch);
}

} // namespace

std::string name_text_of(ValueCell* cell) {
    std::string text = CConvert().ValueToText(cell);
    // Without a NUL, find gives npos and the whole text is kept.
    return text.substr(0, text.find('\0'));
}

int verb_open_device(ValueCell* deviceText, ValueCell* quiet) {
    const int q = CConvert().ValueToInt(quiet) == 1 ? 1 : 0;
    COutputDevice().Open(name_text_of(deviceText), q);
    return 0;
}

int verb_open_print_file(ValueCell* name) {
    COutputDevice().OpenOutputFile(name_text_of(name));
    return 0;
}

int verb_send_value(ValueCell* value) {
    // Checked before writing so that one box appears; CommWrite would show one for every byte.
    if (!comm_device_is_open()) {
        CMessageFile().ShowSystemError(MESSAGE_NO_COMM_DEVICE);
        return 0;
    }
    output_device_state().selector = OUTPUT_COMM;
    device_write_value(value);
    send_terminator();
    return 0;
}

int verb_send_formatted(ValueCell* format, ValueCell* value) {
    output_device_state().selector = OUTPUT_COMM;
    device_write_formatted(format, value);
    send_terminator();
    return 0;
}

int verb_receive(ValueCell* result) {
    COutputDevice().ReceiveBytes(DEFAULT_TRANSFER_COUNT, 0, result);
    return 0;
}

int verb_receive_counted(ValueCell* format, ValueCell* result) {
    LONG count = 0;
    // A format of 80.05 asks for up to 80 bytes with 5 seconds for each; 80.00 gives 0 seconds,
    // which ReceiveBytes takes as its longest wait.
    const LONG seconds = value_split_decimals2(format, &count);
    COutputDevice().ReceiveBytes(transfer_count(count),
                                 static_cast<int>(std::clamp<LONG>(seconds, 0, kLongestByteWaitSeconds)),
                                 result);
    return 0;
}

int verb_send_file(ValueCell*, ValueCell*) {
    plain_message_box("The verb SEND FILE is not supported under OSTREL 5");
    return 0;
}

int verb_receive_file(ValueCell*, ValueCell*) {
    plain_message_box("The verb RECEIVE FILE is not supported under OSTREL 5");
    return 0;
}
