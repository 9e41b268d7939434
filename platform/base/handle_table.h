// Objects behind opaque handles: the windows, device contexts, drawing objects, menus and accelerator tables
// of the layer each live in one HandleTable, which owns them.
//
// A handle packs three numbers into its low 31 bits: the slot index (bits 0-16), the slot's generation (bits
// 17-27) and the table's kind (bits 28-30). Freeing an object moves its slot to the next generation, and
// freed slots are reused oldest first, so a handle kept after its object went away (a stale handle) and a
// handle of another kind both look up to null and are never dereferenced. Handles stay below 2^31, so they
// survive being kept in a 32-bit number, and never fall among the small numbers that stand for system colour
// brushes.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

enum class HandleKind : uintptr_t {
    Window = 1,
    DeviceContext = 2,
    GdiObject = 3,
    Menu = 4,
    Accelerators = 5,
    Printer = 6
};

template <class T, class Handle> class HandleTable {
public:
    static constexpr uintptr_t kIndexBits = 17;
    static constexpr uintptr_t kIndexMask = (uintptr_t{1} << kIndexBits) - 1;
    static constexpr uintptr_t kGenBits = 11;
    static constexpr uintptr_t kGenMask = (uintptr_t{1} << kGenBits) - 1;

    explicit HandleTable(HandleKind kind) : kind_(static_cast<uintptr_t>(kind)) {}
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // Stores `obj` and returns its handle; null when every slot is in use.
    Handle add(std::unique_ptr<T> obj) {
        uintptr_t index;
        if (!free_.empty()) {
            index = free_.front();
            free_.pop_front();
        } else {
            if (slots_.size() > kIndexMask) return nullptr;
            index = slots_.size();
            slots_.emplace_back();
        }
        slots_[index].obj = std::move(obj);
        ++live_;
        return make(index, slots_[index].gen);
    }

    // The object a handle stands for; null for a null, stale or foreign handle.
    T* get(Handle h) const {
        const Slot* s = slot_of(h);
        return s ? s->obj.get() : nullptr;
    }

    // Takes the object out of the table: from now on its handle is stale. The caller destroys the object,
    // after the table is consistent again, so a destructor may use the table. Null for a handle that get()
    // would not resolve.
    std::unique_ptr<T> take(Handle h) {
        Slot* s = const_cast<Slot*>(slot_of(h));
        if (!s) return nullptr;
        std::unique_ptr<T> obj = std::move(s->obj);
        s->gen = (s->gen + 1) & kGenMask;
        if (s->gen == 0) s->gen = 1;
        free_.push_back(index_of(h));
        --live_;
        return obj;
    }

    // Every live handle, in slot order.
    std::vector<Handle> handles() const {
        std::vector<Handle> out;
        out.reserve(live_);
        for (size_t i = 1; i < slots_.size(); ++i)
            if (slots_[i].obj) out.push_back(make(i, slots_[i].gen));
        return out;
    }

    size_t size() const { return live_; }

private:
    struct Slot {
        std::unique_ptr<T> obj;
        uintptr_t gen = 1;
    };

    Handle make(uintptr_t index, uintptr_t gen) const {
        return reinterpret_cast<Handle>((kind_ << (kIndexBits + kGenBits)) | (gen << kIndexBits) | index);
    }
    static uintptr_t index_of(Handle h) { return reinterpret_cast<uintptr_t>(h) & kIndexMask; }

    const Slot* slot_of(Handle h) const {
        uintptr_t v = reinterpret_cast<uintptr_t>(h);
        if ((v >> (kIndexBits + kGenBits)) != kind_) return nullptr;
        uintptr_t index = v & kIndexMask, gen = (v >> kIndexBits) & kGenMask;
        if (index == 0 || index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        if (!s.obj || s.gen != gen) return nullptr;
        return &s;
    }

    uintptr_t kind_;
    std::vector<Slot> slots_ = std::vector<Slot>(1); // slot 0 is never used, so no handle is null
    std::deque<uintptr_t> free_;                     // freed slots, oldest first
    size_t live_ = 0;
};
