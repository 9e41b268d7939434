// Routing of output by the selector, the C entry points of the output device and the values it writes.
#include "runtime/device/output_device.h"

#include <cstring>

#include "core/values/value_cell.h"
#include "runtime/terminal/terminal.h"

// The state is built on the first call and shared by reference, so a change made through one
// reference is seen by every other user.
OutputDeviceState& output_device_state() {
    static OutputDeviceState state;
    return state;
}

// The first byte of escBytes is set to ESC here because PassThrough only sets escCount to 1 when
// it meets an ESC and does not store the byte.
COutputDevice::COutputDevice()
    : baudRate(0), dataBits(0), parity(0), stopBits(0), escBytes{27, 0, 0, 0}, escCount(0) {}

void COutputDevice::Write(int length, const BYTE* bytes) {
    // CommWrite converts the length to an unsigned size, so a negative one must not get past this
    // point.
    if (length <= 0 || !bytes) return;
    // The selector can change during the call: PassThrough sets it to OUTPUT_SCREEN at the
    // printer-off sequence and gives the remaining bytes to the terminal itself.
    switch (output_device_state().selector) {
    case OUTPUT_SCREEN:
        TerminalWrite(length, bytes);
        break;
    case OUTPUT_PRINTER:
        PassThrough(length, bytes);
        break;
    case OUTPUT_COMM:
        CommWrite(length, bytes);
        break;
    default:
        break;
    }
}

void COutputDevice::WriteString(const std::string& text) {
    Write(static_cast<int>(text.size()), reinterpret_cast<const BYTE*>(text.data()));
}

void device_write_bytes(int length, const BYTE* bytes) {
    COutputDevice().Write(length, bytes);
}

void device_write_text(const char* text) {
    if (text) device_write_bytes(static_cast<int>(std::strlen(text)), reinterpret_cast<const BYTE*>(text));
}

void device_get_position(int* line, int* column) {
    const OutputDeviceState& s = output_device_state();
    if (line) *line = s.printLine;
    if (column) *column = s.printColumn;
}

void device_get_page_size(int* lines, int* columns) {
    const OutputDeviceState& s = output_device_state();
    if (lines) *lines = s.printPageLines;
    if (columns) *columns = s.printPageColumns;
}

std::string value_text_to_width(ValueCell* value, int width, int decimals) {
    if (width < 0) width = 0;
    if (value_is_number_type(value->type)) {
        // Formatting rewrites the cell it is given, so it works on a copy and the caller's value
        // stays a number. The text is taken out before the copy's buffer is freed.
        ValueCell number;
        value_init(&number);
        value_copy(value, &number);
        value_format_fixed(&number, width, decimals, 1);
        std::string text(number.buffer, number.length);
        value_free_buffer(&number);
        return text;
    }
    std::string text = value->buffer ? std::string(value->buffer, value->length) : std::string();
    // In a width of 3, ABCDE becomes ABC and A gets two blanks; a width of 0 leaves nothing of a
    // text.
    if (value->type != VALUE_BINARY) text.resize(static_cast<size_t>(width), ' ');
    return text;
}

// Counts of 0 and -5 give 2048, 100 stays 100, and 5000000 comes down to 1048576.
int transfer_count(LONG count) {
    if (count <= 0) return DEFAULT_TRANSFER_COUNT;
    return count > COUNTED_TRANSFER_LIMIT ? COUNTED_TRANSFER_LIMIT : static_cast<int>(count);
}

std::string value_written_text(ValueCell* value) {
    ValueCell* text = value_as_text(value, CONVERT_NEW_IF_CHANGED);
    std::string bytes = text->buffer ? std::string(text->buffer, text->length) : std::string();
    // The conversion can hand back the caller's own cell, so only a different cell is deleted,
    // after its bytes are copied.
    if (text != value) value_delete(text);
    return bytes;
}

int device_write_value(ValueCell* value) {
    if (!value || value->type == VALUE_BINARY) return 0;
    COutputDevice().WriteString(value_written_text(value));
    return 0;
}

int device_write_formatted(ValueCell* format, ValueCell* value) {
    if (!format || !value || value->type == VALUE_BINARY) return 0;
    LONG width = 0;
    const LONG decimals = value_split_decimals1(format, &width);
    // A width of 0 is let through for a number, where it means an automatic width, but would cut a
    // text to nothing. Negative widths stop here, before value_text_to_width would turn them into
    // 0.
    if (width < 0 || (width == 0 && value->type == VALUE_TEXT)) return 0;
    COutputDevice().WriteString(value_text_to_width(value, width, decimals));
    return 0;
}
