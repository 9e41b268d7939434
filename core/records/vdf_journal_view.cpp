#include "core/records/vdf_journal_view.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/paths.h"
#include "platform/base/regular_file.h"

namespace {

constexpr uint64_t kOwnerByte = 7; // the top byte of the header's flags word

} // namespace

VdfJournalState VdfJournalView::Load(const std::string& recordPath, DWORD unitSize) {
    Clear();
    // What is not a journal in its place is never opened: the file cannot be read as its openers would
    // (vdf_journal_unreadable_note says what is there).
    if (!vdf_journal_place_problem(recordPath).empty()) return VdfJournalState::Unusable;
    const std::string path = vdf_journal_path(recordPath);
    const std::string old = vdf_old_journal_path(recordPath, path);
    const int fd = vdf_journal_open(old.empty() ? path : old, O_RDONLY);
    if (fd < 0) return errno == ENOENT ? VdfJournalState::Spent : VdfJournalState::Unusable;
    // The journal counts only when it was written for the file that stands at the path now; one of an
    // earlier build that cannot be shown to belong to it is set aside by the next opener, which then
    // finds the file as it stands.
    const int recordFd = open_regular_file(map_path(recordPath).c_str(), O_RDONLY);
    VdfJournalState state = VdfJournalState::Spent;
    if (recordFd >= 0) {
        state = vdf_journal_read_for(fd, recordFd, unitSize, &units_);
        close(recordFd);
    }
    close(fd);
    if (state == VdfJournalState::Unproven) state = VdfJournalState::Spent;
    if (state != VdfJournalState::Whole) units_.clear();
    unitSize_ = unitSize;
    return state;
}

void VdfJournalView::Clear() {
    units_.clear();
    unitSize_ = 0;
}

uint64_t VdfJournalView::Length(uint64_t diskLength) const {
    if (units_.empty()) return diskLength;
    return std::max(diskLength, (units_.rbegin()->first + 1) * unitSize_);
}

bool VdfJournalView::Read(uint64_t offset, size_t size, uint64_t diskLength,
                          const std::function<bool(uint64_t, BYTE*, size_t)>& readDisk, BYTE* out) const {
    const uint64_t end = offset + size;
    if (end < offset || end > Length(diskLength)) return false;
    const uint64_t onDisk = std::min(end, diskLength) > offset ? std::min(end, diskLength) - offset : 0;
    if (onDisk > 0 && !readDisk(offset, out, size_t(onDisk))) return false;
    std::memset(out + onDisk, 0, size_t(size - onDisk));
    if (units_.empty()) return true;
    const bool ownerRead = kOwnerByte >= offset && kOwnerByte < offset + onDisk;
    const BYTE owner = ownerRead ? out[kOwnerByte - offset] : 0;
    for (auto it = units_.lower_bound(offset / unitSize_); it != units_.end(); ++it) {
        const uint64_t from = it->first * unitSize_;
        if (from >= end) break;
        const uint64_t begin = std::max(from, offset), stop = std::min(from + unitSize_, end);
        std::memcpy(out + (begin - offset), it->second.data() + (begin - from), size_t(stop - begin));
    }
    if (ownerRead) out[kOwnerByte - offset] = owner;
    return true;
}

std::string vdf_journal_unreadable_note(const std::string& recordPath) {
    const std::string blocked = vdf_journal_place_problem(recordPath);
    if (!blocked.empty()) return blocked;
    return "Changes to " + recordPath +
           " are pending in its journal, which cannot be read: open the file once in the program so that "
           "they "
           "are applied, then try again";
}
