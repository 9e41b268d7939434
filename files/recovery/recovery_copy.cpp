#include "files/recovery/recovery_copy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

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

// Makes an empty destination with the source's layout: its header with the counts and roots cleared
// and nothing after the segment table, whatever a damaged source holds there.
int create_destination(const VdfHeader& source, const std::string& path) {
    VdfHeader h = source;
    for (size_t w = vdf_header_used_size(h) / 4; w < h.words.size(); ++w)
        h.words[w] = 0;
    for (DWORD w = VDF_H_BITMAP_COUNT; w <= VDF_H_RECORD_COUNT; ++w)
        h.at(w) = 0;
    for (DWORD i = 0; i < h.indexCount(); ++i)
        h.desc(i, VDF_D_ROOT_PAGE) = 0;
    // The owner station of the source is no owner of the new file.
    h.at(VDF_H_FLAGS) &= ~(DWORD(0xFF) << VDF_FLAG_OWNER_SHIFT);
    std::vector<BYTE> buffer(VDF_PREFIX_SIZE + h.unitSize(), 0);
    vdf_header_to_bytes(h, buffer.data() + VDF_PREFIX_SIZE);
    VdfHandle handle;
    std::memset(&handle, 0, sizeof handle);
    ScopedCell name;
    value_set_text(name.get(), path);
    return CVdfEngine().Execute(&handle, name.get(), VDF_OP_CREATE, 0, buffer.data(), nullptr, 0);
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
    // A destination made anew over an existing file is made only while no other program has it open.
    const int held = append ? -1 : file_hold_alone(map_path(destination));
    if (!append && held < 0 && errno == EBUSY) {
        result.message = replacement_refused_text(destination, EBUSY);
        return result;
    }
    // The old file's journals go with it: its header is written anew in place, and a journal left beside it
    // would name the same file (this hold keeps the engine from removing them itself).
    if (held >= 0) vdf_remove_journals(destination);
    const bool created = append || create_destination(from.Header(), destination) == VDF_OK;
    if (held >= 0) close(held);
    if (!created) {
        result.message = destination + " could not be created.";
        return result;
    }
    EngineFile to;
    if (to.Open(destination) != VDF_OK) {
        result.message = destination + " could not be opened.";
        return result;
    }
    if (append && !recovery_same_layout(from.Header(), to.Header())) {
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
