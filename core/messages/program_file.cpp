/*
 * Opens, creates and closes record files through the engine, and builds the keys for texts by
 * language. Both open functions run the same sequence in `steps`, which stops at the first failure
 * and leaves the cleanup to them. The handle carries the open file and its lock from one step to
 * the next, as each helper makes an engine object of its own. Creation goes through a scratch
 * description file that the engine turns into a header.
 */
#include "core/messages/program_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/records/vdf_engine.h"
#include "core/records/vdf_handle.h"
#include "core/values/bcd.h"
#include "core/values/scoped_cell.h"
#include "platform/base/lowfile.h"
#include "platform/base/paths.h"

namespace {

void set_path(ValueCell* cell, const std::string& path) {
    value_set_text(cell, path.data(), DWORD(path.size()));
}

int op(VdfHandle* handle, DWORD code) {
    CVdfEngine engine;
    return engine.Execute(handle, nullptr, code, 0, nullptr, nullptr, 0);
}

// Needs a handle whose file is open, since the operation works on its engine block. `value` is
// filled by the get codes and read by the set codes.
int page_op(VdfHandle* handle, int code, DWORD* value) {
    CVdfEngine engine;
    return engine.PageOperation(static_cast<VdfFileBlock*>(handle->engineBlock), code, 0, 0, nullptr, nullptr,
                                value, 0);
}

int open_path(VdfHandle* handle, const std::string& path, DWORD code) {
    CVdfEngine engine;
    ScopedCell pathCell;
    set_path(pathCell.get(), path);
    return engine.Execute(handle, pathCell.get(), code, 0, nullptr, nullptr, 0);
}

// A false result can leave the file open and its header locked, so the caller must close the
// handle.
bool steps(VdfHandle* handle, const std::string& path, DWORD lowest, DWORD highest, bool keepHeaderLock,
           bool readOnly) {
    const DWORD mode = readOnly ? VDF_READ_ONLY : 0;
    if (open_path(handle, path, VDF_OP_OPEN_UNCHECKED | mode) != VDF_OK) return false;
    // The lock spans reading and writing the flags, so the raised type is based on the flags just
    // read.
    if (op(handle, VDF_OP_LOCK_HEADER) != VDF_OK) return false;
    DWORD flags = 0;
    if (page_op(handle, VDF_PAGE_GET_LOWER_FLAGS, &flags) != VDF_OK) return false;
    const DWORD type = flags & VDF_FLAG_TYPE_MASK;
    // Refused before the flags are changed, so a file of an unsupported type isn't written to
    // here.
    if (type > VDF_TYPE_WRITTEN) return false;
    // A file only read keeps a low type as it stands; it counts as raised, so the type is not looked at
    // again when it is 0.
    bool checkType = true;
    if (type < 2 && readOnly) {
        checkType = type != 0;
    } else if (type < 2) {
        // Adding the difference brings type 0 or 1 to 2 and leaves the other flags as they were
        // read.
        flags += 2 - type;
        if (page_op(handle, VDF_PAGE_SET_LOWER_FLAGS, &flags) != VDF_OK) return false;
    }
    if (op(handle, VDF_OP_UNLOCK_HEADER) != VDF_OK || op(handle, VDF_OP_CLOSE) != VDF_OK) return false;

    if (open_path(handle, path, (checkType ? VDF_OP_OPEN : VDF_OP_OPEN_UNCHECKED) | mode) != VDF_OK)
        return false;
    // A change that a killed writer left in the journal beside the file waits for the next program that
    // opens the file for writing; this one reads the file as it stands and says so.
    if (vdf_block_journal_pending(static_cast<const VdfFileBlock*>(handle->engineBlock)))
        std::fprintf(stderr,
                     "warning: %s is read as it stands: the journal beside it holds a change that a program "
                     "ended in the middle of, which is made only when the file is opened for writing\n",
                     path.c_str());
    if (op(handle, VDF_OP_LOCK_HEADER) != VDF_OK) return false;
    DWORD application = 0;
    if (page_op(handle, VDF_PAGE_GET_APP_BYTE, &application) != VDF_OK) return false;
    // Both bounds are allowed values; equal bounds demand one exact application byte.
    if (application < lowest || application > highest) return false;
    // With `keepHeaderLock` the unlock is never called, and the caller receives the file with the
    // lock held.
    return keepHeaderLock || op(handle, VDF_OP_UNLOCK_HEADER) == VDF_OK;
}

} // namespace

int program_file_open(VdfHandle* handle, const std::string& path, DWORD lowestApplication,
                      DWORD highestApplication, bool keepHeaderLock) {
    if (steps(handle, path, lowestApplication, highestApplication, keepHeaderLock, false)) return 1;
    // Closing the descriptor lets go of a header lock taken on the way.
    program_file_close(handle);
    return 0;
}

int program_file_open_read_only(VdfHandle* handle, const std::string& path, DWORD lowestApplication,
                                DWORD highestApplication) {
    if (steps(handle, path, lowestApplication, highestApplication, false, true)) return 1;
    program_file_close(handle);
    return 0;
}

int program_file_close(VdfHandle* handle) {
    int closed = 1;
    // A handle without an engine block has nothing to close and counts as closed, so this may
    // follow an open that failed at its first step.
    if (handle->engineBlock) closed = op(handle, VDF_OP_CLOSE) == VDF_OK;
    return closed;
}

int program_file_create(const std::string& path, const std::string& description, DWORD applicationByte) {
    const std::string des = path + ".des";
    const int fd = _open(des.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return 0;
    // A short write is only noted here, so that the descriptor is still closed and the scratch
    // file still removed.
    const bool written =
        _write(fd, description.data(), unsigned(description.size())) == int(description.size());
    _close(fd);

    int made = 0;
    VdfHandle handle;
    // The engine block must start as null, the mark of a handle with no open file.
    std::memset(&handle, 0, sizeof handle);
    // Room for the header of the largest unit size a description may give.
    std::vector<BYTE> header(VDF_PREFIX_SIZE + VDF_MAX_UNIT_SIZE);
    DWORD size = DWORD(header.size());
    CVdfEngine engine;
    ScopedCell pathCell;
    set_path(pathCell.get(), des);
    if (written &&
        engine.Execute(&handle, pathCell.get(), VDF_OP_DESCRIPTION, 0, header.data(), &size, 0) == VDF_OK) {
        set_path(pathCell.get(), path);
        if (engine.Execute(&handle, pathCell.get(), VDF_OP_CREATE, 0, header.data(), nullptr, 0) == VDF_OK &&
            engine.Execute(&handle, pathCell.get(), VDF_OP_OPEN, 0, nullptr, nullptr, 0) == VDF_OK) {
            DWORD application = applicationByte;
            made = page_op(&handle, VDF_PAGE_SET_UPPER_FLAGS, &application) == VDF_OK;
            // A failed close turns success into 0, even when the application byte was set.
            if (op(&handle, VDF_OP_CLOSE) != VDF_OK) made = 0;
        }
    }
    DeleteFileA(des.c_str());
    return made;
}

void program_file_language_key(ValueCell* cell, LONG number, LONG language) {
    // Widened before multiplying, so the product can't overflow 32 bits. Number 1205 in language 2
    // gives 201205.
    const int64_t key = int64_t(number) + int64_t(language) * PROGRAM_FILE_LANGUAGE_STEP;
    cell->type = VALUE_BCD;
    cell->length = BCD_SIZE;
    value_fit_buffer(cell);
    // Language 30000 gives at least 3000000000 for a number of 0 or more, past INT32_MAX, and goes
    // through double. That is exact, as any such sum stays far below 2^53.
    const bool fits = key >= INT32_MIN && key <= INT32_MAX;
    std::memcpy(cell->buffer, fits ? long_to_bcd(LONG(key)) : double_to_bcd(double(key)), BCD_SIZE);
}
