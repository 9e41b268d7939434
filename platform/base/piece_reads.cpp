#include "platform/base/piece_reads.h"

#include <linux/io_uring.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Requests a ring holds at once; a longer list of pieces goes in several rounds.
constexpr unsigned kRingEntries = 64;

// Whether piece reads are allowed, whether the system has refused a ring (then no thread asks
// again), and how many times this process has been forked: a ring made before a fork is shared with
// the other process, so a child makes its own.
struct PieceReadsState {
    std::atomic<bool> allowed{true};
    std::atomic<bool> refused{false};
    std::atomic<unsigned> forks{0};
    std::once_flag watchForks;
};

PieceReadsState& pieces_state() {
    static PieceReadsState s;
    return s;
}

// One thread's ring: the submission queue (its indices and requests) and the completion queue, all
// mapped from the ring's descriptor, and the memory the reads land in. The process is the queue's
// only producer of requests and only consumer of completions; the system is the other side of each.
// Reads land in the ring's own memory and are copied out once all are done, so that no read the
// system still has under way can ever write into the caller's memory.
class Ring {
public:
    ~Ring() { Close(); }

    // Makes the ring on first use, and again in a child of a fork; false when the system gives none.
    bool Ready() {
        PieceReadsState& state = pieces_state();
        if (state.refused.load(std::memory_order_relaxed)) {
            Close();
            return false;
        }
        const unsigned forks = state.forks.load(std::memory_order_relaxed);
        if (fd_ >= 0 && forks == forks_) return true;
        // In a child of a fork this is the parent's ring, which the child must not use.
        Close();
        std::call_once(state.watchForks, [] {
            pthread_atfork(nullptr, nullptr,
                           [] { pieces_state().forks.fetch_add(1, std::memory_order_relaxed); });
        });
        forks_ = forks;
        if (Open()) return true;
        Close();
        return false;
    }

    // Reads up to kRingEntries pieces; false when any came short or failed. A ring that the system
    // stops serving is closed once nothing is under way, and the next read makes a new one.
    bool Read(int fd, const FilePiece* pieces, unsigned count) {
        size_t total = 0;
        for (unsigned k = 0; k < count; ++k)
            total += pieces[k].size;
        if (landing_->size() < total) landing_->resize(total);
        const unsigned tail = *sqTail_;
        size_t at = 0;
        for (unsigned k = 0; k < count; at += pieces[k].size, ++k) {
            const unsigned slot = (tail + k) & *sqMask_;
            io_uring_sqe* sqe = &sqes_[slot];
            std::memset(sqe, 0, sizeof *sqe);
            sqe->opcode = IORING_OP_READ;
            sqe->fd = fd;
            sqe->off = pieces[k].offset;
            sqe->addr = reinterpret_cast<uint64_t>(landing_->data() + at);
            sqe->len = pieces[k].size;
            sqe->user_data = k;
            sqArray_[slot] = slot;
        }
        __atomic_store_n(sqTail_, tail + count, __ATOMIC_RELEASE);
        unsigned submitted = 0, completed = 0;
        bool whole = true, refusedNow = false;
        for (;;) {
            // Once the system refuses a call, only the requests it has already taken are waited for.
            const unsigned toSubmit = refusedNow ? 0 : count - submitted;
            const unsigned toWait = (refusedNow ? submitted : count) - completed;
            if (toWait == 0) break;
            const long entered = syscall(__NR_io_uring_enter, long(fd_), long(toSubmit), long(toWait),
                                         long(IORING_ENTER_GETEVENTS), 0L, 0L);
            if (entered < 0 && errno != EINTR) {
                if (refusedNow) {
                    // Reads may still be under way and cannot be waited for: the ring and the memory
                    // they land in are left to them.
                    Abandon();
                    return false;
                }
                refusedNow = true;
            }
            if (entered > 0) submitted += unsigned(entered);
            unsigned head = *cqHead_;
            const unsigned end = __atomic_load_n(cqTail_, __ATOMIC_ACQUIRE);
            for (; head != end; ++head, ++completed) {
                const io_uring_cqe& cqe = cqes_[head & *cqMask_];
                const uint64_t k = cqe.user_data;
                if (k >= count || cqe.res != int32_t(pieces[k].size)) whole = false;
                // A system whose rings take no reads (or not of this file) says so for every one.
                if (cqe.res == -EINVAL || cqe.res == -EOPNOTSUPP)
                    pieces_state().refused.store(true, std::memory_order_relaxed);
            }
            __atomic_store_n(cqHead_, head, __ATOMIC_RELEASE);
        }
        if (refusedNow) {
            // Nothing is under way; requests the system never took go with the ring.
            Close();
            return false;
        }
        if (!whole) return false;
        at = 0;
        for (unsigned k = 0; k < count; at += pieces[k].size, ++k)
            std::memcpy(pieces[k].out, landing_->data() + at, pieces[k].size);
        return true;
    }

private:
    bool Open() {
        io_uring_params params;
        std::memset(&params, 0, sizeof params);
        fd_ = int(syscall(__NR_io_uring_setup, long(kRingEntries), &params));
        if (fd_ < 0) {
            // A system without rings, or one that forbids them, says so every time: no thread asks again.
            if (errno == ENOSYS || errno == EPERM || errno == EINVAL)
                pieces_state().refused.store(true, std::memory_order_relaxed);
            return false;
        }
        landing_ = new std::vector<char>();
        sqSize_ = params.sq_off.array + params.sq_entries * sizeof(unsigned);
        cqSize_ = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
        const bool oneMap = (params.features & IORING_FEAT_SINGLE_MMAP) != 0;
        if (oneMap) sqSize_ = cqSize_ = std::max(sqSize_, cqSize_);
        sqMap_ = Map(sqSize_, IORING_OFF_SQ_RING);
        cqMap_ = oneMap ? sqMap_ : Map(cqSize_, IORING_OFF_CQ_RING);
        sqesSize_ = params.sq_entries * sizeof(io_uring_sqe);
        sqes_ = static_cast<io_uring_sqe*>(Map(sqesSize_, IORING_OFF_SQES));
        if (!sqMap_ || !cqMap_ || !sqes_) return false;
        auto* sq = static_cast<char*>(sqMap_);
        auto* cq = static_cast<char*>(cqMap_);
        sqTail_ = reinterpret_cast<unsigned*>(sq + params.sq_off.tail);
        sqMask_ = reinterpret_cast<unsigned*>(sq + params.sq_off.ring_mask);
        sqArray_ = reinterpret_cast<unsigned*>(sq + params.sq_off.array);
        cqHead_ = reinterpret_cast<unsigned*>(cq + params.cq_off.head);
        cqTail_ = reinterpret_cast<unsigned*>(cq + params.cq_off.tail);
        cqMask_ = reinterpret_cast<unsigned*>(cq + params.cq_off.ring_mask);
        cqes_ = reinterpret_cast<io_uring_cqe*>(cq + params.cq_off.cqes);
        return true;
    }

    void* Map(size_t size, off_t what) {
        void* at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd_, what);
        return at == MAP_FAILED ? nullptr : at;
    }

    void Close() {
        if (sqes_) munmap(sqes_, sqesSize_);
        if (cqMap_ && cqMap_ != sqMap_) munmap(cqMap_, cqSize_);
        if (sqMap_) munmap(sqMap_, sqSize_);
        if (fd_ >= 0) close(fd_);
        delete landing_;
        Abandon();
    }

    // Forgets the ring without closing it or freeing its memory.
    void Abandon() {
        fd_ = -1;
        sqMap_ = cqMap_ = nullptr;
        sqes_ = nullptr;
        landing_ = nullptr;
    }

    int fd_ = -1;
    unsigned forks_ = 0;                   // the process's forks when the ring was made
    std::vector<char>* landing_ = nullptr; // where the reads land
    void* sqMap_ = nullptr;
    void* cqMap_ = nullptr;
    size_t sqSize_ = 0, cqSize_ = 0, sqesSize_ = 0;
    io_uring_sqe* sqes_ = nullptr;
    unsigned* sqTail_ = nullptr;
    unsigned* sqMask_ = nullptr;
    unsigned* sqArray_ = nullptr;
    unsigned* cqHead_ = nullptr;
    unsigned* cqTail_ = nullptr;
    unsigned* cqMask_ = nullptr;
    io_uring_cqe* cqes_ = nullptr;
};

thread_local Ring t_ring;

} // namespace

bool file_read_pieces(int fd, const FilePiece* pieces, size_t count) {
    if (!pieces_state().allowed.load(std::memory_order_relaxed) || fd < 0) return false;
    for (size_t done = 0; done < count;) {
        if (!t_ring.Ready()) return false;
        const unsigned round = unsigned(std::min<size_t>(count - done, kRingEntries));
        if (!t_ring.Read(fd, pieces + done, round)) return false;
        done += round;
    }
    return true;
}

void file_pieces_set_allowed(bool allowed) {
    pieces_state().allowed.store(allowed, std::memory_order_relaxed);
}
