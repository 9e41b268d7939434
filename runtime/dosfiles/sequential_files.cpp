// The input and output file: opening, closing, reading texts and writing values.
#include "runtime/dosfiles/sequential_files.h"

#include <algorithm>
#include <string>

#include "core/base/message_box.h"
#include "core/config/serial_chars.h"
#include "core/messages/message_file.h"
#include "core/util/utilities.h"
#include "core/values/standard_cells.h"
#include "platform/base/codepage.h"
#include "platform/base/lowfile.h"
#include "runtime/device/device_verbs.h"
#include "runtime/device/output_device.h"

namespace {

// Bytes read from the input file at a time; what a text does not take is given back.
constexpr unsigned kReadChunk = 512;

// With _O_APPEND each write lands at the end of the file, and _O_BINARY keeps line ends from being
// translated.
constexpr int kAppendFlags = _O_RDWR | _O_APPEND | _O_CREAT | _O_BINARY;

// An occupied slot is refused before _open is reached, so its descriptor is not lost and, with
// _O_TRUNC among the flags, the named file is not emptied. A failed _open stores a negative value,
// which leaves the slot closed and free for another try.
int open_file(int* fd, ValueCell* name, int flags) {
    if (*fd >= 0) return sequential_status(SEQUENTIAL_INVALID_HANDLE);
    *fd = _open(name_text_of(name).c_str(), flags, _S_IREAD | _S_IWRITE);
    return sequential_status(*fd >= 0 ? SEQUENTIAL_OK : SEQUENTIAL_NOT_FOUND);
}

// The slot goes back to -1 even when _close fails, so a new file can be opened afterwards and a
// second close gets 9.
int close_file(int* fd) {
    if (*fd < 0) return sequential_status(SEQUENTIAL_INVALID_HANDLE);
    const int closed = _close(*fd);
    *fd = -1;
    return sequential_status(closed == 0 ? SEQUENTIAL_OK : SEQUENTIAL_INVALID_HANDLE);
}

bool ends_text(BYTE b) {
    return b == 0 || (receive_term_char.on && b == receive_term_char.ch);
}

// Reads the next text of at most `count` bytes from the input file.
int read_input(int count, ValueCell* result) {
    // With no file open, `result` and `length_cell` keep their former values; every later exit
    // from the loop sets both.
    const int fd = sequential_files().input;
    if (fd < 0) return sequential_status(SEQUENTIAL_INVALID_HANDLE);
    std::string text;
    int status = SEQUENTIAL_OK;
    bool readAny = false;
    bool ended = false;
    char chunk[kReadChunk];
    while (!ended && static_cast<int>(text.size()) < count) {
        // Asking for no more than the rest of `count` keeps the text within its limit. A text cut
        // at `count` leaves a terminator right behind it unread: with count 3 and "abc", NUL,
        // "def", the first call gives "abc" and the next an empty text with status 0.
        const unsigned want = std::min<unsigned>(kReadChunk, static_cast<unsigned>(count - text.size()));
        const int got = _read(fd, chunk, want);
        if (got < 0) {
            // Text collected before a failing read is still delivered, together with status 9.
            status = SEQUENTIAL_INVALID_HANDLE;
            break;
        }
        if (got == 0) {
            // Only a call whose very first read finds nothing reports the end. A last text without
            // a terminator therefore returns 0, and the call after it -1.
            if (!readAny) status = SEQUENTIAL_END_OF_FILE;
            break;
        }
        readAny = true;
        int used = 0;
        // Stops just behind the terminator. From "AB", NUL, "CDE" six bytes are read and three
        // used, so the file position goes back by 3 and the next call starts at "C".
        while (used < got && !ended) {
            const BYTE b = static_cast<BYTE>(chunk[used++]);
            if (ends_text(b))
                ended = true;
            else
                text.push_back(static_cast<char>(b));
        }
        // The bytes after the end of the text stay for the next read.
        if (used < got) _lseek(fd, used - got, SEEK_CUR);
    }
    // Converted only after splitting, so terminators are compared with the bytes as they stand in
    // the file. A registry value other than 0 keeps those bytes unchanged.
    if (CUtilities().GetRegistryInt("Utilities", "DR no AnsiToOem", 0) == 0) text = ansi_to_oem(text);
    value_set_text(result, text.data(), static_cast<DWORD>(text.size()));
    value_set_int(length_cell, static_cast<LONG>(text.size()));
    return sequential_status(status);
}

// Writes bytes to the output file, with the send terminator when it is on; texts go out as ANSI.
int write_output(std::string bytes, bool text) {
    const int fd = sequential_files().output;
    if (fd < 0) return sequential_status(SEQUENTIAL_INVALID_HANDLE);
    // Added before the conversion, so the terminator of a text passes through `oem_to_ansi` with
    // it, while binary data and its terminator go out as they are.
    if (send_term_char.on) bytes.push_back(static_cast<char>(send_term_char.ch));
    if (text) bytes = oem_to_ansi(bytes);
    // Fewer bytes written than asked counts as failure, though part of them may already be in the
    // file.
    const int written = _write(fd, bytes.data(), static_cast<unsigned>(bytes.size()));
    return sequential_status(written == static_cast<int>(bytes.size()) ? SEQUENTIAL_OK
                                                                       : SEQUENTIAL_INVALID_HANDLE);
}

} // namespace

// One pair of descriptors serves the whole program; it is created, with both closed, on the first
// call.
SequentialFiles& sequential_files() {
    static SequentialFiles files;
    return files;
}

// The 0 returned is the verb's own result and says nothing about success; the outcome is only in
// what ErrorText stores.
int sequential_status(int status) {
    CMessageFile().ErrorText(status, ERROR_CLASS_FILE_SYSTEM);
    return 0;
}

int verb_open_input_file(ValueCell* name) {
    return open_file(&sequential_files().input, name, _O_RDONLY | _O_BINARY);
}

int verb_open_output_file(ValueCell* name) {
    return open_file(&sequential_files().output, name, kAppendFlags);
}

int verb_create_output_file(ValueCell* name) {
    return open_file(&sequential_files().output, name, kAppendFlags | _O_TRUNC);
}

int verb_close_input_file() {
    return close_file(&sequential_files().input);
}

int verb_close_output_file() {
    return close_file(&sequential_files().output);
}

int verb_read_file(ValueCell* result) {
    return read_input(DEFAULT_TRANSFER_COUNT, result);
}

int verb_read_file_counted(ValueCell* count, ValueCell* result) {
    LONG whole = 0;
    value_split_decimals1(count, &whole);
    // Only the whole part of the count is used; its decimals are ignored.
    return read_input(transfer_count(whole), result);
}

int verb_write_file(ValueCell* value) {
    return write_output(value_written_text(value), value->type != VALUE_BINARY);
}

int verb_write_file_formatted(ValueCell* format, ValueCell* value) {
    LONG width = 0;
    // The format's whole part arrives in `width`, and its decimals are the return value.
    const LONG decimals = value_split_decimals1(format, &width);
    return write_output(value_text_to_width(value, width, decimals), value->type != VALUE_BINARY);
}

// Replaces the status an earlier verb left, without touching the open files.
int verb_reset_file_status() {
    return sequential_status(SEQUENTIAL_OK);
}

// Sets no file status, so the one from the previous verb remains.
int verb_get_ipc_status() {
    plain_message_box(
        "The verb GET IPC STATUS is not necessary under OSTREL 5 or OSTREL 4.  Simply remove it.");
    return 0;
}
