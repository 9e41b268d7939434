#include "files/recovery/recovery_copy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/records/vdf_bulk_build.h"
#include "core/records/vdf_engine.h"
#include "core/records/vdf_handle.h"
#include "core/records/vdf_journal.h"
#include "core/records/vdf_journal_view.h"
#include "core/values/scoped_cell.h"
#include "files/definitions/file_replacement.h"
#include "platform/base/byte_order.h"
#include "platform/base/file_replace.h"
#include "platform/base/paths.h"

namespace {

// How many records the copy inserts under one hold of the destination's header lock.
constexpr DWORD kRunRecords = 64;

// A record file opened through the engine for the copy, closed when the scope ends.
class EngineFile {
public:
    EngineFile() { std::memset(&handle_, 0, sizeof handle_); }
    ~EngineFile() {
        EndRun();
        if (handle_.engineBlock) Run(VDF_OP_CLOSE, nullptr, nullptr);
    }
    EngineFile(const EngineFile&) = delete;
    EngineFile& operator=(const EngineFile&) = delete;

    int Open(const std::string& path) {
        ScopedCell name;
        value_set_text(name.get(), path);
        return CVdfEngine().Execute(&handle_, name.get(), VDF_OP_OPEN, 0, nullptr, nullptr, 0);
    }
    int Run(DWORD op, void* data, DWORD* length) {
        ScopedCell none;
        return CVdfEngine().Execute(&handle_, none.get(), op, 0, data, length, 0);
    }
    const VdfHeader& Header() const { return vdf_block_header(Block()); }

    // Inserts a record. The inserts go in runs under one hold of the header lock (a write run), as the
    // import writes its items: their changes reach the file together, through one journal, when the run
    // ends, and a kill leaves the file as before the run or as after it. When a run cannot be had, each
    // insert takes the lock itself.
    bool Insert(const std::vector<BYTE>& record) {
        if (!inRun_ && CVdfEngine().BeginWriteRun(Block(), 0) == VDF_OK) {
            inRun_ = true;
            runRecords_ = 0;
        }
        DWORD length = DWORD(record.size());
        const bool inserted = Run(VDF_OP_INSERT, const_cast<BYTE*>(record.data()), &length) == VDF_OK;
        if (inRun_ && ++runRecords_ >= kRunRecords) EndRun();
        return inserted;
    }
    // Ends the run of inserts that is on, its changes written.
    void EndRun() {
        if (!inRun_) return;
        inRun_ = false;
        CVdfEngine().EndWriteRun(Block());
    }

private:
    VdfFileBlock* Block() const { return static_cast<VdfFileBlock*>(handle_.engineBlock); }

    VdfHandle handle_;
    bool inRun_ = false;
    DWORD runRecords_ = 0;
};

// A copy into a new file: the file is built whole in a scratch file beside the destination, in one sweep
// (core/records/vdf_bulk_build.h), and put in place of the destination (platform/base/file_replace.h) only
// when it is complete and no other program has the destination open. Until then nobody sees it, and a
// destination that was there stays as it was.
void copy_into_new_file(const RecoverySource& from, const std::string& destination, DWORD index,
                        const std::function<void(const RecoveryCounts&)>& leafDone,
                        RecoveryCopyResult* result) {
    const std::string cannotCreate = destination + " could not be created.";
    // A file that another program has open is not replaced under it.
    if (file_open_by_another(map_path(destination))) {
        result->message = replacement_refused_text(destination, EBUSY);
        return;
    }
    FileReplacement replacement(destination);
    if (replacement.Begin() != 0) {
        result->message = cannotCreate;
        return;
    }
    VdfBulkBuilder builder(from.Header(), replacement.Fd(), file_folder_of(replacement.Target()));
    RecoveryCallbacks callbacks;
    callbacks.copy = [&builder](const std::vector<BYTE>& record) {
        return builder.Add(record.data(), DWORD(record.size())) == VDF_OK;
    };
    callbacks.leafDone = leafDone;
    recovery_walk(from, index, callbacks, &result->counts);
    if (builder.Finish() != 0) {
        replacement.Discard();
        result->message = cannotCreate;
        return;
    }
    // The old file's journals go with it (the hold of the old file keeps the engine from removing them).
    const int err = replacement.Commit([&destination] { vdf_remove_journals(destination); });
    if (err != 0) {
        result->message = err == EBUSY ? replacement_refused_text(destination, EBUSY) : cannotCreate;
        return;
    }
    result->copied = true;
}

} // namespace

bool recovery_same_layout(const VdfHeader& a, const VdfHeader& b) {
    return vdf_same_layout(a, b);
}

bool recovery_same_file(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    return stat(map_path(a).c_str(), &first) == 0 && stat(map_path(b).c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

RecoveryCopyResult recovery_copy(const std::string& source, const std::string& destination, DWORD index,
                                 bool append, const std::function<void(const RecoveryCounts&)>& leafDone) {
    RecoveryCopyResult result;
    RecoverySource from;
    if (from.Open(source) != VDF_OK) {
        result.message = source + " could not be opened.";
        return result;
    }
    if (from.JournalUnreadable()) {
        result.message = vdf_journal_unreadable_note(source) + ".";
        return result;
    }
    if (!append) {
        copy_into_new_file(from, destination, index, leafDone, &result);
        return result;
    }
    EngineFile to;
    if (to.Open(destination) != VDF_OK) {
        result.message = destination + " could not be opened.";
        return result;
    }
    if (!recovery_same_layout(from.Header(), to.Header())) {
        result.message =
            destination + " has another layout than " + source + ": the records cannot be appended to it.";
        return result;
    }
    BYTE count[4] = {};
    if (to.Run(VDF_OP_RECORD_COUNT, count, nullptr) == VDF_OK) result.counts.good = read_le32(count);
    RecoveryCallbacks callbacks;
    callbacks.copy = [&to](const std::vector<BYTE>& record) { return to.Insert(record); };
    callbacks.leafDone = leafDone;
    recovery_walk(from, index, callbacks, &result.counts);
    to.EndRun();
    result.copied = true;
    return result;
}
