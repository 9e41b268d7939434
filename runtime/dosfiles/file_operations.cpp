// Whole files and file-system operations: copy, rename, delete, existence, folders.
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "core/util/convert.h"
#include "core/values/standard_cells.h"
#include "platform/base/codepage.h"
#include "platform/base/lowfile.h"
#include "platform/base/paths.h"
#include "runtime/device/device_verbs.h"
#include "runtime/device/output_device.h"
#include "runtime/dosfiles/sequential_files.h"

namespace {

// A copy's buffer starts at the larger size and is halved towards the smaller one, so small files
// do not allocate the full 16384 bytes.
constexpr LONG kLargestCopyBuffer = 16384;
constexpr LONG kSmallestCopyBuffer = 512;

// A text of two names: before and after its first blank. False when there is no blank.
bool split_names(ValueCell* names, std::string* first, std::string* second) {
    // Only the first blank separates, so "a.txt b c.txt" gives "a.txt" and "b c.txt": the second
    // name may contain blanks, the first cannot. Without a blank both outputs stay as they were.
    const std::string text = name_text_of(names);
    const size_t blank = text.find(' ');
    if (blank == std::string::npos) return false;
    *first = text.substr(0, blank);
    *second = text.substr(blank + 1);
    return true;
}

// True when both paths name one existing file (also through another spelling or a second link).
bool same_file(const std::string& a, const std::string& b) {
    // Both paths must pass stat, so a target that does not exist yet counts as a different file
    // and the copy goes ahead. Comparing device and inode instead of the names is what catches
    // links.
    struct stat sa, sb;
    const std::string pa = map_path(a), pb = map_path(b);
    return !pa.empty() && !pb.empty() && stat(pa.c_str(), &sa) == 0 && stat(pb.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Copies the contents from one open file to another: 0 or 9.
int copy_contents(int from, int to) {
    const LONG size = _filelength(from);
    LONG buffer = kLargestCopyBuffer;
    // Halves until the buffer is no larger than the file or has reached 512. For 3000 bytes it
    // goes 16384, 8192, 4096, 2048 and stops, giving reads of 2048 and 952 bytes; a file of 100
    // bytes gets 512.
    while (buffer > size && buffer > kSmallestCopyBuffer)
        buffer /= 2;
    if (_lseek(from, 0, SEEK_SET) < 0 || _lseek(to, 0, SEEK_SET) < 0) return SEQUENTIAL_INVALID_HANDLE;
    std::string block(static_cast<size_t>(buffer), '\0');
    // The size only chose the buffer. The loop runs until a read returns 0, so a file whose length
    // changes meanwhile is copied to its actual end. A short write counts as a failure.
    for (;;) {
        const int got = _read(from, block.data(), static_cast<unsigned>(buffer));
        if (got < 0) return SEQUENTIAL_INVALID_HANDLE;
        if (got == 0) return SEQUENTIAL_OK;
        if (_write(to, block.data(), static_cast<unsigned>(got)) != got) return SEQUENTIAL_INVALID_HANDLE;
    }
}

void set_binary(ValueCell* cell, const std::string& bytes) {
    value_set_text(cell, bytes.data(), static_cast<DWORD>(bytes.size()));
    // Set after the text is stored, so the cell ends up binary whatever type storing gave it.
    // `verb_write_file` tests this type to leave the bytes unconverted.
    cell->type = VALUE_BINARY;
}

// The whole of an open file, or false when it cannot be sized or read whole.
bool read_whole(int fd, std::string* bytes) {
    const LONG size = _filelength(fd);
    if (size < 0) return false;
    bytes->resize(static_cast<size_t>(size));
    LONG at = 0;
    // One read may return less than was asked, so reading goes on at offset `at`. A read of 0
    // before `size` is reached means the file got shorter and fails the whole; `bytes` then holds
    // a partial result that the caller must drop.
    while (at < size) {
        const int got = _read(fd, bytes->data() + at, static_cast<unsigned>(size - at));
        if (got <= 0) return false;
        at += got;
    }
    return true;
}

} // namespace

int verb_copy_file(ValueCell* names) {
    std::string source, target;
    // A copy onto the source itself is refused before the target is opened, which would empty it.
    if (!split_names(names, &source, &target) || same_file(source, target))
        return sequential_status(SEQUENTIAL_NOT_FOUND);
    // The source is opened first, so a missing source neither creates nor empties the target.
    const int from = _open(source.c_str(), _O_RDONLY | _O_BINARY);
    if (from < 0) return sequential_status(SEQUENTIAL_NOT_FOUND);
    const int to = _open(target.c_str(), _O_RDWR | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (to < 0) {
        _close(from);
        return sequential_status(SEQUENTIAL_NOT_FOUND);
    }
    int status = copy_contents(from, to);
    // Both files are closed whatever the copy returned, and a failing close turns even a
    // successful copy into 9, since written data may be lost at that point. A failed copy leaves
    // the target partly written.
    if (_close(from) != 0) status = SEQUENTIAL_INVALID_HANDLE;
    if (_close(to) != 0) status = SEQUENTIAL_INVALID_HANDLE;
    return sequential_status(status);
}

int verb_rename_file(ValueCell* names) {
    std::string from, to;
    // Without a blank in the text MoveFileA is not called at all. Each cause of failure, including
    // a target that already exists, is reported as 2.
    const bool done = split_names(names, &from, &to) && MoveFileA(from.c_str(), to.c_str());
    return sequential_status(done ? SEQUENTIAL_OK : SEQUENTIAL_NOT_FOUND);
}

int verb_delete_file(ValueCell* name) {
    return sequential_status(DeleteFileA(name_text_of(name).c_str()) ? SEQUENTIAL_OK : SEQUENTIAL_NOT_FOUND);
}

int verb_file_exists(ValueCell* name) {
    return sequential_status(file_exists(name_text_of(name).c_str()) ? SEQUENTIAL_OK : SEQUENTIAL_NOT_FOUND);
}

int verb_make_directory(ValueCell* name, ValueCell* mode) {
    const std::string folder = oem_to_ansi(name_text_of(name));
    // Only mode 1 removes, and RemoveDirectoryA takes away empty folders only; every other value
    // creates.
    const BOOL done = CConvert().ValueToInt(mode) == 1 ? RemoveDirectoryA(folder.c_str())
                                                       : CreateDirectoryA(folder.c_str(), nullptr);
    // The error code is fetched before `sequential_status` runs, so the system calls made while
    // reporting cannot overwrite it.
    return sequential_status(done ? SEQUENTIAL_OK : static_cast<int>(GetLastError()));
}

int verb_read_entire_file(ValueCell* name, ValueCell* result) {
    std::string bytes;
    const int fd = _open(name_text_of(name).c_str(), _O_RDONLY | _O_BINARY);
    const bool whole = fd >= 0 && read_whole(fd, &bytes);
    // Bytes of a partial read are dropped here, so the result is either the complete file or
    // empty. The result and `length_cell` are set on every path, also when the file could not be
    // opened.
    if (!whole) bytes.clear();
    set_binary(result, bytes);
    value_set_int(length_cell, static_cast<LONG>(bytes.size()));
    if (fd < 0) return sequential_status(SEQUENTIAL_NOT_FOUND);
    // Closed before `whole` is tested, so that a failed read does not leave the descriptor open.
    const int closed = _close(fd);
    if (!whole) return sequential_status(SEQUENTIAL_NOT_FOUND);
    return sequential_status(closed == 0 ? SEQUENTIAL_OK : SEQUENTIAL_INVALID_HANDLE);
}

int verb_write_entire_file(ValueCell* name, ValueCell* value) {
    // A cell without a buffer counts as no bytes: the file is still created or emptied, and
    // writing 0 bytes succeeds. As opening already truncates, a failed write does not bring the
    // old contents back.
    const std::string bytes = value->buffer ? std::string(value->buffer, value->length) : std::string();
    const int fd =
        _open(name_text_of(name).c_str(), _O_RDWR | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return sequential_status(SEQUENTIAL_NOT_FOUND);
    const bool whole =
        _write(fd, bytes.data(), static_cast<unsigned>(bytes.size())) == static_cast<int>(bytes.size());
    const int closed = _close(fd);
    if (!whole) return sequential_status(SEQUENTIAL_NOT_FOUND);
    return sequential_status(closed == 0 ? SEQUENTIAL_OK : SEQUENTIAL_INVALID_HANDLE);
}
