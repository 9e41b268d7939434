// BTRCALL: decoding a call, position blocks and cursors, and the operations on whole files (open, close,
// create, stat, reset). Record operations are in btr_records.cpp.
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

#include "platform/base/byte_order.h"
#include "platform/base/paths.h"
#include "platform/btrieve/btr_cursor.h"
#include "platform/btrieve/btr_files.h"
#include "platform/btrieve/btrieve.h"

namespace {

// A position block of an open cursor starts with this tag, the process's salt and the cursor's number.
constexpr DWORD kBlockTag = 0x4255434B;

DWORD make_salt() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    DWORD salt = static_cast<DWORD>(getpid()) * 2654435761u ^ static_cast<DWORD>(ts.tv_nsec) ^
                 static_cast<DWORD>(ts.tv_sec);
    return salt ? salt : 1;
}

// A child made by fork shares the parent's descriptors and memory, but not its files: position blocks copied
// from the parent stop being valid there.
void after_fork_in_child() {
    btrieve_state().cursors.clear();
    btr_files_forget_after_fork();
    btrieve_state().salt = make_salt();
}

void ensure_started() {
    if (btrieve_state().salt != 0) return;
    btrieve_state().salt = make_salt();
    pthread_atfork(nullptr, nullptr, after_fork_in_child);
}

BtrCursor* cursor_of(const BYTE* block) {
    if (!block || read_le32(block) != kBlockTag || read_le32(block + 4) != btrieve_state().salt)
        return nullptr;
    auto it = btrieve_state().cursors.find(read_le32(block + 8));
    return it == btrieve_state().cursors.end() ? nullptr : &it->second;
}

void clear_block(BYTE* block) {
    memset(block, 0, 12);
}

// The POSIX path of a file name the program gives: a Windows-style path in ANSI bytes.
std::string posix_path(const std::string& name) {
    return map_path(name);
}

// The file name in a key buffer: up to its terminating zero within the buffer, without trailing blanks.
bool read_file_name(const BtrCall& call, std::string* name) {
    if (!call.key) return false;
    DWORD n = 0;
    while (n < call.key_size && call.key[n] != 0)
        ++n;
    while (n > 0 && call.key[n - 1] == ' ')
        --n;
    if (n == 0) return false;
    name->assign(reinterpret_cast<const char*>(call.key), n);
    return true;
}

SHORT op_open(BYTE* block, const BtrCall& call) {
    if (!block) return BTR_FILE_NOT_OPEN;
    std::string name;
    if (!read_file_name(call, &name)) return BTR_INVALID_FILE_NAME;
    bool exclusive = call.key_number == BTR_MODE_EXCLUSIVE;
    BtrSharedFile* file = nullptr;
    if (SHORT st = btr_file_open(posix_path(name), exclusive, &file); st != BTR_OK) return st;
    DWORD id = btrieve_state().nextCursor++;
    if (btrieve_state().nextCursor == 0) btrieve_state().nextCursor = 1;
    BtrCursor& c = btrieve_state().cursors[id];
    c.id = id;
    c.file = file;
    c.exclusive = exclusive;
    c.read_only = call.key_number == BTR_MODE_READ_ONLY || file->store.read_only;
    memset(block, 0, BTR_POSITION_BLOCK_SIZE);
    write_le32(block, kBlockTag);
    write_le32(block + 4, btrieve_state().salt);
    write_le32(block + 8, id);
    return BTR_OK;
}

void close_cursor(BtrCursor* c) {
    btr_drop_cursor_locks(c);
    btr_file_close(c->file, c->exclusive);
    btrieve_state().cursors.erase(c->id);
}

SHORT op_close(BYTE* block) {
    BtrCursor* c = cursor_of(block);
    if (!c) return BTR_FILE_NOT_OPEN;
    close_cursor(c);
    clear_block(block);
    return BTR_OK;
}

SHORT op_create(const BtrCall& call) {
    std::string name;
    if (!read_file_name(call, &name)) return BTR_INVALID_FILE_NAME;
    BtrFileSpec spec;
    if (SHORT st = btr_parse_file_spec(call.data, call.data ? call.data_size : 0, &spec); st != BTR_OK)
        return st;
    std::string path = posix_path(name);
    struct stat st;
    bool exists = stat(path.c_str(), &st) == 0;
    if (exists && call.key_number == BTR_CREATE_NO_REPLACE) return BTR_FILE_EXISTS;
    if (exists && !S_ISREG(st.st_mode)) return BTR_CREATE_IO_ERROR;
    if (btr_file_is_open_here(path)) return BTR_FILE_LOCKED;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return (errno == EACCES || errno == EROFS) ? BTR_ACCESS_DENIED : BTR_CREATE_IO_ERROR;
    SHORT status = btr_lock_for_create(fd);
    if (status == BTR_OK) status = btr_store_initialise(path, fd, spec);
    // A file made here that did not become a store is not left behind.
    if (status != BTR_OK && !exists) unlink(path.c_str());
    // Closing the descriptor ends the exclusive lock; the store's own connection is closed by now.
    close(fd);
    return status;
}

SHORT op_stat(BYTE* block, const BtrCall& call) {
    BtrCursor* c = cursor_of(block);
    if (!c) return BTR_FILE_NOT_OPEN;
    BtrStore* store = &c->file->store;
    const BtrFileSpec& spec = store->spec;
    DWORD size = btr_file_spec_size(spec);
    if (call.data_size < size) return BTR_DATA_BUFFER_TOO_SHORT;
    DWORD records = 0;
    if (SHORT st = btr_store_count(store, &records); st != BTR_OK) return st;
    std::vector<DWORD> distinct(spec.keys.size());
    for (size_t k = 0; k < spec.keys.size(); ++k) {
        if (SHORT st = btr_store_count_distinct(store, k, &distinct[k]); st != BTR_OK) return st;
    }
    btr_write_file_spec(spec, call.data);
    write_le32(call.data + 6, records);
    for (size_t k = 0; k < spec.keys.size(); ++k) {
        const BtrKey& key = spec.keys[k];
        for (size_t s = 0; s < key.segment_count; ++s) {
            BYTE* entry = call.data + BTR_FILE_SPEC_SIZE + (key.first_segment + s) * BTR_KEY_SPEC_SIZE;
            write_le32(entry + 6, distinct[k]);
        }
    }
    *call.data_length = size;
    // No extension file: the key buffer gets an empty name.
    if (call.key_size > 0) call.key[0] = 0;
    return BTR_OK;
}

SHORT op_reset() {
    while (!btrieve_state().cursors.empty())
        close_cursor(&btrieve_state().cursors.begin()->second);
    return BTR_OK;
}

bool is_get(WORD op) {
    return (op >= BTR_OP_GET_EQUAL && op <= BTR_OP_GET_LAST) || op == BTR_OP_GET_DIRECT;
}

} // namespace

SHORT BTRCALL(WORD operation, LPVOID position_block, LPVOID data_buffer, DWORD* data_length,
              LPVOID key_buffer, BYTE key_length, CHAR key_number) {
    ensure_started();
    BtrCall call;
    call.operation = operation % 100;
    call.bias = static_cast<WORD>(operation - call.operation);
    call.data = static_cast<BYTE*>(data_buffer);
    call.data_size = (call.data && data_length) ? *data_length : 0;
    call.data_length = data_length;
    call.key = static_cast<BYTE*>(key_buffer);
    call.key_size = call.key ? key_length : 0;
    call.key_number = key_number;
    if (call.bias > BTR_MULTIPLE_NOWAIT_LOCK) return BTR_INVALID_OPERATION;
    // Lock biases mean something only to the gets; on other operations they are let pass.
    if (!is_get(call.operation)) call.bias = 0;

    BYTE* block = static_cast<BYTE*>(position_block);
    switch (call.operation) {
    case BTR_OP_OPEN:
        return op_open(block, call);
    case BTR_OP_CLOSE:
        return op_close(block);
    case BTR_OP_CREATE:
        return op_create(call);
    case BTR_OP_STAT:
        return op_stat(block, call);
    case BTR_OP_RESET:
        return op_reset();
    default:
        break;
    }

    BtrCursor* c = cursor_of(block);
    switch (call.operation) {
    case BTR_OP_INSERT:
        return c ? btr_insert(c, call) : BTR_FILE_NOT_OPEN;
    case BTR_OP_UPDATE:
        return c ? btr_update(c, call) : BTR_FILE_NOT_OPEN;
    case BTR_OP_DELETE:
        return c ? btr_delete(c, call) : BTR_FILE_NOT_OPEN;
    case BTR_OP_GET_POSITION:
        return c ? btr_get_position(c, call) : BTR_FILE_NOT_OPEN;
    case BTR_OP_UNLOCK:
        return c ? btr_unlock(c, call) : BTR_FILE_NOT_OPEN;
    default:
        if (is_get(call.operation)) return c ? btr_get(c, call) : BTR_FILE_NOT_OPEN;
        return BTR_INVALID_OPERATION;
    }
}
